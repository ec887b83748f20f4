#pragma once
#include <string_view>

#include "platform/WinTypes.h"
// after platform/WinTypes.h, which brings windows.h as the program wants it
#include <ole2.h>

namespace velmoor {

// A BSTR freed when it goes. Null when the string could not be allocated.
class CScopedBstr {
public:
    CScopedBstr() = default;
    explicit CScopedBstr(std::wstring_view text) : m_text(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
    ~CScopedBstr() { SysFreeString(m_text); }
    CScopedBstr(const CScopedBstr&) = delete;
    CScopedBstr& operator=(const CScopedBstr&) = delete;

    BSTR Get() const { return m_text; }
    BSTR* Out()
    {
        SysFreeString(m_text);
        m_text = nullptr;
        return &m_text;
    }

private:
    BSTR m_text = nullptr;
};

}  // namespace velmoor

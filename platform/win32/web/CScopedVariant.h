#pragma once
#include "platform/WinTypes.h"
// after platform/WinTypes.h, which brings windows.h as the program wants it
#include <ole2.h>

namespace velmoor {

// A VARIANT that is cleared when it goes, with whatever it holds (strings, references).
class CScopedVariant {
public:
    CScopedVariant() { VariantInit(&m_value); }
    ~CScopedVariant() { VariantClear(&m_value); }
    CScopedVariant(const CScopedVariant&) = delete;
    CScopedVariant& operator=(const CScopedVariant&) = delete;

    const VARIANT& Get() const { return m_value; }
    VARIANT* Ptr() { return &m_value; }
    // For a call that fills it: what it held goes first.
    VARIANT* Out()
    {
        VariantClear(&m_value);
        return &m_value;
    }

private:
    VARIANT m_value;
};

}  // namespace velmoor

#pragma once
#include <utility>

#include "platform/WinTypes.h"
// after platform/WinTypes.h, which brings windows.h as the program wants it
#include <ole2.h>

namespace velmoor {

// One reference on a COM object, released when the holder goes.
template <class T>
class CComRef {
public:
    CComRef() = default;
    // Takes over a reference the caller already holds.
    explicit CComRef(T* adopted) : m_object(adopted) {}
    CComRef(const CComRef& other) : m_object(other.m_object)
    {
        if (m_object)
            m_object->AddRef();
    }
    CComRef(CComRef&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    CComRef& operator=(CComRef other) noexcept
    {
        std::swap(m_object, other.m_object);
        return *this;
    }
    ~CComRef() { Reset(); }

    // A reference of its own on `object`.
    static CComRef Share(T* object)
    {
        if (object)
            object->AddRef();
        return CComRef(object);
    }

    T* Get() const { return m_object; }
    T* operator->() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }

    void Reset()
    {
        if (T* object = std::exchange(m_object, nullptr))
            object->Release();
    }
    // For a call that hands out a reference: the old one goes first.
    T** Out()
    {
        Reset();
        return &m_object;
    }
    void** OutVoid() { return reinterpret_cast<void**>(Out()); }
    // The reference, for a caller that takes it over.
    T* Detach() { return std::exchange(m_object, nullptr); }

    template <class U>
    CComRef<U> Query(REFIID iid) const
    {
        CComRef<U> other;
        if (m_object)
            m_object->QueryInterface(iid, other.OutVoid());
        return other;
    }

private:
    T* m_object = nullptr;
};

}  // namespace velmoor

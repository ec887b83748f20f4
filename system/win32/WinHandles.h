#pragma once
#include <windows.h>

#include <objbase.h>

#include <utility>

namespace velmoor {

// Owners of Windows' handles and COM interfaces: each lets its resource go exactly once.

// A kernel object's handle (file, process, snapshot, mutex, pipe, event, thread); both null and
// INVALID_HANDLE_VALUE stand for none, as the functions that make them report failure either way.
class CWinHandle {
public:
    CWinHandle() = default;
    explicit CWinHandle(HANDLE handle) : m_handle(handle) {}
    CWinHandle(CWinHandle&& other) noexcept : m_handle(std::exchange(other.m_handle, nullptr)) {}
    CWinHandle& operator=(CWinHandle&& other) noexcept
    {
        if (this != &other)
            Reset(std::exchange(other.m_handle, nullptr));
        return *this;
    }
    CWinHandle(const CWinHandle&) = delete;
    CWinHandle& operator=(const CWinHandle&) = delete;
    ~CWinHandle() { Reset(); }

    bool Valid() const { return m_handle != nullptr && m_handle != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return m_handle; }
    // Closes the handle now, with the system's answer (a write may fail only here).
    bool Close()
    {
        const bool closed = Valid() && ::CloseHandle(m_handle) != 0;
        m_handle = nullptr;
        return closed;
    }
    void Reset(HANDLE handle = nullptr)
    {
        if (Valid())
            ::CloseHandle(m_handle);
        m_handle = handle;
    }

private:
    HANDLE m_handle = nullptr;
};

// An open registry key.
class CRegKey {
public:
    CRegKey() = default;
    CRegKey(const CRegKey&) = delete;
    CRegKey& operator=(const CRegKey&) = delete;
    ~CRegKey()
    {
        if (m_key != nullptr)
            ::RegCloseKey(m_key);
    }

    HKEY Get() const { return m_key; }
    // Where the opening functions put the key.
    HKEY* Receive() { return &m_key; }

private:
    HKEY m_key = nullptr;
};

// One reference to a COM interface.
template <typename Interface>
class CComRef {
public:
    CComRef() = default;
    CComRef(const CComRef&) = delete;
    CComRef& operator=(const CComRef&) = delete;
    ~CComRef()
    {
        if (m_pointer != nullptr)
            m_pointer->Release();
    }

    Interface* operator->() const { return m_pointer; }
    Interface* Get() const { return m_pointer; }
    // Where QueryInterface and CoCreateInstance put the reference.
    void** Receive() { return reinterpret_cast<void**>(&m_pointer); }

private:
    Interface* m_pointer = nullptr;
};

// COM on the calling thread for the holder's lifetime; a thread already in another apartment
// keeps it, and COM works there all the same.
class CComApartment {
public:
    CComApartment() : m_result(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
    CComApartment(const CComApartment&) = delete;
    CComApartment& operator=(const CComApartment&) = delete;
    ~CComApartment()
    {
        if (SUCCEEDED(m_result))
            ::CoUninitialize();
    }

    bool Usable() const { return SUCCEEDED(m_result) || m_result == RPC_E_CHANGED_MODE; }

private:
    HRESULT m_result;
};

// Memory the shell hands out with CoTaskMemAlloc.
template <typename T>
class CTaskMemory {
public:
    CTaskMemory() = default;
    CTaskMemory(const CTaskMemory&) = delete;
    CTaskMemory& operator=(const CTaskMemory&) = delete;
    ~CTaskMemory() { ::CoTaskMemFree(m_pointer); }

    T Get() const { return m_pointer; }
    T* Receive() { return &m_pointer; }

private:
    T m_pointer = nullptr;
};

}  // namespace velmoor

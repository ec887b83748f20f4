/*
 * Loads DLLs behind ISharedLibrary, looks up their exports, checks whether a path is already
 * loaded in this process and forms a library's file name. OpenSharedLibrary reports a failed load
 * through an optional error string built from the system's message for the error code.
 */
#include "system/SharedLibrary.h"

#include "system/win32/WideText.h"

#include <windows.h>

namespace velmoor {

namespace {

// The system's message for `error`, without the line break it ends with.
std::string ErrorText(DWORD error)
{
    wchar_t* raw = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address
    // through `raw`, which is why `&raw` is passed in the buffer's place. The text is released
    // with LocalFree.
    const DWORD length = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                              | FORMAT_MESSAGE_IGNORE_INSERTS,
                                          nullptr, error, 0, reinterpret_cast<wchar_t*>(&raw), 0, nullptr);
    std::wstring text = length > 0 && raw != nullptr ? std::wstring(raw, length) : std::wstring();
    ::LocalFree(raw);
    // Trailing carriage returns, line feeds and spaces are trimmed.
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
        text.pop_back();
    if (text.empty())
        text = L"error " + std::to_wstring(error);
    return Utf8Text(text);
}

class CDllLibrary : public ISharedLibrary {
public:
    CDllLibrary(HMODULE module, LibraryUnload unload) : m_module(module), m_unload(unload) {}
    CDllLibrary(const CDllLibrary&) = delete;
    CDllLibrary& operator=(const CDllLibrary&) = delete;
    ~CDllLibrary() override
    {
        // Any other LibraryUnload value leaves the module loaded after the holder is destroyed.
        if (m_unload == LibraryUnload::WithHolder)
            ::FreeLibrary(m_module);
    }

    LibraryFunction FindFunction(const char* name) const override
    {
        // GetProcAddress gives null for a missing name, so callers check for null and cast to the
        // real signature. The cast passes through void* to convert between function pointer types.
        return reinterpret_cast<LibraryFunction>(reinterpret_cast<void*>(::GetProcAddress(m_module, name)));
    }

private:
    HMODULE m_module;
    LibraryUnload m_unload;
};

}  // namespace

std::unique_ptr<ISharedLibrary> OpenSharedLibrary(const std::string& path, LibraryUnload unload, std::string* error)
{
    // The library's own folder is searched for its dependencies, as it is for a program's.
    const HMODULE module = ::LoadLibraryExW(WidePath(path).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (module == nullptr) {
        // The error code is read at once, before any later call can replace it.
        const DWORD failure = ::GetLastError();
        if (error != nullptr)
            *error = ErrorText(failure);
        return nullptr;
    }
    return std::make_unique<CDllLibrary>(module, unload);
}

bool IsSharedLibraryLoaded(const std::string& path)
{
    HMODULE module = nullptr;
    // The refcount stays unchanged, so the check neither keeps nor adds a reference, and the
    // handle is not used.
    return !path.empty()
        && ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, WidePath(path).c_str(), &module) != 0;
}

std::string SharedLibraryFileName(const std::string& baseName)
{
    // "codec" gives "codec.dll". A name that already ends in ".dll" still gets the suffix.
    return baseName + ".dll";
}

}  // namespace velmoor

/*
 * Loads shared libraries with dlopen, all symbols bound at once and kept out of the global
 * namespace. The holder looks functions up with dlsym and closes the library only when it was
 * opened to unload with its holder.
 */
#include "system/SharedLibrary.h"

#include <dlfcn.h>

namespace velmoor {

namespace {

class CDlLibrary : public ISharedLibrary {
public:
    CDlLibrary(void* handle, LibraryUnload unload) : m_handle(handle), m_unload(unload) {}
    CDlLibrary(const CDlLibrary&) = delete;
    CDlLibrary& operator=(const CDlLibrary&) = delete;
    ~CDlLibrary() override
    {
        // With any other LibraryUnload value the handle is never closed, and the library stays
        // loaded.
        if (m_unload == LibraryUnload::WithHolder)
            ::dlclose(m_handle);
    }

    LibraryFunction FindFunction(const char* name) const override
    {
        // nullptr when the library has no such symbol.
        return reinterpret_cast<LibraryFunction>(::dlsym(m_handle, name));
    }

private:
    void* m_handle;
    LibraryUnload m_unload;
};

}  // namespace

std::unique_ptr<ISharedLibrary> OpenSharedLibrary(const std::string& path, LibraryUnload unload, std::string* error)
{
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        if (error != nullptr) {
            const char* reason = ::dlerror();
            *error = reason != nullptr ? reason : "";
        }
        return nullptr;
    }
    return std::make_unique<CDlLibrary>(handle, unload);
}

bool IsSharedLibraryLoaded(const std::string& path)
{
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    // RTLD_NOLOAD only finds a library already loaded; it never loads one.
    if (handle == nullptr)
        return false;
    ::dlclose(handle);  // RTLD_NOLOAD still counts a reference
    return true;
}

std::string SharedLibraryFileName(const std::string& baseName)
{
    return "lib" + baseName + ".so";
}

}  // namespace velmoor

#pragma once
#include <memory>
#include <string>

namespace velmoor {

// Libraries loaded into the process at run time and the functions they export.

// An exported function's address, to be cast to the function's real type before a call.
using LibraryFunction = void (*)();

// When a loaded library leaves the process: with its holder, or never (a library whose threads
// may outlive every holder, up to the end of the process).
enum class LibraryUnload { WithHolder, Never };

// One library loaded into the process.
class ISharedLibrary {
public:
    virtual ~ISharedLibrary() = default;
    // The function the library exports as `name`, or null when it exports none of that name.
    virtual LibraryFunction FindFunction(const char* name) const = 0;
};

// Loads the library file at `path` with every dependency resolved at once; its names stay its
// own, so an export as short as "init" cannot stand in for another of the process. Null when it
// cannot be loaded; `error` (when given) then says why, in the system's words.
std::unique_ptr<ISharedLibrary> OpenSharedLibrary(const std::string& path, LibraryUnload unload,
                                                  std::string* error = nullptr);

// True when the library file at `path` is loaded into the process (by anyone).
bool IsSharedLibraryLoaded(const std::string& path);

// The file name a library called `baseName` has on this system ("libX.so" on Linux, "X.dll" on
// Windows).
std::string SharedLibraryFileName(const std::string& baseName);

// The function `name` of `library` as the caller's function type; null when it is not exported.
template <typename Function>
Function FindLibraryFunction(const ISharedLibrary& library, const char* name)
{
    return reinterpret_cast<Function>(library.FindFunction(name));
}

}  // namespace velmoor

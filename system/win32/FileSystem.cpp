#include "system/FileSystem.h"

#include "system/win32/WideText.h"

#include <windows.h>

#include <vector>

namespace velmoor {

namespace {

constexpr DWORD kFirstPathBuffer = MAX_PATH;
// The longest path Windows names (32767 characters with the "\\?\" form).
constexpr DWORD kLongestPath = 32768;

}  // namespace

std::string GetProgramPath()
{
    // The buffer grows until the name fits: a cut name would be another file's.
    for (DWORD size = kFirstPathBuffer; size <= kLongestPath; size *= 2) {
        std::vector<wchar_t> buffer(size);
        const DWORD length = ::GetModuleFileNameW(nullptr, buffer.data(), size);
        if (length == 0)
            return {};
        if (length < size)
            return Utf8Text(std::wstring_view(buffer.data(), length));
    }
    return {};
}

bool PathExists(const std::string& path)
{
    return !path.empty() && ::GetFileAttributesW(WidePath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string ReadSymbolicLink(const std::string& link)
{
    // Windows' links are reparse points whose target the program never needs.
    (void)link;
    return {};
}

}  // namespace velmoor

#include "system/Folders.h"

#include "system/win32/WideText.h"

#include <windows.h>

namespace velmoor {

namespace {

bool IsFolder(const std::wstring& path)
{
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Makes `path` after the folders above it; a drive or share root is never made, only found.
bool MakeTree(const std::wstring& path)
{
    if (path.empty() || IsFolder(path))
        return !path.empty();
    const std::wstring parent = WideParent(path);
    if (!parent.empty() && parent != path && !MakeTree(parent))
        return false;
    return ::CreateDirectoryW(path.c_str(), nullptr) || IsFolder(path);
}

}  // namespace

bool CreateFolderTree(const std::string& path, unsigned permissions)
{
    (void)permissions;  // new folders take their parents' access rules
    std::wstring wide = WidePath(path);
    while (wide.size() > 1 && wide.back() == L'\\')
        wide.pop_back();
    if (wide.empty())
        return false;
    if (::GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES)
        return IsFolder(wide);
    return MakeTree(wide);
}

}  // namespace velmoor

/*
 * Sorts paths into missing, file, folder or other by their Windows attributes, creates one folder
 * level and reads the process's current folder. UTF-8 paths go in through WidePath, and results
 * come back through Utf8Text. KindOfPath reads the attributes first. It opens the path through
 * KindOfTarget only for a reparse point whose link is to be followed.
 */
#include "system/PathSteps.h"

#include "system/win32/WideText.h"
#include "system/win32/WinHandles.h"

#include <windows.h>

#include <vector>

namespace velmoor {

namespace {

PathKind KindOf(DWORD attributes)
{
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? PathKind::Folder : PathKind::File;
}

// What a link (or junction) leads to: its target opened through it.
PathKind KindOfTarget(const std::wstring& path)
{
    // Access 0 asks for metadata only. FILE_FLAG_BACKUP_SEMANTICS lets folders open as well as
    // files. Without FILE_FLAG_OPEN_REPARSE_POINT the open follows the link, so a link whose
    // target is gone reads as Missing.
    const CWinHandle file(::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!file.Valid() || !::GetFileInformationByHandle(file.Get(), &info))
        return PathKind::Missing;
    // A target that opens but is not a disk file, such as a pipe, counts as Other.
    if (::GetFileType(file.Get()) != FILE_TYPE_DISK)
        return PathKind::Other;
    return KindOf(info.dwFileAttributes);
}

}  // namespace

PathKind KindOfPath(const std::string& path, LinkHandling links)
{
    if (path.empty())
        return PathKind::Missing;
    const std::wstring wide = WidePath(path);
    // INVALID_FILE_ATTRIBUTES comes back both for a path that does not exist and for one that
    // cannot be read, so both read as Missing.
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return PathKind::Missing;
    // This is checked before the folder bit because a junction also carries
    // FILE_ATTRIBUTE_DIRECTORY. With Report, a link is Other wherever it leads.
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        return links == LinkHandling::Report ? PathKind::Other : KindOfTarget(wide);
    if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0)
        return PathKind::Other;
    return KindOf(attributes);
}

FolderCreation CreateFolder(const std::string& path, unsigned permissions)
{
    (void)permissions;  // a new folder takes its parent's access rules
    if (path.empty())
        return FolderCreation::Failed;
    if (::CreateDirectoryW(WidePath(path).c_str(), nullptr))
        return FolderCreation::Created;
    // Only the last level is created, so a missing parent gives Failed. ERROR_ALREADY_EXISTS also
    // comes back when a file holds that name, so AlreadyThere does not prove a folder.
    return ::GetLastError() == ERROR_ALREADY_EXISTS ? FolderCreation::AlreadyThere : FolderCreation::Failed;
}

std::string CurrentFolder()
{
    // With a zero size, the call returns the length needed including the terminating null. The
    // second call returns the length without it, and a length at or over `size` means the folder
    // changed in between.
    const DWORD size = ::GetCurrentDirectoryW(0, nullptr);
    if (size == 0)
        return {};
    std::vector<wchar_t> buffer(size);
    const DWORD length = ::GetCurrentDirectoryW(size, buffer.data());
    if (length == 0 || length >= size)
        return {};
    return Utf8Text(std::wstring_view(buffer.data(), length));
}

}  // namespace velmoor

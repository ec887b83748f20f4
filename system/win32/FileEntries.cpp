#include "system/FileEntries.h"

#include "system/win32/WideText.h"
#include "system/win32/WinHandles.h"

#include <windows.h>

#include <string_view>
#include <vector>

namespace velmoor {

namespace {

constexpr std::wstring_view kLongPathPrefix = L"\\\\?\\";
constexpr std::wstring_view kLongUncPrefix = L"\\\\?\\UNC\\";

// The final path as the user writes it: without the "\\?\" form GetFinalPathNameByHandleW gives.
std::wstring WithoutLongPrefix(const std::wstring& path)
{
    if (path.starts_with(kLongUncPrefix))
        return L"\\\\" + path.substr(kLongUncPrefix.size());
    if (path.starts_with(kLongPathPrefix))
        return path.substr(kLongPathPrefix.size());
    return path;
}

std::wstring WithoutTrailingSeparator(std::wstring path)
{
    // A drive's root keeps its separator: "C:" alone names the drive's current folder.
    constexpr std::size_t kDriveRootLength = 3;
    while (path.size() > kDriveRootLength && path.back() == L'\\')
        path.pop_back();
    return path;
}

}  // namespace

bool RemoveEmptyFolder(const std::string& path)
{
    return !path.empty() && ::RemoveDirectoryW(WidePath(path).c_str()) != 0;
}

bool RemoveFileOrLink(const std::string& path)
{
    if (path.empty())
        return false;
    const std::wstring wide = WidePath(path);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return false;
    const bool link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return link && ::RemoveDirectoryW(wide.c_str()) != 0;  // a folder link goes as a link
    // Windows keeps a read-only file from being deleted; POSIX systems let its folder decide.
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0)
        ::SetFileAttributesW(wide.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    return ::DeleteFileW(wide.c_str()) != 0;
}

std::string ResolvePath(const std::string& path)
{
    if (path.empty())
        return {};
    const CWinHandle file(::CreateFileW(WidePath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file.Valid())
        return {};
    const DWORD size = ::GetFinalPathNameByHandleW(file.Get(), nullptr, 0, FILE_NAME_NORMALIZED);
    if (size == 0)
        return {};
    std::vector<wchar_t> buffer(size);
    const DWORD length = ::GetFinalPathNameByHandleW(file.Get(), buffer.data(), size, FILE_NAME_NORMALIZED);
    if (length == 0 || length >= size)
        return {};
    return Utf8Text(WithoutTrailingSeparator(WithoutLongPrefix(std::wstring(buffer.data(), length))));
}

bool CanWriteFile(const std::string& path)
{
    if (path.empty())
        return false;
    const std::wstring wide = WidePath(path);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY) != 0)
        return false;
    // Opening for writing asks the file's access rules too, and changes nothing.
    const CWinHandle file(::CreateFileW(wide.c_str(), FILE_WRITE_DATA,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    return file.Valid();
}

}  // namespace velmoor

/*
 * Reads a whole disk file into a string, and writes files through a temporary file made beside the
 * target and then renamed over it. ReadWholeFile tells a missing file from an unreadable one. Both
 * writers hold a CTerminationDeferral, so a console control event waits until they return.
 * WriteFileAtomically refuses folders and read-only targets, flushes before the rename and keeps
 * the old file's other attributes. ReplaceWithNewFile skips all three. PutInPlace is the last step
 * both share.
 */
#include "system/FileContents.h"

#include "system/CTerminationDeferral.h"
#include "system/win32/CScopedFile.h"
#include "system/win32/WideText.h"
#include "system/win32/WinHandles.h"

#include <windows.h>

#include <string>

namespace velmoor {

namespace {

constexpr DWORD kReadChunk = 65536;

// A missing folder on the way or a bad name counts as Missing, like an absent file; any other open
// failure is Unreadable.
bool IsMissingError(DWORD error)
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME;
}

// Puts the finished temporary file in place of `target`, in one step and written through.
bool PutInPlace(CScopedFile& temporary, const std::wstring& target)
{
    if (!::MoveFileExW(temporary.Path().c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return false;
    // Release is reached only once the temporary name no longer exists, the rename having taken
    // it.
    temporary.Release();
    return true;
}

}  // namespace

ReadResult ReadWholeFile(const std::string& path, std::string& content)
{
    // Cleared first, so the caller sees an empty string on every result but Ok.
    content.clear();
    // The share flags let other processes go on writing, renaming or deleting the file while it is
    // read.
    const CWinHandle file(::CreateFileW(WidePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid())
        return IsMissingError(::GetLastError()) ? ReadResult::Missing : ReadResult::Unreadable;
    // Pipes, consoles and devices are refused: only a disk file has an end that a zero-byte read
    // marks.
    if (::GetFileType(file.Get()) != FILE_TYPE_DISK)
        return ReadResult::Unreadable;
    char buffer[kReadChunk];
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr)) {
            content.clear();
            return ReadResult::Unreadable;
        }
        // A 100000-byte file takes reads of 65536 and 34464 bytes, then a third of 0 that ends the
        // loop.
        if (got == 0)
            return ReadResult::Ok;
        content.append(buffer, got);
    }
}

bool WriteFileAtomically(const std::string& path, std::string_view content)
{
    if (path.empty())
        return false;
    const CTerminationDeferral finishFirst;  // no temporary file is left behind
    const std::wstring target = WidePath(path);
    // Stays INVALID_FILE_ATTRIBUTES when the target does not exist yet, and later steps then treat
    // it as a new file.
    const DWORD old = ::GetFileAttributesW(target.c_str());
    if (old != INVALID_FILE_ATTRIBUTES && (old & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return false;
    CScopedFile temporary = CScopedFile::CreateBeside(target);
    // The flush comes before the rename, so the contents are on disk before the name points at
    // them.
    if (!temporary.Valid() || !temporary.Write(content) || !temporary.Flush() || !temporary.Close())
        return false;
    // The attributes a user gave the file (hidden, say) stay; a read-only one is refused below.
    if (old != INVALID_FILE_ATTRIBUTES)
        ::SetFileAttributesW(temporary.Path().c_str(), old & ~FILE_ATTRIBUTE_READONLY);
    // The read-only check comes after the full write, so such a target costs a whole temporary
    // file and is never renamed over.
    return (old == INVALID_FILE_ATTRIBUTES || (old & FILE_ATTRIBUTE_READONLY) == 0) && PutInPlace(temporary, target);
}

bool ReplaceWithNewFile(const std::string& path, std::string_view content)
{
    if (path.empty())
        return false;
    const CTerminationDeferral finishFirst;  // no temporary file is left behind
    const std::wstring target = WidePath(path);
    CScopedFile temporary = CScopedFile::CreateBeside(target);
    // No flush and no folder or attribute checks here; the new file keeps the attributes it was
    // made with.
    if (!temporary.Valid() || !temporary.Write(content) || !temporary.Close())
        return false;
    return PutInPlace(temporary, target);
}

}  // namespace velmoor

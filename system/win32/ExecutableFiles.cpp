#include "system/ExecutableFiles.h"

#include "system/CTerminationDeferral.h"
#include "system/win32/CScopedFile.h"
#include "system/win32/WideText.h"

#include <windows.h>

namespace velmoor {

bool MakeExecutable(const std::string& path)
{
    // Windows starts a program by its name's extension, not by a permission.
    return !path.empty() && ::GetFileAttributesW(WidePath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool CopyExecutableWithoutReplacing(const std::string& from, const std::string& to)
{
    if (from.empty() || to.empty())
        return false;
    const CTerminationDeferral finishFirst;  // no partial copy is left behind
    const std::wstring target = WidePath(to);
    if (::GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES)
        return false;
    CScopedFile copy = CScopedFile::CreateBeside(target);
    if (!copy.Valid() || !copy.Close())
        return false;
    if (!::CopyFileW(WidePath(from).c_str(), copy.Path().c_str(), FALSE))
        return false;
    // Without MOVEFILE_REPLACE_EXISTING the rename fails when `to` exists, so an installed copy
    // is never replaced, not even by a second installer racing this one.
    if (!::MoveFileExW(copy.Path().c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH))
        return false;
    copy.Release();
    return true;
}

void MarkLauncherTrusted(const std::string& path)
{
    // Shell links need no mark to start.
    (void)path;
}

}  // namespace velmoor

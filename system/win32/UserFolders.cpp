#include "system/UserFolders.h"

#include "system/Folders.h"
#include "system/win32/WideText.h"
#include "system/win32/WinHandles.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

namespace velmoor {

namespace {

// Folders for the user alone; Windows gives new ones the parent's access rules.
constexpr unsigned kPrivateFolder = 0700;
constexpr const char* kDataFolderName = "Rovevar";

// The known folder's path as it is now, without creating it; "" when it has none.
std::string KnownFolder(REFKNOWNFOLDERID id)
{
    CTaskMemory<PWSTR> path;
    if (FAILED(::SHGetKnownFolderPath(id, KF_FLAG_DONT_VERIFY, nullptr, path.Receive())) || path.Get() == nullptr)
        return {};
    std::wstring wide = path.Get();
    while (wide.size() > 1 && wide.back() == L'\\')
        wide.pop_back();
    return Utf8Text(wide);
}

}  // namespace

std::string GetAppDataFolder()
{
    return KnownFolder(FOLDERID_RoamingAppData);
}

std::string GetConfigFolder()
{
    // Settings that stay on this machine.
    return KnownFolder(FOLDERID_LocalAppData);
}

std::string GetDesktopFolder()
{
    return KnownFolder(FOLDERID_Desktop);
}

std::string GetStartMenuFolder()
{
    return KnownFolder(FOLDERID_StartMenu);
}

std::string GetUserDataFolder()
{
    const std::string appData = GetAppDataFolder();
    if (appData.empty())
        return {};
    const std::string folder = appData + "\\" + kDataFolderName + "\\";
    CreateFolderTree(folder, kPrivateFolder);
    return folder;
}

}  // namespace velmoor

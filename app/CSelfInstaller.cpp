/*
 * Installs the running program for the current user unless it is already the installed copy. Run
 * checks the settings file beside the program for the installed marker. Otherwise Install copies
 * the program and writes the icon, the links, the uninstall key, the uninstaller and the settings;
 * it then starts the installed copy and sends progress reports. Each item it lists is gathered in
 * m_uninstallList, which is saved near the end. Launch, Report and IsRunning are replaceable
 * callables that default to the system functions.
 */
#include "app/CSelfInstaller.h"

#include "app/CDesktopLink.h"
#include "app/CIniFile.h"
#include "app/CUninstallKeyStore.h"
#include "app/InstallFiles.h"
#include "app/InstallNames.h"
#include "app/SplitInstallerName.h"
#include "net/UsageReport.h"
#include "support/FileUtils.h"
#include "support/PortalAddress.h"
#include "support/ProcessUtils.h"
#include "system/ProgramResources.h"
#include "system/FileContents.h"
#include "system/Folders.h"

#include <utility>

namespace velmoor {

namespace {

constexpr const char* kSection = "tavu";
// Install folders: the user's to write, everyone's to read.
constexpr unsigned kSharedFolder = 0755;

// Gives the folder part of a path with its trailing "/", so callers can append a file name; a bare
// name gives "", which IsInstalledCopy rejects.
std::string FolderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

CSelfInstaller::CSelfInstaller(std::string programPath, CInstallLayout layout)
    : Launch(StartDetached), Report(SendUsageReport), IsRunning(IsProcessRunning), m_programPath(std::move(programPath)),
      m_layout(std::move(layout))
{
}

CSelfInstaller::CSelfInstaller() : CSelfInstaller(GetProgramPath()) {}

bool CSelfInstaller::IsInstalledCopy(const std::string& programFolder)
{
    if (programFolder.empty())
        return false;
    // A copy counts as installed only when its settings file holds inner=1, the value
    // WriteSettings writes.
    return CIniFile::GetString(programFolder + kSettingsName, kSection, "inner", "", 100) == "1";
}

// An empty text returns true.
bool CSelfInstaller::IsAllDigits(const std::string& text)
{
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

bool CSelfInstaller::Run(const std::string& commandWord)
{
    // True lets the caller go on as the installed program; after an installation, false makes the
    // caller end this run.
    if (IsInstalledCopy(FolderOf(m_programPath)))
        return true;
    Install(commandWord);
    return false;
}

void CSelfInstaller::Install(const std::string& commandWord)
{
    // Without a data folder there is nowhere to install to; nothing is then built below the root
    // of the file system, but the installation is still reported and the run still ends.
    const std::string& installFolder = m_layout.InstallFolder();
    // A new account may have no data folder yet, which the design's system folder always is.
    if (!m_layout.VendorFolder().empty())
        CreateFolderTree(m_layout.VendorFolder(), kSharedFolder);
    MakeFolder(installFolder);
    const std::string target = installFolder.empty() ? std::string() : installFolder + kInstalledProgramName;
    const std::string uninstaller = installFolder.empty() ? std::string() : installFolder + kUninstallerName;
    // Checked before the copy, which would create the target, so that the third report marks only
    // a first installation.
    const bool firstInstallation = !target.empty() && !PathExists(target);
    CopyFileNoReplace(m_programPath, target);
    InstallIcon();
    // Only the program's link goes on the desktop and is marked trusted; the uninstaller gets a
    // menu link only.
    CreateShortcutLink(target, kProgramLinkTitle, true);
    CreateShortcutLink(uninstaller, kUninstallLinkTitle, false);
    RegisterUninstallEntry(installFolder);
    WriteUninstaller(uninstaller);
    AddUninstallItem(target, kItemFile);
    const std::string installerName = BaseName(m_programPath);
    WriteSettings(installFolder, installerName);
    std::string uid, suid;
    SplitInstallerName(installerName, uid, suid);
    // Progress reports: "1" once the files and settings are written, "2" after the uninstall list
    // is saved, and "3" only when the target did not exist beforehand.
    Report(uid, kInstallGameCode, "1");
    StartInstalledCopy(target, installFolder, commandWord);
    // These items are paths inside the install folder, so they are left out without one; the items
    // after them are added in any case.
    if (!installFolder.empty()) {
        AddUninstallItem(installFolder + kSettingsName, kItemFile);
        AddUninstallItem(installFolder + kUninstallListFolderName, kItemListFolder);
    }
    AddUninstallItem(kProductTitle, kItemMenuFolder);
    AddUninstallItem(kInstallGameCode, kItemGameCode);
    AddUninstallItem(uid, kItemUserId);
    AddUninstallItem(kInstallFolderName, kItemInstallFolder);
    WriteUninstallList(installFolder);
    Report(uid, kInstallGameCode, "2");
    if (firstInstallation)
        Report(uid, kInstallGameCode, "3");
}

void CSelfInstaller::InstallIcon()
{
    const std::string& path = m_layout.IconPath();
    const auto icon = FindProgramResource(kIconResourceId, "ICON");
    // Nothing is written without an icon path (where shell links exist) or when the program has no
    // icon resource.
    if (path.empty() || icon.empty())
        return;
    CreateFolderTree(FolderOf(path), kSharedFolder);
    const std::string_view bytes(reinterpret_cast<const char*>(icon.data()), icon.size());
    WriteFileAtomically(path, bytes);
}

void CSelfInstaller::SaveLink(const std::string& folder, const std::string& title,
                              const std::string& target, bool trusted)
{
    if (folder.empty())
        return;
    const std::string path = folder + "/" + LinkFileName(title);
    // A link that cannot be written (also one whose target no desktop entry can name) is left
    // out; the list still names it, so that an earlier installation's link goes at uninstallation.
    CDesktopLink(title, target, kIconName).Save(path, trusted);
    AddUninstallItem(path, kItemFile);
}

bool CSelfInstaller::CreateShortcutLink(const std::string& target, const std::string& title, bool onDesktop)
{
    if (target.empty())
        return false;
    // The folders are made from the outermost inwards, each before the one inside it.
    MakeFolder(m_layout.StartMenuFolder());
    MakeFolder(m_layout.MenuProgramsFolder());
    MakeFolder(m_layout.MenuFolder(kProductTitle));
    MakeFolder(m_layout.MenuLinksFolder(kProductTitle));
    SaveLink(m_layout.MenuLinksFolder(kProductTitle), title, target, false);
    if (onDesktop)
        SaveLink(m_layout.DesktopFolder(), title, target, true);
    return true;
}

void CSelfInstaller::RegisterUninstallEntry(const std::string& installFolder)
{
    // The key is listed for uninstallation even when none of its values can be stored.
    AddUninstallItem(kInstallFolderName, kItemUninstallKey);
    const CUninstallKeyStore store(m_layout.KeyStorePath());
    // Without an install folder, or when the key cannot be created, no values are written.
    if (installFolder.empty() || !store.CreateKey())
        return;
    const std::string key = std::string(kUninstallKeyPrefix) + kInstallFolderName;
    const std::pair<const char*, std::string> values[] = {
        {"DisplayName", kProductTitle},
        {"UninstallString", installFolder + kUninstallerName},
        {"DisplayIcon", installFolder + "OrvelVelmoor"},
        {"URLInfoAbout", PortalOrigin(PortalSite::Home)},
        {"Publisher", "Corvanta"},
        {"PRODUCT_Version", "1.1.5.1"},
    };
    for (const auto& [name, data] : values)
        store.SetValue(key, name, data);
}

bool CSelfInstaller::WriteUninstaller(const std::string& path)
{
    return WriteExecutable(path, FindProgramResource(kUninstallerResourceId, kUninstallerResourceType));
}

void CSelfInstaller::AddUninstallItem(const std::string& text, int type)
{
    m_uninstallList.Add(text, type);
}

bool CSelfInstaller::WriteUninstallList(const std::string& installFolder)
{
    if (installFolder.empty())
        return false;
    const std::string folder = installFolder + kUninstallListFolderName;
    MakeFolder(folder);
    // The list gets its own folder inside the install folder; without an install folder nothing is
    // saved and the method returns false.
    return m_uninstallList.Save(folder + "/" + kUninstallListName);
}

void CSelfInstaller::WriteSettings(const std::string& installFolder, const std::string& installerName)
{
    if (installFolder.empty())
        return;
    const std::string path = installFolder + kSettingsName;
    // Every key is written on each installation, so earlier values are replaced in place; only
    // filename varies, and inner=1 is the marker IsInstalledCopy reads.
    const std::pair<const char*, std::string> keys[] = {
        {"key", ""}, {"uid", ""}, {"start", "0"}, {"gid", "309"}, {"Install", ""}, {"DName", ""},
        {"hotkey", "121"}, {"hotName", "F10"}, {"filename", installerName}, {"inner", "1"},
    };
    for (const auto& [key, value] : keys) {
        // A name the file cannot hold (not UTF-8, a line break) must not leave the previous
        // installation's name behind, which would credit this one to another user.
        if (!CIniFile::WriteString(path, kSection, key, value) && value == installerName)
            CIniFile::WriteString(path, kSection, key, "");
    }
}

void CSelfInstaller::StartInstalledCopy(const std::string& target, const std::string& installFolder,
                                        const std::string& commandWord)
{
    // Nothing is started for the "/s" command word, when a program with the installed name already
    // runs, or when the target is not there.
    if (commandWord == "/s" || IsRunning(kInstalledProgramName) || !PathExists(target))
        return;
    // The installed copy gets "ns" first, the command word CKestrel checks to skip InstallSelf,
    // then any all-digit command word: "42" gives "ns 42".
    const std::string parameters = IsAllDigits(commandWord) ? "ns " + commandWord : std::string("ns");
    Launch(target, parameters, installFolder);
}

}  // namespace velmoor

/*
 * Derives every install path from the four user folders in one place, InFolders, so
 * FromEnvironment and callers with their own folders get layouts built the same way. The menu
 * getters build on one another: MenuLinksFolder nests the name once more below MenuFolder, which
 * lies below MenuProgramsFolder.
 */
#include "app/CInstallLayout.h"

#include "app/InstallNames.h"
#include "support/PathText.h"
#include "system/ShellLinks.h"
#include "system/UserFolders.h"

namespace velmoor {

namespace {

// Where freedesktop menus look for an application's icon, below the app-data folder.
std::string IconBelow(const std::string& appData)
{
    std::string path = appData;
    // The icon path appends the folders icons, hicolor, 256x256 and apps, in that order, and then
    // the icon name with ".png".
    for (const char* part : {"icons", "hicolor", "256x256", "apps"})
        path = JoinPath(path, part);
    return JoinPath(path, std::string(kIconName) + ".png");
}

}  // namespace

CInstallLayout CInstallLayout::FromEnvironment()
{
    return InFolders({GetAppDataFolder(), GetConfigFolder(), GetStartMenuFolder(), GetDesktopFolder()});
}

CInstallLayout CInstallLayout::InFolders(const stUserFolders& folders)
{
    CInstallLayout layout;
    layout.m_vendorFolder = JoinPath(folders.appData, kVendorFolderName);
    // Only the install folder ends with a separator, because callers append file names to it
    // directly.
    layout.m_installFolder = WithTrailingSeparator(JoinPath(layout.m_vendorFolder, kInstallFolderName));
    layout.m_startMenuFolder = folders.startMenu;
    layout.m_desktopFolder = folders.desktop;
    // Where shell links exist, links take their icon from the program, so no icon path is set and
    // the installer writes no icon file.
    layout.m_iconPath = HasShellLinks() ? std::string() : IconBelow(folders.appData);
    // The key store lies below the config folder, not below app data, in its own vendor subfolder.
    layout.m_keyStorePath = JoinPath(JoinPath(folders.config, kVendorFolderName), "uninstall.ini");
    return layout;
}

std::string CInstallLayout::MenuProgramsFolder() const
{
    return JoinPath(m_startMenuFolder, kStartMenuProgramsName);
}

std::string CInstallLayout::MenuFolder(const std::string& name) const
{
    return JoinPath(MenuProgramsFolder(), name);
}

std::string CInstallLayout::MenuLinksFolder(const std::string& name) const
{
    return JoinPath(MenuFolder(name), name);
}

}  // namespace velmoor

#pragma once
#include <string>

namespace velmoor {

// Where the installation puts things, from the user's folders (on Linux the XDG folders). Every
// folder is "" when the folder it lies in cannot be determined, so that nothing is ever built
// below the root. Paths are written with the system's separator.
class CInstallLayout {
public:
    // The user's folders a layout lies in, each without a trailing separator ("" when unknown).
    struct stUserFolders {
        std::string appData;
        std::string config;
        std::string startMenu;
        std::string desktop;
    };

    // The current user's layout, from the system's user folders.
    static CInstallLayout FromEnvironment();
    // The layout in `folders`.
    static CInstallLayout InFolders(const stUserFolders& folders);

    // app data/gamenest/vuvedaredod/ (with the trailing separator).
    const std::string& InstallFolder() const { return m_installFolder; }
    // app data/gamenest
    const std::string& VendorFolder() const { return m_vendorFolder; }
    // The start menu ($XDG_DATA_HOME/applications on Linux).
    const std::string& StartMenuFolder() const { return m_startMenuFolder; }
    // The desktop folder.
    const std::string& DesktopFolder() const { return m_desktopFolder; }
    // app data/icons/hicolor/256x256/apps/velmoor.png; "" where links take their icon from the
    // program file itself (shell links).
    const std::string& IconPath() const { return m_iconPath; }
    // The file standing in for the per-user registry: config/gamenest/uninstall.ini
    const std::string& KeyStorePath() const { return m_keyStorePath; }

    // start menu/程序/<name> and start menu/程序/<name>/<name>: the two menu folders; "" when
    // the start menu is unknown.
    std::string MenuFolder(const std::string& name) const;
    std::string MenuLinksFolder(const std::string& name) const;
    // start menu/程序
    std::string MenuProgramsFolder() const;

private:
    std::string m_installFolder;
    std::string m_vendorFolder;
    std::string m_startMenuFolder;
    std::string m_desktopFolder;
    std::string m_iconPath;
    std::string m_keyStorePath;
};

}  // namespace velmoor

#include "ui/launcher/LauncherTray.h"

#include "app/AppMessages.h"
#include "app/InstallNames.h"
#include "system/ProgramResources.h"
#include "ui/launcher/LauncherIds.h"

namespace velmoor {

TrayIconParams LauncherTrayParams(HWND owner)
{
    TrayIconParams params;
    params.owner = owner;
    params.id = kTrayIconId;
    params.callbackMessage = WM_TRAY_NOTIFY;
    const auto icon = FindProgramResource(IDI_MAIN, "ICON");
    params.iconPng.assign(icon.begin(), icon.end());
    params.iconName = kIconName;  // what the installation puts into the icon theme
    params.tip = kLauncherTitle;
    // The hide/show text names F10 whatever the boss key is. No item carries an auto-start
    // check mark: the settings dialog shows and changes that, and a mark by position would tick
    // the clear-cache item.
    params.menu = {
        {ID_TRAY_TOGGLE, "隐藏/显示(F10)"},
        {ID_TRAY_CLEAR_CACHE, "清除缓存"},
        {ID_TRAY_SETTINGS, "设置"},
        {ID_TRAY_EXIT, "退出"},
    };
    return params;
}

}  // namespace velmoor

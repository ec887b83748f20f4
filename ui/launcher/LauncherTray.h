#pragma once
#include "platform/CTrayIcon.h"

namespace velmoor {

constexpr UINT kTrayIconId = 5;

// The launcher's tray icon: the program's icon, the tip "OrvelVelmoor", the callback message
// WM_TRAY_NOTIFY to `owner`, and the tray menu's four commands in order.
TrayIconParams LauncherTrayParams(HWND owner);

}  // namespace velmoor

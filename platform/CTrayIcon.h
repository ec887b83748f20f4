#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/WinTypes.h"

namespace velmoor {

struct TrayMenuItem {
    UINT command = 0;
    std::string text;
};

struct TrayIconParams {
    HWND owner = kNoWindow;          // receives the callback message and the menu's commands
    UINT id = 0;                     // wParam of the callback message
    UINT callbackMessage = 0;        // lParam carries the mouse message the gesture stands for
    std::vector<unsigned char> iconPng;
    std::string iconName;            // the same picture's name in the icon theme, when installed
    std::string tip;                 // tooltip, and the title where the tray shows one
    std::vector<TrayMenuItem> menu;  // the pop-up menu, in order
};

// A notification-area icon with its pop-up menu. Backends show it on whatever tray the desktop
// has and report the user's gestures through the two operations below, which keep the rules
// every backend must follow.
class CTrayIcon {
public:
    explicit CTrayIcon(TrayIconParams params) : m_params(std::move(params)) {}
    virtual ~CTrayIcon() = default;
    CTrayIcon(const CTrayIcon&) = delete;
    CTrayIcon& operator=(const CTrayIcon&) = delete;

    const TrayIconParams& Params() const { return m_params; }
    // Opens the menu at the pointer; a chosen item reaches the owner as WM_COMMAND.
    virtual void PopupMenu() = 0;

protected:
    // A gesture on the icon, as the mouse message it stands for (WM_LBUTTONDBLCLK, WM_RBUTTONDOWN).
    void ReportMouse(UINT mouseMessage) const;
    // A menu item was chosen. Only the menu's own commands reach the owner: a D-Bus client can
    // name any id.
    void ReportCommand(UINT command) const;

private:
    TrayIconParams m_params;
};

}  // namespace velmoor

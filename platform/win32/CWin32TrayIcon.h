#pragma once
#include <memory>

#include "platform/CTrayIcon.h"
#include "platform/win32/Win32Handles.h"

namespace velmoor {

// The notification-area icon: Shell_NotifyIconW talks to a hidden window of the icon's own,
// which turns the shell's callbacks and the menu's choice into the framework's reports. The
// icon comes back when the task bar starts again.
class CWin32TrayIcon : public CTrayIcon {
public:
    // Null when the icon's window cannot be made. A notification area that is not there yet
    // is waited for: the icon appears with it.
    static std::unique_ptr<CWin32TrayIcon> Create(const TrayIconParams& params);
    ~CWin32TrayIcon() override;

    void PopupMenu() override;
    // The window the notification area and the menu report to.
    HWND Handle() const { return m_window.get(); }

private:
    explicit CWin32TrayIcon(const TrayIconParams& params);
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    bool AddToNotificationArea();
    void BuildMenu();

    WindowHolder m_window;
    IconHolder m_ownIcon;
    HICON m_icon = nullptr;
    MenuHolder m_menu;
    UINT m_taskbarCreated = 0;
    bool m_added = false;
};

}  // namespace velmoor

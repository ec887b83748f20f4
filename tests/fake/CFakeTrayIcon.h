#pragma once
#include <vector>

#include "platform/CTrayIcon.h"

namespace velmoor {

// A tray icon of the fake backend: the test plays the user (and the tray host) on it.
class CFakeTrayIcon : public CTrayIcon {
public:
    // `live` lists the icons alive now; the icon adds itself and leaves at destruction.
    CFakeTrayIcon(const TrayIconParams& params, std::vector<CFakeTrayIcon*>& live);
    ~CFakeTrayIcon() override;

    void PopupMenu() override { ++m_menuPopups; }

    // The user's gesture on the icon, as the mouse message the tray reports.
    void Click(UINT mouseMessage) const { ReportMouse(mouseMessage); }
    // The user picks `command` in the menu (or a tray host sends it over its protocol).
    void Choose(UINT command) const { ReportCommand(command); }
    int MenuPopups() const { return m_menuPopups; }

private:
    std::vector<CFakeTrayIcon*>& m_live;
    int m_menuPopups = 0;
};

}  // namespace velmoor

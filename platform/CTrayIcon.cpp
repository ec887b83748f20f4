#include "platform/CTrayIcon.h"

#include <algorithm>

#include "platform/CPlatform.h"

namespace velmoor {

// Both reports are posted, never sent: the owner may react by deleting this icon (the menu's exit
// item ends the program), and the backend's callback that reported is still on the stack.

void CTrayIcon::ReportMouse(UINT mouseMessage) const
{
    Platform().Post({m_params.owner, m_params.callbackMessage, m_params.id, static_cast<LPARAM>(mouseMessage)});
}

void CTrayIcon::ReportCommand(UINT command) const
{
    const bool known = std::any_of(m_params.menu.begin(), m_params.menu.end(),
                                   [command](const TrayMenuItem& item) { return item.command == command; });
    if (known)
        Platform().Post({m_params.owner, WM_COMMAND, command, 0});
}

}  // namespace velmoor

/*
 * Keeps a shared list of the live headless tray icons: each icon adds itself when constructed and
 * removes itself when destroyed.
 */
#include "platform/headless/CHeadlessTrayIcon.h"

#include <algorithm>

namespace velmoor {

CHeadlessTrayIcon::CHeadlessTrayIcon(const TrayIconParams& params, std::vector<CHeadlessTrayIcon*>& live)
    : CTrayIcon(params), m_live(live)
{
    m_live.push_back(this);
}

CHeadlessTrayIcon::~CHeadlessTrayIcon()
{
    m_live.erase(std::remove(m_live.begin(), m_live.end(), this), m_live.end());
}

}  // namespace velmoor

/*
 * Keeps the caller's list of live fake tray icons current: each icon adds itself when built and
 * removes itself when destroyed.
 */
#include "tests/fake/CFakeTrayIcon.h"

#include <algorithm>

namespace velmoor {

CFakeTrayIcon::CFakeTrayIcon(const TrayIconParams& params, std::vector<CFakeTrayIcon*>& live)
    : CTrayIcon(params), m_live(live)
{
    m_live.push_back(this);
}

CFakeTrayIcon::~CFakeTrayIcon()
{
    m_live.erase(std::remove(m_live.begin(), m_live.end(), this), m_live.end());
}

}  // namespace velmoor

/*
 * Keeps at most one network observer registered, removing the previous one before each start.
 */
#include "platform/CNetworkWatch.h"

#include "platform/CPlatform.h"

namespace velmoor {

void CNetworkWatch::Start(std::function<void(bool available)> observer)
{
    Stop();
    if (CPlatform::IsInstalled())
        m_id = Platform().AddNetworkObserver(std::move(observer));
}

void CNetworkWatch::Stop()
{
    // Without an installed platform the id is only cleared.
    if (m_id != 0 && CPlatform::IsInstalled())
        Platform().RemoveNetworkObserver(m_id);
    m_id = 0;
}

}  // namespace velmoor

#include "ui/game/CustomerServiceWorkers.h"

#include "net/CHttpClient.h"
#include "platform/CPlatform.h"
#include "ui/game/CSupportChatLink.h"

namespace velmoor {

namespace {

// Waits for the window to be shown; false when the wait should end instead (the window closed,
// a newer flash took over, the program ends).
bool WaitUntilVisible(const CCustomerServiceState& state, std::uint64_t event)
{
    while (!state.visible) {
        if (!state.IsFlashEventCurrent(event) || !state.Sleep(kVisibilityPoll))
            return false;
    }
    return true;
}

void FetchLinkForNotification(CCustomerServiceState& state, const VipUserInfo& info, HWND window,
                              UINT lookupFailed)
{
    // The account step's answer does not matter here: the notification says a link is there.
    if (CSupportChatLink::SetAccount(info) == CSupportChatLink::Answer::Missing)
        Platform().Post({window, lookupFailed, 0, 0});
    CSupportChatLink::FetchLink(info, 0, state, window);
}

}  // namespace

void BadgeFlashProc(std::shared_ptr<CCustomerServiceState> state, std::shared_ptr<const VipUserInfo> info,
                    HWND window, std::uint64_t event, FlashMessages messages)
{
    if (WaitUntilVisible(*state, event)) {
        if (!state->linkFetched)
            FetchLinkForNotification(*state, *info, window, messages.lookupFailed);
        bool lit = false;
        while (state->flashing && state->IsFlashEventCurrent(event)) {
            lit = !lit;
            state->badgeLit = lit;
            Platform().Post({window, messages.step, 0, 0});
            if (!state->Sleep(kFlashStep))
                break;
        }
        if (state->IsFlashEventCurrent(event)) {
            state->badgeLit = false;
            Platform().Post({window, messages.ended, 0, 0});
        }
    }
    --state->workers;
}

void HeartbeatProc(std::shared_ptr<CCustomerServiceState> state, std::string address,
                   std::chrono::milliseconds interval, std::uint64_t heartbeat)
{
    {
        CHttpClient client;
        std::string reply;
        while (state->heartbeatOn && !state->closed && state->heartbeat == heartbeat) {
            client.HttpGet(address, reply);  // a failure leaves the reply empty, which ends it
            if (reply.find('1') == std::string::npos || !state->Sleep(interval))
                break;
        }
    }
    --state->workers;
}

}  // namespace velmoor

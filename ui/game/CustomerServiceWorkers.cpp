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
    CSupportChatLink::FetchLinkForNotification(info, state, window);
}

bool ShouldStop(const CCustomerServiceState& state)
{
    return state.closed || Platform().Workers().Stopping();
}

ChatOutcome Register(const VipUserInfo& info)
{
    const CSupportChatLink::InitResult init = CSupportChatLink::Init(info);
    if (!init.usable)
        return ChatOutcome::Refused;
    return init.callbackMissing ? ChatOutcome::CallbackMissing : ChatOutcome::Registered;
}

// The account step, then the link step. A refusal may come from a service that forgot the
// player (a restart) or from a plug-in that never registered them (the service did not answer
// then): the player is registered again with the record and the steps repeat, a bounded number
// of times, unless the plug-in said meanwhile that the service does not answer.
ChatOutcome AskForLink(CCustomerServiceState& state, const VipUserInfo& info)
{
    const std::uint64_t unreachable = state.unreachableReports;
    for (int registrations = 0;; ++registrations) {
        const CSupportChatLink::Answer answer = CSupportChatLink::SetAccount(info);
        if (answer == CSupportChatLink::Answer::Missing)
            return ChatOutcome::LookupFailed;
        if (answer == CSupportChatLink::Answer::Yes) {
            const std::optional<std::string> link = CSupportChatLink::FetchLink(info);
            if (!link)
                return ChatOutcome::LookupFailed;
            if (!link->empty()) {
                state.SetServiceLink(*link);
                state.linkFetched = true;
                return ChatOutcome::LinkReady;
            }
        }
        if (registrations == kReregistrations || state.unreachableReports != unreachable || ShouldStop(state))
            return ChatOutcome::Failed;
        if (!CSupportChatLink::Init(info).usable || ShouldStop(state))
            return ChatOutcome::Failed;
    }
}

constexpr int kSerialShift = 8;
constexpr WPARAM kRequestMask = (WPARAM{1} << kSerialShift) - 1;

}  // namespace

WPARAM PackChatRequest(ChatRequest request, std::uint32_t serial)
{
    return static_cast<WPARAM>(request) | (static_cast<WPARAM>(serial) << kSerialShift);
}

ChatRequest UnpackChatRequest(WPARAM wParam)
{
    return static_cast<ChatRequest>(wParam & kRequestMask);
}

void ChatRequestProc(std::shared_ptr<CCustomerServiceState> state, std::shared_ptr<const VipUserInfo> info,
                     HWND window, ChatRequest request, std::uint32_t serial, UINT done)
{
    const ChatOutcome outcome = request == ChatRequest::Register ? Register(*info) : AskForLink(*state, *info);
    Platform().Post({window, done, PackChatRequest(request, serial), static_cast<LPARAM>(outcome)});
    --state->workers;
}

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

#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/WinTypes.h"
#include "ui/game/CCustomerServiceState.h"
#include "ui/game/VipUserInfo.h"

namespace velmoor {

// The game window's customer-service workers. None touches the window object: they read and
// write the shared state and post to the window's handle, and the window paints.

// Messages the workers post to the game window.
struct FlashMessages {
    UINT step;          // the badge's phase changed: repaint the badge
    UINT ended;         // flashing is over: repaint the title bar
    UINT lookupFailed;  // "setacc" is missing: tell the user
};

// How long the badge stays drawn, and then not drawn.
constexpr std::chrono::milliseconds kFlashStep{600};
// How often a flashing worker looks whether the window has been shown.
constexpr std::chrono::milliseconds kVisibilityPoll{100};
// The pause between heartbeats the portal answered.
constexpr std::chrono::milliseconds kHeartbeatInterval{60'000};

// What the game window asks of the chat plug-in, each on a worker of its own.
enum class ChatRequest : WPARAM {
    Register,   // "init" with the record: may the badge show?
    Open,       // the player clicked the badge: the chat page's link for the notice window
    Reconnect,  // the service is back after an outage: the link again for the open notice window
};

// How a chat request ended, as the worker posts it (lParam).
enum class ChatOutcome : LPARAM {
    Registered,       // the player is registered and notifications will come
    CallbackMissing,  // registered, but the plug-in lacks "ongetlok"
    Refused,          // the registration failed
    LinkReady,        // the service link is stored in the shared state
    Failed,           // no link: the service did not answer or refused
    LookupFailed,     // the plug-in lacks "setacc" or "setlnk"
};

// How often a link request registers the player again when the service answers but refuses
// (it forgot the player in a restart) before it gives up; the player's next action tries again.
constexpr int kReregistrations = 1;

// The request and the serial number it was started with, packed in a wParam (which keeps as many
// of the serial's low bits as it has room for: compare packed values).
WPARAM PackChatRequest(ChatRequest request, std::uint32_t serial);
ChatRequest UnpackChatRequest(WPARAM wParam);

// Runs `request` for the record `info` and posts `done` to `window` with the packed request and
// the outcome. Stops between plug-in calls once the window has closed.
void ChatRequestProc(std::shared_ptr<CCustomerServiceState> state, std::shared_ptr<const VipUserInfo> info,
                     HWND window, ChatRequest request, std::uint32_t serial, UINT done);

// Waits until the window is shown; fetches the link (flag 0) unless one was fetched already;
// then flashes the badge while `flashing` holds and `event` is the current flash event.
void BadgeFlashProc(std::shared_ptr<CCustomerServiceState> state, std::shared_ptr<const VipUserInfo> info,
                    HWND window, std::uint64_t event, FlashMessages messages);

// Tells the portal the player is online: GET `address` at once and again after every `interval`
// while `heartbeatOn` holds, `heartbeat` is still the current one and the reply contains "1".
void HeartbeatProc(std::shared_ptr<CCustomerServiceState> state, std::string address,
                   std::chrono::milliseconds interval, std::uint64_t heartbeat);

}  // namespace velmoor

#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/WinTypes.h"
#include "ui/game/CCustomerServiceState.h"
#include "ui/game/VipUserInfo.h"

namespace velmoor {

// The game window's customer-service workers. Neither touches the window object: they read and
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

// Waits until the window is shown; fetches the link (flag 0) unless one was fetched already;
// then flashes the badge while `flashing` holds and `event` is the current flash event.
void BadgeFlashProc(std::shared_ptr<CCustomerServiceState> state, std::shared_ptr<const VipUserInfo> info,
                    HWND window, std::uint64_t event, FlashMessages messages);

// Tells the portal the player is online: GET `address` at once and again after every `interval`
// while `heartbeatOn` holds, `heartbeat` is still the current one and the reply contains "1".
void HeartbeatProc(std::shared_ptr<CCustomerServiceState> state, std::string address,
                   std::chrono::milliseconds interval, std::uint64_t heartbeat);

}  // namespace velmoor

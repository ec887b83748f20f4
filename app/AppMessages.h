#pragma once
#include "platform/WinTypes.h"

namespace velmoor {

// The application's own window messages, by which its windows tell each other what changed in
// the members they share (WM_USER is 1024).
constexpr UINT WM_TRAY_NOTIFY = 1124;   // tray icon → launcher
constexpr UINT WM_GAME_EXIT = 1126;     // game window → launcher, posted
constexpr UINT WM_GAME_OPEN = 1127;     // access dialog → launcher, sent
constexpr UINT WM_PAY_CLOSE = 1137;     // pay window → game window, posted
constexpr UINT WM_VIP_SHOW = 1227;      // game window → itself, posted; wParam 1 when the player asked
constexpr UINT WM_VIP_USERINFO = 1228;  // access dialog → launcher, posted
constexpr UINT WM_VIP_NOTIFY = 1229;    // plug-in callback → game window, posted
constexpr UINT WM_VIP_CLOSED = 1230;    // notice window → game window, posted
constexpr UINT WM_VIP_RETRY = 1231;     // notice window → game window, posted: the player asks to connect again
constexpr UINT WM_VIP_SERVICE = 1232;   // plug-in state callback → game window, posted; wParam a ServiceState

}  // namespace velmoor

#pragma once
#include <functional>
#include <string>

#include "platform/WinTypes.h"

namespace velmoor {

class CWnd;

// The launcher's values the game window and its pay panel read and write, reached the way the
// other windows reach the launcher's members: live, on the user-interface thread. The launcher
// outlives its game window, so the pointers stay good for the window's life.
struct GameSharedState {
    const std::string* gameUrl = nullptr;     // navigated to on creation and on F9
    const std::string* serverName = nullptr;  // caption text; no caption while empty
    const std::string* payUrl = nullptr;      // the pay button opens the pay panel when set
    const std::string* hotKeyName = nullptr;  // the boss-key button's tool tip
    int* maximisedGame = nullptr;             // set while the window is maximised
    HWND mainWindow = kNoWindow;              // receives WM_GAME_EXIT
    // The boss-key dialog, modal over the given window; it belongs to the launcher.
    std::function<void(CWnd* owner)> runBossKeyDialog;
};

}  // namespace velmoor

#pragma once

namespace velmoor {

// What a key that asks to leave a window does there: nothing of the framework's (the key goes on
// to the window), nothing at all (swallowed), or the window's close (CWnd::OnCloseKey).
enum class KeyRule { PassOn, Swallow, Close };

// A window's rules for Escape and for a close request: Alt+F4, and the window manager's close
// button (window managers keep Alt+F4 and send a close request in its place).
struct CloseKeys {
    KeyRule escape = KeyRule::PassOn;
    KeyRule closeRequest = KeyRule::PassOn;
    // Escape with Shift, Ctrl or Alt held goes on as an ordinary key (a field taking key
    // combinations has it).
    bool plainEscapeOnly = false;
};

}  // namespace velmoor

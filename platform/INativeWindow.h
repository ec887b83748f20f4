#pragma once
#include <optional>
#include <span>
#include <string>

#include <cairo.h>

#include "platform/WinTypes.h"

namespace velmoor {

// What a backend's window does for a CWnd. The CWnd keeps the program's view of the window
// (rectangle, visibility) and tells the backend; the backend reports user-made changes back
// through the platform's dispatch (input messages, moves by the window manager).
class INativeWindow {
public:
    virtual ~INativeWindow() = default;

    // What the window system shows of the window now; the user may have changed it.
    struct State {
        bool visible = false;
        bool iconic = false;
        bool zoomed = false;
    };

    virtual void Show(int showCommand) = 0;  // SW_HIDE, SW_SHOW, SW_MINIMIZE, SW_MAXIMIZE, SW_RESTORE
    virtual State GetState() const = 0;
    virtual void SetBounds(const RECT& screenRect) = 0;
    virtual void SetTitle(const std::string& title) = 0;
    virtual void SetIconPng(std::span<const unsigned char> png) = 0;
    // Per-pixel-alpha picture of the whole window; the backend keeps a reference until the next.
    virtual void UpdateLayered(cairo_surface_t* argb32) = 0;
    // Double-buffered windows: ask for a WM_PAINT of `rect` (client coordinates; null: whole).
    virtual void Invalidate(const RECT* rect) = 0;
    // The window manager moves the window (`hitTest` HTCAPTION), or resizes it by the edge or
    // corner the hit code names (HTLEFT ... HTBOTTOMRIGHT), following the pointer of the current
    // press. `from` is the screen point the drag holds on to (where the press was, when the drag
    // starts later); without it, where the pointer is.
    virtual void BeginDrag(int hitTest, std::optional<POINT> from) = 0;
    // The user cannot drag the window smaller than this (0 × 0: no limit).
    virtual void SetMinTrackSize(SIZE size) = 0;
    virtual void SetCursor(Cursor cursor) = 0;
    // Brings the (visible) window forward with the keyboard focus.
    virtual void Activate() = 0;
    virtual void ReleaseCapture() = 0;
    // Stacks the window above `owner`'s window (null: on its own).
    virtual void SetOwner(INativeWindow* owner) = 0;
};

}  // namespace velmoor

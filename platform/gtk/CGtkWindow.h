#pragma once
#include <gtk/gtk.h>

#include "platform/CPlatform.h"
#include "platform/INativeWindow.h"

namespace velmoor {

class CWnd;

// A top-level GTK window standing in for a borderless window of the program. It paints either
// the per-pixel-alpha picture pushed by UpdateLayered (RGBA visual; the alpha also shapes the
// input so clicks on transparent parts fall through) or, for ordinary windows, whatever the
// program draws in WM_PAINT. Child widgets (web views) go into its fixed container.
class CGtkWindow : public INativeWindow {
public:
    CGtkWindow(CWnd& wnd, const WindowParams& params);
    ~CGtkWindow() override;

    void Show(int showCommand) override;
    State GetState() const override;
    void SetBounds(const RECT& screenRect) override;
    void SetTitle(const std::string& title) override;
    void SetIconPng(std::span<const unsigned char> png) override;
    void UpdateLayered(cairo_surface_t* argb32) override;
    void Invalidate(const RECT* rect) override;
    void BeginDrag(int hitTest, std::optional<POINT> from) override;
    void SetMinTrackSize(SIZE size) override;
    void SetCursor(Cursor cursor) override;
    void Activate() override;
    void ReleaseCapture() override;
    void SetOwner(INativeWindow* owner) override;

    GtkWidget* Widget() const { return m_window; }
    // Where child widgets go, at client coordinates.
    GtkFixed* Container() const { return GTK_FIXED(m_fixed); }

private:
    static gboolean OnDraw(GtkWidget*, cairo_t* cr, gpointer self);
    static gboolean OnMotion(GtkWidget*, GdkEventMotion* event, gpointer self);
    static gboolean OnButton(GtkWidget*, GdkEventButton* event, gpointer self);
    static gboolean OnGrabBroken(GtkWidget*, GdkEvent*, gpointer self);
    static gboolean OnKey(GtkWidget*, GdkEventKey* event, gpointer self);
    static gboolean OnLeave(GtkWidget*, GdkEventCrossing* event, gpointer self);
    static gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer self);
    static gboolean OnConfigure(GtkWidget*, GdkEventConfigure* event, gpointer self);
    static gboolean OnWindowState(GtkWidget*, GdkEventWindowState* event, gpointer self);
    static void OnScreenChanged(GtkWidget*, GdkScreen*, gpointer self);
    static void OnCompositedChanged(GtkWidget*, gpointer self);
    static gboolean OnPointerTaken(GtkWidget* widget, GdkEvent* event, gpointer);

    void ChooseVisual();
    void ApplyShape();
    void ApplyMinSize(const RECT& bounds);
    // A key message, with the modifiers of the key event's `state`.
    bool DispatchKey(UINT message, WPARAM wParam, LPARAM lParam, guint state);
    bool DispatchPointer(UINT message, WPARAM wParam, LPARAM lParam);
    // Where the pointer is now, in root coordinates, and the time of the event being handled.
    void PointerNow(int& x, int& y, guint32& time) const;
    void CapturePointer(GdkEvent* press);
    void DragStart(std::optional<POINT> from, int& x, int& y, guint32& time) const;

    CWnd& m_wnd;
    GtkWidget* m_window = nullptr;
    GtkWidget* m_fixed = nullptr;
    cairo_surface_t* m_layered = nullptr;
    int m_shapeWidth = -1;
    int m_shapeHeight = -1;
    RECT m_bounds{};
    RECT m_requested{};
    // A move and a resize may each answer with a configure event, and a window manager may add a
    // synthetic one: up to this many after the program places the window are not the user's.
    static constexpr int kStaleConfigures = 3;
    int m_pendingConfigures = 0;
    SIZE m_configured{};  // the size of the last configure event
    SIZE m_minTrack{};
    SIZE m_appliedMin{};
    bool m_captured = false;  // the pointer is held for this window while its left button is down
    bool m_iconic = false;
    bool m_zoomed = false;
    bool m_drawn = false;  // for the start-up trace
};

}  // namespace velmoor

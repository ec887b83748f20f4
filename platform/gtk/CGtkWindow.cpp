#include "platform/gtk/CGtkWindow.h"

#include <algorithm>
#include <string>

#include "platform/CWnd.h"
#include "platform/StartupTrace.h"
#include "platform/gtk/FreeSizeFixed.h"
#include "platform/gtk/GtkKeyMap.h"

namespace velmoor {

namespace {

UINT MouseFlags(guint state)
{
    UINT flags = 0;
    if (state & GDK_BUTTON1_MASK)
        flags |= 0x0001;  // MK_LBUTTON
    if (state & GDK_BUTTON3_MASK)
        flags |= 0x0002;  // MK_RBUTTON
    if (state & GDK_SHIFT_MASK)
        flags |= 0x0004;  // MK_SHIFT
    if (state & GDK_CONTROL_MASK)
        flags |= 0x0008;  // MK_CONTROL
    return flags;
}

}  // namespace

CGtkWindow::CGtkWindow(CWnd& wnd, const WindowParams& params) : m_wnd(wnd), m_bounds(params.rect), m_requested(params.rect)
{
    // A window that never takes the focus (a tool tip) is left alone by the window manager: no
    // frame, no focus, exactly where the program puts it.
    const bool noActivate = (params.exStyle & WS_EX_NOACTIVATE) != 0;
    m_window = gtk_window_new(noActivate ? GTK_WINDOW_POPUP : GTK_WINDOW_TOPLEVEL);
    g_object_ref_sink(m_window);
    GtkWindow* w = GTK_WINDOW(m_window);
    if (noActivate)
        gtk_window_set_type_hint(w, GDK_WINDOW_TYPE_HINT_TOOLTIP);
    gtk_window_set_decorated(w, (params.style & WS_CAPTION) == WS_CAPTION);
    gtk_window_set_title(w, params.name.c_str());
    gtk_widget_set_app_paintable(m_window, TRUE);
    gtk_window_set_resizable(w, TRUE);
    if (params.exStyle & WS_EX_TOOLWINDOW) {
        gtk_window_set_skip_taskbar_hint(w, TRUE);
        gtk_window_set_skip_pager_hint(w, TRUE);
    }
    if (CWnd* owner = CWnd::FromHandle(params.owner))
        SetOwner(owner->Native());
    m_fixed = FreeSizeFixedNew();
    gtk_widget_set_has_window(m_fixed, FALSE);
    gtk_container_add(GTK_CONTAINER(m_window), m_fixed);
    gtk_widget_show(m_fixed);

    gtk_widget_add_events(m_window, GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                        GDK_KEY_PRESS_MASK | GDK_STRUCTURE_MASK | GDK_LEAVE_NOTIFY_MASK);
    g_signal_connect(m_window, "draw", G_CALLBACK(OnDraw), this);
    g_signal_connect(m_window, "motion-notify-event", G_CALLBACK(OnMotion), this);
    g_signal_connect(m_window, "button-press-event", G_CALLBACK(OnButton), this);
    g_signal_connect(m_window, "button-release-event", G_CALLBACK(OnButton), this);
    g_signal_connect(m_window, "key-press-event", G_CALLBACK(OnKey), this);
    g_signal_connect(m_window, "leave-notify-event", G_CALLBACK(OnLeave), this);
    g_signal_connect(m_window, "grab-broken-event", G_CALLBACK(OnGrabBroken), this);
    g_signal_connect(m_window, "delete-event", G_CALLBACK(OnDelete), this);
    g_signal_connect(m_window, "configure-event", G_CALLBACK(OnConfigure), this);
    g_signal_connect(m_window, "window-state-event", G_CALLBACK(OnWindowState), this);
    g_signal_connect(m_window, "screen-changed", G_CALLBACK(OnScreenChanged), this);
    g_signal_connect(m_window, "composited-changed", G_CALLBACK(OnCompositedChanged), this);
    // GTK hands a window's own pointer event that no handler took to the window once more; taken
    // after the program has seen it, every press, release and move arrives once.
    g_signal_connect_after(m_window, "button-press-event", G_CALLBACK(OnPointerTaken), this);
    g_signal_connect_after(m_window, "button-release-event", G_CALLBACK(OnPointerTaken), this);
    g_signal_connect_after(m_window, "motion-notify-event", G_CALLBACK(OnPointerTaken), this);
    ChooseVisual();
    SetBounds(params.rect);
}

CGtkWindow::~CGtkWindow()
{
    ReleaseCapture();
    g_signal_handlers_disconnect_by_data(m_window, this);
    gtk_widget_destroy(m_window);
    g_object_unref(m_window);
    if (m_layered)
        cairo_surface_destroy(m_layered);
}

void CGtkWindow::ChooseVisual()
{
    GdkScreen* screen = gtk_widget_get_screen(m_window);
    GdkVisual* visual = gdk_screen_get_rgba_visual(screen);
    if (visual != nullptr)
        gtk_widget_set_visual(m_window, visual);
}

void CGtkWindow::OnScreenChanged(GtkWidget*, GdkScreen*, gpointer self)
{
    static_cast<CGtkWindow*>(self)->ChooseVisual();
}

gboolean CGtkWindow::OnPointerTaken(GtkWidget* widget, GdkEvent* event, gpointer)
{
    // Events of child widgets (web views) go on as before.
    return event->any.window == gtk_widget_get_window(widget) ? TRUE : FALSE;
}

void CGtkWindow::OnCompositedChanged(GtkWidget*, gpointer self)
{
    auto* me = static_cast<CGtkWindow*>(self);
    me->m_shapeWidth = -1;
    me->ApplyShape();
}

bool CGtkWindow::DispatchKey(UINT message, WPARAM wParam, LPARAM lParam, guint state)
{
    const HWND hwnd = m_wnd.GetSafeHwnd();
    if (hwnd == kNoWindow)
        return false;
    UINT modifiers = 0;
    if (state & GDK_SHIFT_MASK)
        modifiers |= MOD_SHIFT;
    if (state & GDK_CONTROL_MASK)
        modifiers |= MOD_CONTROL;
    if (state & GDK_MOD1_MASK)
        modifiers |= MOD_ALT;
    return Platform().DispatchInput({hwnd, message, wParam, lParam}, modifiers);
}

bool CGtkWindow::DispatchPointer(UINT message, WPARAM wParam, LPARAM lParam)
{
    const HWND hwnd = m_wnd.GetSafeHwnd();
    if (hwnd == kNoWindow)
        return false;
    return Platform().DispatchPointer({hwnd, message, wParam, lParam});
}

void CGtkWindow::Show(int showCommand)
{
    GtkWindow* w = GTK_WINDOW(m_window);
    switch (showCommand) {
    case SW_HIDE:
        gtk_widget_hide(m_window);
        return;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
        gtk_widget_show(m_window);
        gtk_window_iconify(w);
        return;
    case SW_MAXIMIZE:
        // The window covers the work area itself (the program sets the bounds next), so no
        // window manager's idea of maximised gets in the way of moving or restoring it.
        if (!gtk_widget_get_visible(m_window))
            gtk_window_move(w, m_bounds.left, m_bounds.top);
        gtk_widget_show(m_window);
        return;
    case SW_RESTORE:
        gtk_widget_show(m_window);
        if (m_iconic)
            gtk_window_deiconify(w);
        else if (m_zoomed)
            gtk_window_unmaximize(w);
        return;
    default:
        if (!gtk_widget_get_visible(m_window)) {
            // Window managers place new windows by their own rules; the program's position holds.
            gtk_window_move(w, m_bounds.left, m_bounds.top);
            gtk_widget_show(m_window);
        }
        return;
    }
}

INativeWindow::State CGtkWindow::GetState() const
{
    return {gtk_widget_get_visible(m_window) != FALSE, m_iconic, m_zoomed};
}

void CGtkWindow::SetBounds(const RECT& rect)
{
    m_requested = rect;
    m_bounds = rect;
    m_pendingConfigures = kStaleConfigures;
    GtkWindow* w = GTK_WINDOW(m_window);
    ApplyMinSize(rect);
    gtk_window_move(w, rect.left, rect.top);
    if (RectWidth(rect) > 0 && RectHeight(rect) > 0) {
        gtk_window_set_default_size(w, RectWidth(rect), RectHeight(rect));
        gtk_window_resize(w, RectWidth(rect), RectHeight(rect));
    }
}

void CGtkWindow::SetTitle(const std::string& title)
{
    gtk_window_set_title(GTK_WINDOW(m_window), title.c_str());
}

void CGtkWindow::SetIconPng(std::span<const unsigned char> png)
{
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
    if (loader == nullptr)
        return;
    if (gdk_pixbuf_loader_write(loader, png.data(), png.size(), nullptr) && gdk_pixbuf_loader_close(loader, nullptr)) {
        if (GdkPixbuf* icon = gdk_pixbuf_loader_get_pixbuf(loader))
            gtk_window_set_icon(GTK_WINDOW(m_window), icon);
    } else {
        gdk_pixbuf_loader_close(loader, nullptr);
    }
    g_object_unref(loader);
}

void CGtkWindow::UpdateLayered(cairo_surface_t* argb32)
{
    if (argb32 != m_layered) {
        cairo_surface_reference(argb32);
        if (m_layered)
            cairo_surface_destroy(m_layered);
        m_layered = argb32;
    }
    ApplyShape();
    gtk_widget_queue_draw(m_window);
}

void CGtkWindow::ApplyShape()
{
    if (m_layered == nullptr)
        return;
    const int w = cairo_image_surface_get_width(m_layered);
    const int h = cairo_image_surface_get_height(m_layered);
    // The skin's outline does not change with hover frames; the shape is made again only when
    // the picture's size or the screen's compositing changes.
    if (w == m_shapeWidth && h == m_shapeHeight)
        return;
    m_shapeWidth = w;
    m_shapeHeight = h;
    cairo_region_t* region = gdk_cairo_region_create_from_surface(m_layered);
    gtk_widget_input_shape_combine_region(m_window, region);
    // Without a compositor the transparent surroundings would show black: cut them away.
    if (!gdk_screen_is_composited(gtk_widget_get_screen(m_window)))
        gtk_widget_shape_combine_region(m_window, region);
    else
        gtk_widget_shape_combine_region(m_window, nullptr);
    cairo_region_destroy(region);
}

void CGtkWindow::Invalidate(const RECT* rect)
{
    if (rect == nullptr)
        gtk_widget_queue_draw(m_window);
    else
        gtk_widget_queue_draw_area(m_window, rect->left, rect->top, RectWidth(*rect), RectHeight(*rect));
}

void CGtkWindow::PointerNow(int& x, int& y, guint32& time) const
{
    time = GDK_CURRENT_TIME;
    GdkEvent* event = gtk_get_current_event();
    gdouble rx = 0;
    gdouble ry = 0;
    if (event != nullptr && gdk_event_get_root_coords(event, &rx, &ry)) {
        x = static_cast<int>(rx);
        y = static_cast<int>(ry);
        time = gdk_event_get_time(event);
        gdk_event_free(event);
        return;
    }
    if (event != nullptr)
        gdk_event_free(event);
    GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(m_window));
    gdk_device_get_position(gdk_seat_get_pointer(seat), nullptr, &x, &y);
}

// The window manager (or GDK, without one) keeps the window where it was until the pointer leaves
// the start point, then moves it by the pointer's travel from there. A drag that begins once the
// pressed pointer has moved therefore starts from the press, or the window would lag the pointer
// by the distance already travelled.
void CGtkWindow::DragStart(std::optional<POINT> from, int& x, int& y, guint32& time) const
{
    PointerNow(x, y, time);
    if (from) {
        x = from->x;
        y = from->y;
    }
}

void CGtkWindow::BeginDrag(int hitTest, std::optional<POINT> from)
{
    GdkWindowEdge edge = GDK_WINDOW_EDGE_WEST;
    switch (hitTest) {
    case HTCAPTION: break;
    case HTLEFT: edge = GDK_WINDOW_EDGE_WEST; break;
    case HTRIGHT: edge = GDK_WINDOW_EDGE_EAST; break;
    case HTTOP: edge = GDK_WINDOW_EDGE_NORTH; break;
    case HTTOPLEFT: edge = GDK_WINDOW_EDGE_NORTH_WEST; break;
    case HTTOPRIGHT: edge = GDK_WINDOW_EDGE_NORTH_EAST; break;
    case HTBOTTOM: edge = GDK_WINDOW_EDGE_SOUTH; break;
    case HTBOTTOMLEFT: edge = GDK_WINDOW_EDGE_SOUTH_WEST; break;
    case HTBOTTOMRIGHT: edge = GDK_WINDOW_EDGE_SOUTH_EAST; break;
    default: return;
    }
    int x = 0;
    int y = 0;
    guint32 time = GDK_CURRENT_TIME;
    DragStart(from, x, y, time);
    // With a window manager this is its move or resize; without one GDK follows the pointer itself.
    if (hitTest == HTCAPTION)
        gtk_window_begin_move_drag(GTK_WINDOW(m_window), 1, x, y, time);
    else
        gtk_window_begin_resize_drag(GTK_WINDOW(m_window), edge, 1, x, y, time);
}

void CGtkWindow::SetMinTrackSize(SIZE size)
{
    m_minTrack = size;
    ApplyMinSize(m_bounds);
}

void CGtkWindow::ApplyMinSize(const RECT& bounds)
{
    if (m_minTrack.cx <= 0 && m_minTrack.cy <= 0)
        return;
    // The limit is for the user's dragging only: a window the program made smaller (a small
    // screen) keeps its size and only cannot be dragged smaller still. Explicit hints also stop
    // GTK from taking the page's size as the window's minimum.
    GdkGeometry geometry{};
    geometry.min_width = std::max(1, std::min(m_minTrack.cx, RectWidth(bounds)));
    geometry.min_height = std::max(1, std::min(m_minTrack.cy, RectHeight(bounds)));
    // New hints make GTK configure the window again, which would cut short a resize under way.
    if (geometry.min_width == m_appliedMin.cx && geometry.min_height == m_appliedMin.cy)
        return;
    m_appliedMin = {geometry.min_width, geometry.min_height};
    gtk_window_set_geometry_hints(GTK_WINDOW(m_window), nullptr, &geometry, GDK_HINT_MIN_SIZE);
}

void CGtkWindow::SetOwner(INativeWindow* owner)
{
    auto* ownerWindow = dynamic_cast<CGtkWindow*>(owner);
    GtkWindow* w = GTK_WINDOW(m_window);
    gtk_window_set_transient_for(w, ownerWindow != nullptr ? GTK_WINDOW(ownerWindow->Widget()) : nullptr);
    // An unmapped window may still change its type; window managers read it at mapping.
    if (ownerWindow != nullptr && !gtk_widget_get_mapped(m_window) && gtk_window_get_window_type(w) == GTK_WINDOW_TOPLEVEL)
        gtk_window_set_type_hint(w, GDK_WINDOW_TYPE_HINT_UTILITY);
}

void CGtkWindow::SetCursor(Cursor cursor)
{
    GdkWindow* gdkWindow = gtk_widget_get_window(m_window);
    if (gdkWindow == nullptr)
        return;
    const char* name = "default";
    switch (cursor) {
    case Cursor::Hand: name = "pointer"; break;
    case Cursor::SizeNS: name = "ns-resize"; break;
    case Cursor::SizeWE: name = "ew-resize"; break;
    case Cursor::SizeNWSE: name = "nwse-resize"; break;
    case Cursor::SizeNESW: name = "nesw-resize"; break;
    case Cursor::Arrow: break;
    }
    GdkCursor* c = gdk_cursor_new_from_name(gtk_widget_get_display(m_window), name);
    gdk_window_set_cursor(gdkWindow, c);
    if (c)
        g_object_unref(c);
}

void CGtkWindow::Activate()
{
    gtk_window_present(GTK_WINDOW(m_window));
}

gboolean CGtkWindow::OnDraw(GtkWidget*, cairo_t* cr, gpointer self)
{
    auto* me = static_cast<CGtkWindow*>(self);
    if (!me->m_drawn) {
        me->m_drawn = true;
        const char* title = gtk_window_get_title(GTK_WINDOW(me->m_window));
        TraceStartup(std::string("drawn:") + (title != nullptr ? title : ""));
    }
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    if (me->m_layered != nullptr) {
        cairo_set_source_surface(cr, me->m_layered, 0, 0);
        cairo_paint(cr);
    } else {
        cairo_set_source_rgba(cr, 0, 0, 0, 1);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        if (me->m_wnd.IsWindow())
            me->m_wnd.SendMsg(WM_PAINT, reinterpret_cast<WPARAM>(cr), 0);
    }
    cairo_restore(cr);
    return FALSE;  // children draw over the skin
}

gboolean CGtkWindow::OnMotion(GtkWidget*, GdkEventMotion* event, gpointer self)
{
    auto* me = static_cast<CGtkWindow*>(self);
    me->DispatchPointer(WM_MOUSEMOVE, MouseFlags(event->state), MakeLParam(static_cast<int>(event->x), static_cast<int>(event->y)));
    return FALSE;
}

// A press on the window's own surface keeps the pointer's moves and release coming to the window
// until the button goes up, even over a child (a web view) that would take them otherwise: a
// border or title-bar drag starts only once the pressed pointer has moved, often inwards over
// the page.
void CGtkWindow::CapturePointer(GdkEvent* press)
{
    GdkWindow* own = gtk_widget_get_window(m_window);
    GdkSeat* seat = gdk_event_get_seat(press);
    if (own == nullptr || seat == nullptr)
        return;
    m_captured = gdk_seat_grab(seat, own, GDK_SEAT_CAPABILITY_ALL_POINTING, FALSE, nullptr, press, nullptr, nullptr) ==
                 GDK_GRAB_SUCCESS;
}

void CGtkWindow::ReleaseCapture()
{
    if (!m_captured)
        return;
    m_captured = false;
    gdk_seat_ungrab(gdk_display_get_default_seat(gtk_widget_get_display(m_window)));
}

gboolean CGtkWindow::OnGrabBroken(GtkWidget*, GdkEvent*, gpointer self)
{
    // Taken by another grab (a drag the window manager runs, a menu) or ended by the window
    // going away: nothing of ours to release any more.
    static_cast<CGtkWindow*>(self)->m_captured = false;
    return FALSE;
}

gboolean CGtkWindow::OnButton(GtkWidget* widget, GdkEventButton* event, gpointer self)
{
    auto* me = static_cast<CGtkWindow*>(self);
    if (event->button == 1 && event->window == gtk_widget_get_window(widget)) {
        if (event->type == GDK_BUTTON_PRESS)
            me->CapturePointer(reinterpret_cast<GdkEvent*>(event));
        else if (event->type == GDK_BUTTON_RELEASE)
            me->ReleaseCapture();  // before the program acts: a click may open a modal box
    }
    const LPARAM lp = MakeLParam(static_cast<int>(event->x), static_cast<int>(event->y));
    UINT message = 0;
    if (event->type == GDK_BUTTON_PRESS)
        message = event->button == 1 ? WM_LBUTTONDOWN : (event->button == 3 ? WM_RBUTTONDOWN : 0);
    else if (event->type == GDK_2BUTTON_PRESS && event->button == 1)
        message = WM_LBUTTONDBLCLK;
    else if (event->type == GDK_BUTTON_RELEASE)
        message = event->button == 1 ? WM_LBUTTONUP : (event->button == 3 ? WM_RBUTTONUP : 0);
    if (message != 0)
        me->DispatchPointer(message, MouseFlags(event->state), lp);
    return FALSE;
}

gboolean CGtkWindow::OnLeave(GtkWidget*, GdkEventCrossing* event, gpointer self)
{
    auto* me = static_cast<CGtkWindow*>(self);
    // Grabs (a press held, a menu) move the crossing without the pointer leaving.
    if (event->mode == GDK_CROSSING_NORMAL && me->m_wnd.IsWindow())
        me->m_wnd.OnNativeMouseLeave();
    return FALSE;
}

gboolean CGtkWindow::OnKey(GtkWidget*, GdkEventKey* event, gpointer self)
{
    auto* me = static_cast<CGtkWindow*>(self);
    UINT vk = VirtualKeyFromKeyval(event->keyval);
    if (vk == 0) {
        // Shift turns some keys into symbols of their own ("!" for 1): take the key's plain symbol.
        guint plain = 0;
        if (gdk_keymap_translate_keyboard_state(gdk_keymap_get_for_display(gtk_widget_get_display(me->m_window)),
                                                event->hardware_keycode, static_cast<GdkModifierType>(0),
                                                event->group, &plain, nullptr, nullptr, nullptr))
            vk = VirtualKeyFromKeyval(plain);
    }
    if (vk == 0)
        return FALSE;
    const bool alt = (event->state & GDK_MOD1_MASK) != 0;
    const LPARAM lp = static_cast<LPARAM>(event->hardware_keycode) << 16;
    // True: a window reserved the key; otherwise the focused widget (a page) gets it.
    return me->DispatchKey(alt ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, lp, event->state) ? TRUE : FALSE;
}

gboolean CGtkWindow::OnDelete(GtkWidget*, GdkEvent*, gpointer self)
{
    auto* me = static_cast<CGtkWindow*>(self);
    // The program decides what a close request does; the window stays until it does.
    const HWND hwnd = me->m_wnd.GetSafeHwnd();
    if (hwnd != kNoWindow)
        Platform().DispatchCloseRequest(hwnd);
    return TRUE;
}

gboolean CGtkWindow::OnConfigure(GtkWidget* widget, GdkEventConfigure* event, gpointer self)
{
    auto* me = static_cast<CGtkWindow*>(self);
    int x = event->x;
    int y = event->y;
    gtk_window_get_position(GTK_WINDOW(widget), &x, &y);
    const RECT now{x, y, x + event->width, y + event->height};
    const bool same = now.left == me->m_requested.left && now.top == me->m_requested.top &&
                      RectWidth(now) == RectWidth(me->m_requested) && RectHeight(now) == RectHeight(me->m_requested);
    if (me->m_pendingConfigures > 0) {
        // Configure events for positions the program set itself, possibly stale ones, are not
        // moves by the user.
        --me->m_pendingConfigures;
        if (same) {
            me->m_pendingConfigures = 0;
            // Children were placed when the size was asked for, but a child cannot be larger
            // than its window is yet: now that the window has the size, they are placed again.
            if (me->m_wnd.IsWindow() && (event->width != me->m_configured.cx || event->height != me->m_configured.cy)) {
                me->m_configured = {event->width, event->height};
                me->m_wnd.SendMsg(WM_SIZE, me->m_wnd.IsZoomed() ? SIZE_MAXIMIZED : SIZE_RESTORED,
                                      MakeLParam(event->width, event->height));
            }
        }
        return FALSE;
    }
    me->m_configured = {event->width, event->height};
    me->m_bounds = now;
    me->m_requested = now;
    me->ApplyMinSize(now);
    if (me->m_wnd.IsWindow())
        me->m_wnd.OnNativeBoundsChanged(now);
    return FALSE;
}

gboolean CGtkWindow::OnWindowState(GtkWidget*, GdkEventWindowState* event, gpointer self)
{
    auto* me = static_cast<CGtkWindow*>(self);
    me->m_iconic = (event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0;
    me->m_zoomed = (event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
    if (event->changed_mask & (GDK_WINDOW_STATE_ICONIFIED | GDK_WINDOW_STATE_MAXIMIZED)) {
        if (me->m_wnd.IsWindow())
            me->m_wnd.OnNativeStateChanged();
    }
    return FALSE;
}

}  // namespace velmoor

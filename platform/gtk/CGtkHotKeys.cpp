/*
 * Turns hot keys, given as Windows modifier flags and virtual keys, into passive X key grabs on
 * the root window, and turns matching key presses back into calls to the stored callback. Grab
 * maps the key to an X keycode and grabs it under each lock-key variant. It then records an entry
 * and, after the first success, installs a GDK filter on the root window. Filter checks each X key
 * press against the entries. Release and the destructor ungrab them. Only a GDK display on X11
 * works; on any other display Grab fails.
 */
#include "platform/gtk/CGtkHotKeys.h"

#include <algorithm>

#include <X11/Xlib.h>
#include <gdk/gdkx.h>

#include "platform/CPlatform.h"
#include "platform/gtk/GtkKeyMap.h"

namespace velmoor {

namespace {

// The lock modifiers a grab has to be made with too; Mod2 is Num Lock on every common layout.
constexpr unsigned int kLockVariants[] = {0, LockMask, Mod2Mask, LockMask | Mod2Mask};

// Null when GDK has no default display or that display is not X11, so every grab and ungrab then
// does nothing.
Display* XDisplay()
{
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr || !GDK_IS_X11_DISPLAY(display))
        return nullptr;
    return GDK_DISPLAY_XDISPLAY(display);
}

// Only Shift, Control and Alt are mapped; other bits are dropped. For example, MOD_CONTROL |
// MOD_ALT (3) gives ControlMask | Mod1Mask.
unsigned int XModifiers(UINT modifiers)
{
    unsigned int m = 0;
    if (modifiers & MOD_SHIFT)
        m |= ShiftMask;
    if (modifiers & MOD_CONTROL)
        m |= ControlMask;
    if (modifiers & MOD_ALT)
        m |= Mod1Mask;
    return m;
}

}  // namespace

CGtkHotKeys::CGtkHotKeys(std::function<void(UINT modifiers, UINT vk)> pressed) : m_pressed(std::move(pressed)) {}

CGtkHotKeys::~CGtkHotKeys()
{
    for (const Entry& e : m_entries)
        GrabX(e.keycode, e.xmods, false);
    if (m_filterInstalled) {
        if (GdkScreen* screen = gdk_screen_get_default())
            gdk_window_remove_filter(gdk_screen_get_root_window(screen), Filter, this);
    }
}

// Grabs or ungrabs under all four lock variants. XSync makes any X error arrive before the trap is
// popped. Some variants of a failed grab may have succeeded, so all four are ungrabbed, and the
// key is never left half grabbed. Returns whether no error came.
bool CGtkHotKeys::GrabX(unsigned int keycode, unsigned int xmods, bool grab)
{
    Display* display = XDisplay();
    if (display == nullptr)
        return false;
    GdkDisplay* gdkDisplay = gdk_display_get_default();
    const Window root = DefaultRootWindow(display);
    // A key another client holds answers the grab with an error; trap it to report failure.
    gdk_x11_display_error_trap_push(gdkDisplay);
    for (unsigned int lock : kLockVariants) {
        if (grab)
            XGrabKey(display, static_cast<int>(keycode), xmods | lock, root, False, GrabModeAsync, GrabModeAsync);
        else
            XUngrabKey(display, static_cast<int>(keycode), xmods | lock, root);
    }
    XSync(display, False);
    const int error = gdk_x11_display_error_trap_pop(gdkDisplay);
    if (error != 0 && grab) {
        gdk_x11_display_error_trap_push(gdkDisplay);
        for (unsigned int lock : kLockVariants)
            XUngrabKey(display, static_cast<int>(keycode), xmods | lock, root);
        XSync(display, False);
        gdk_x11_display_error_trap_pop_ignored(gdkDisplay);
    }
    return error == 0;
}

bool CGtkHotKeys::Grab(UINT modifiers, UINT vk)
{
    Display* display = XDisplay();
    if (display == nullptr)
        return false;
    // A combination already held is refused, not grabbed twice, so each combination has at most
    // one entry for Release to find.
    const bool taken = std::any_of(m_entries.begin(), m_entries.end(),
                                   [&](const Entry& e) { return e.modifiers == modifiers && e.vk == vk; });
    if (taken)
        return false;
    const unsigned int keyval = KeyvalFromVirtualKey(vk);
    if (keyval == 0)
        return false;
    const unsigned int keycode = XKeysymToKeycode(display, keyval);
    if (keycode == 0)
        return false;
    const unsigned int xmods = XModifiers(modifiers);
    if (!GrabX(keycode, xmods, true))
        return false;
    // Installed once, after the first successful grab. It stays until destruction even when every
    // entry is released.
    if (!m_filterInstalled) {
        GdkWindow* root = gdk_screen_get_root_window(gdk_screen_get_default());
        // Adds key presses to the root window's event mask so that GDK hands the grabbed presses
        // to the filter.
        gdk_window_set_events(root, static_cast<GdkEventMask>(gdk_window_get_events(root) | GDK_KEY_PRESS_MASK));
        gdk_window_add_filter(root, Filter, this);
        m_filterInstalled = true;
    }
    m_entries.push_back({modifiers, vk, keycode, xmods});
    return true;
}

bool CGtkHotKeys::Release(UINT modifiers, UINT vk)
{
    const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                 [&](const Entry& e) { return e.modifiers == modifiers && e.vk == vk; });
    if (it == m_entries.end())
        return false;
    GrabX(it->keycode, it->xmods, false);
    m_entries.erase(it);
    return true;
}

GdkFilterReturn CGtkHotKeys::Filter(GdkXEvent* xevent, GdkEvent*, gpointer self)
{
    auto* me = static_cast<CGtkHotKeys*>(self);
    const XEvent* e = static_cast<const XEvent*>(xevent);
    if (e->type != KeyPress)
        return GDK_FILTER_CONTINUE;
    // Lock bits are masked out, so a press made with Caps or Num Lock on still matches. A matched
    // press is consumed; any other goes on through GDK.
    const unsigned int state = e->xkey.state & (ShiftMask | ControlMask | Mod1Mask);
    for (const Entry& entry : me->m_entries) {
        if (entry.keycode == e->xkey.keycode && entry.xmods == state) {
            me->m_pressed(entry.modifiers, entry.vk);
            return GDK_FILTER_REMOVE;
        }
    }
    return GDK_FILTER_CONTINUE;
}

}  // namespace velmoor

#pragma once
#include <functional>
#include <vector>

#include <gdk/gdk.h>

#include "platform/WinTypes.h"

namespace velmoor {

// System-wide hot keys on X11: a passive grab of the key on the root window (with the Caps and
// Num Lock variants, so the lock keys do not disable it); a press of a grabbed combination is
// reported to `pressed`.
class CGtkHotKeys {
public:
    explicit CGtkHotKeys(std::function<void(UINT modifiers, UINT vk)> pressed);
    ~CGtkHotKeys();
    CGtkHotKeys(const CGtkHotKeys&) = delete;
    CGtkHotKeys& operator=(const CGtkHotKeys&) = delete;

    bool Grab(UINT modifiers, UINT vk);
    bool Release(UINT modifiers, UINT vk);

private:
    struct Entry {
        UINT modifiers;
        UINT vk;
        unsigned int keycode;
        unsigned int xmods;
    };
    static GdkFilterReturn Filter(GdkXEvent* xevent, GdkEvent*, gpointer self);
    bool GrabX(unsigned int keycode, unsigned int xmods, bool grab);

    std::function<void(UINT, UINT)> m_pressed;
    std::vector<Entry> m_entries;
    bool m_filterInstalled = false;
};

}  // namespace velmoor

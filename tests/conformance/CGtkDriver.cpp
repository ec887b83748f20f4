/*
 * Plays the user's part on the GTK backend for the conformance suite, against the real main loop
 * and widgets. Install needs a non-empty DISPLAY and a platform that opens it before making it the
 * process's. RunUntil turns the default main context, with a timeout source waking it so the
 * condition and deadline get checked. A tray command is looked up in the icon's menu, and the
 * matching label is found among live toplevel menus and activated.
 */
#include "CGtkDriver.h"

#include <chrono>
#include <cstdlib>

#include <gtk/gtk.h>

#include "platform/gtk/CGtkPlatform.h"

namespace velmoor::test {

namespace {

// How often a waiting loop wakes to look at the condition again.
constexpr guint kPollMs = 10;
// Real time after which a condition that never came counts as failed (a web process's start
// included).
constexpr std::chrono::seconds kPatience{30};

// Returning continue keeps the timeout firing; the callback exists only to wake a blocked
// iteration.
gboolean KeepPolling(gpointer)
{
    return G_SOURCE_CONTINUE;
}

// A repeating wake-up of the main loop for as long as it is held.
class PollSource {
public:
    PollSource() : m_id(g_timeout_add(kPollMs, KeepPolling, nullptr)) {}
    // Removing the source on destruction stops the wake-ups once RunUntil returns.
    ~PollSource() { g_source_remove(m_id); }
    PollSource(const PollSource&) = delete;
    PollSource& operator=(const PollSource&) = delete;

private:
    guint m_id;
};

// The menu item labelled `label` in a tray menu that is alive now, or null.
GtkMenuItem* FindMenuItem(const std::string& label)
{
    GtkMenuItem* found = nullptr;
    GList* toplevels = gtk_window_list_toplevels();
    // Both loops stop at the first match, so the first menu item found with that label wins.
    for (GList* top = toplevels; top != nullptr && found == nullptr; top = top->next) {
        GtkWidget* child = gtk_bin_get_child(GTK_BIN(top->data));
        if (child == nullptr || !GTK_IS_MENU(child))
            continue;
        GList* items = gtk_container_get_children(GTK_CONTAINER(child));
        for (GList* item = items; item != nullptr && found == nullptr; item = item->next) {
            // Children that are not menu items, and items without a label, give null and are
            // skipped.
            const gchar* text = GTK_IS_MENU_ITEM(item->data) ? gtk_menu_item_get_label(GTK_MENU_ITEM(item->data)) : nullptr;
            if (text != nullptr && label == text)
                found = GTK_MENU_ITEM(item->data);
        }
        // Only the list nodes are freed; the widgets stay owned by GTK.
        g_list_free(items);
    }
    g_list_free(toplevels);
    return found;
}

}  // namespace

std::unique_ptr<IBackendDriver> MakeGtkDriver()
{
    return std::make_unique<CGtkDriver>();
}

bool CGtkDriver::Install(std::string& whyNot)
{
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        whyNot = "no X display: the GTK backend's cases run under the suite's own Xvfb (ctest desktop_conformance_gtk)";
        return false;
    }
    auto platform = CGtkPlatform::Create();
    if (!platform) {
        whyNot = std::string("cannot open the X display ") + display;
        return false;
    }
    CPlatform::Install(std::move(platform));
    return true;
}

bool CGtkDriver::RunUntil(const std::function<bool()>& done)
{
    // Without this source, a blocking iteration could wait indefinitely for an unrelated event,
    // leaving done() and the deadline unchecked; the source wakes it every 10 ms.
    const PollSource poll;
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    // A condition that already holds returns true without turning the loop at all.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        g_main_context_iteration(nullptr, TRUE);
    }
    return true;
}

bool CGtkDriver::PressHotKey(UINT, UINT, std::string& whyNot)
{
    whyNot = "a global key press comes from the X server's keyboard, and under the suite's Xvfb no user types; "
             "the desktop tests press hot keys with xdotool";
    return false;
}

bool CGtkDriver::ChooseTrayCommand(const CTrayIcon& icon, UINT command, std::string& whyNot)
{
    // The first entry with this command decides; a later duplicate is never tried.
    for (const TrayMenuItem& entry : icon.Params().menu) {
        if (entry.command != command)
            continue;
        GtkMenuItem* item = FindMenuItem(entry.text);
        if (item == nullptr) {
            whyNot = "no menu item \"" + entry.text + "\" among the toolkit's windows";
            return false;
        }
        gtk_menu_item_activate(item);
        return true;
    }
    whyNot = "the icon's menu has no such command";
    return false;
}

}  // namespace velmoor::test

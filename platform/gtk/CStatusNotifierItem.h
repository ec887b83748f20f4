#pragma once
#include <functional>
#include <string>

#include <gio/gio.h>

#include "platform/CTrayIcon.h"

typedef struct _DbusmenuServer DbusmenuServer;
typedef struct _DbusmenuMenuitem DbusmenuMenuitem;

namespace velmoor {

// The tray icon of today's desktops: an org.kde.StatusNotifierItem on the session bus with its
// menu exported as com.canonical.dbusmenu. The item lives on the bus from construction; Register
// offers it to the StatusNotifierWatcher, which makes the desktop's tray show it.
class CStatusNotifierItem {
public:
    struct Events {
        std::function<void()> activate;     // the host's primary activation (a click on the icon)
        std::function<void()> contextMenu;  // a host that draws no menu of its own asks for ours
        std::function<void(UINT)> command;  // a menu item was clicked
        std::function<void()> refused;      // the watcher did not take the item
    };

    CStatusNotifierItem(GDBusConnection* bus, const TrayIconParams& params, Events events);
    ~CStatusNotifierItem();
    CStatusNotifierItem(const CStatusNotifierItem&) = delete;
    CStatusNotifierItem& operator=(const CStatusNotifierItem&) = delete;

    // Offers the item to the watcher (again after a watcher restart), once the bus name is ours.
    void Register();

private:
    static void OnMethodCall(GDBusConnection*, const gchar* sender, const gchar* path, const gchar* iface,
                             const gchar* method, GVariant* args, GDBusMethodInvocation* call, gpointer self);
    static GVariant* OnGetProperty(GDBusConnection*, const gchar* sender, const gchar* path, const gchar* iface,
                                   const gchar* property, GError** error, gpointer self);
    static void OnNameAcquired(GDBusConnection*, const gchar* name, gpointer self);
    static void OnNameLost(GDBusConnection*, const gchar* name, gpointer self);
    static void OnRegistered(GObject* source, GAsyncResult* result, gpointer self);
    static void OnItemActivated(DbusmenuMenuitem* item, guint timestamp, gpointer self);
    void SendRegistration();
    void BuildMenu();

    GDBusConnection* m_bus;
    TrayIconParams m_params;
    Events m_events;
    std::string m_busName;
    guint m_objectId = 0;
    guint m_nameOwnerId = 0;
    bool m_nameSettled = false;  // the bus answered the name request, either way
    bool m_registerWanted = false;
    GCancellable* m_cancel = nullptr;
    GVariant* m_pixmaps = nullptr;  // a(iiay): the icon at the sizes trays draw
    DbusmenuServer* m_menuServer = nullptr;
    DbusmenuMenuitem* m_menuRoot = nullptr;
};

}  // namespace velmoor

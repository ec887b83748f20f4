#pragma once
#include <memory>

#include <gtk/gtk.h>

#include "platform/CTrayIcon.h"
#include "platform/gtk/CStatusNotifierItem.h"

namespace velmoor {

// The tray icon on whatever tray the desktop has: a StatusNotifierItem while a
// StatusNotifierWatcher is on the session bus, else an icon in the X11 system tray (XEmbed),
// switching as the watcher comes and goes.
class CGtkTrayIcon : public CTrayIcon {
public:
    explicit CGtkTrayIcon(const TrayIconParams& params);
    ~CGtkTrayIcon() override;

    void PopupMenu() override;

private:
    static void OnWatcherAppeared(GDBusConnection*, const gchar*, const gchar*, gpointer self);
    static void OnWatcherVanished(GDBusConnection*, const gchar*, gpointer self);
    static gboolean OnButtonPress(GtkStatusIcon*, GdkEventButton* event, gpointer self);
    static void OnKeyboardActivate(GtkStatusIcon*, gpointer self);
    static void OnKeyboardMenu(GtkStatusIcon*, guint button, guint time, gpointer self);
    static void OnMenuItem(GtkMenuItem* item, gpointer self);
    void CreateStatusNotifierItem(GDBusConnection* bus);
    void ShowXEmbedIcon(bool show);
    void BuildMenu();

    GtkStatusIcon* m_statusIcon = nullptr;
    GtkWidget* m_menu = nullptr;
    std::unique_ptr<CStatusNotifierItem> m_item;
    guint m_watchId = 0;
    bool m_onXEmbed = false;   // the menu opens beside the system-tray icon
    guint m_menuButton = 0;    // the press that asked for the menu
    guint32 m_menuTime = GDK_CURRENT_TIME;
};

}  // namespace velmoor

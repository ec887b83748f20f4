/*
 * Shows a tray icon by two routes: a StatusNotifierItem on the session bus while a watcher owns
 * its well-known name, and a GtkStatusIcon on the X system tray otherwise. The constructor builds
 * the menu and a hidden status icon, then watches the watcher's name. When the watcher appears,
 * the status icon is hidden and the item registers. When it vanishes or refuses the item, the
 * status icon is shown. Clicks from either route are reported as Windows mouse messages. A menu
 * request records its route, button and time, which PopupMenu later uses.
 */
#include "platform/gtk/CGtkTrayIcon.h"

#include "platform/gtk/PngPixbuf.h"

namespace velmoor {

namespace {

constexpr const char* kWatcherName = "org.kde.StatusNotifierWatcher";
// Object-data key under which each menu item keeps its command number for OnMenuItem.
constexpr const char* kCommandKey = "velmoor-command";
constexpr guint kLeftButton = 1;
constexpr guint kRightButton = 3;

}  // namespace

// The X11 system-tray icon is GtkStatusIcon, which GTK 3 keeps for exactly this protocol.
G_GNUC_BEGIN_IGNORE_DEPRECATIONS

CGtkTrayIcon::CGtkTrayIcon(const TrayIconParams& params) : CTrayIcon(params)
{
    BuildMenu();
    GdkPixbuf* pixbuf = PixbufFromPng(params.iconPng);
    // Falls back to the named icon when the PNG gives no pixbuf.
    m_statusIcon = pixbuf ? gtk_status_icon_new_from_pixbuf(pixbuf) : gtk_status_icon_new_from_icon_name(params.iconName.c_str());
    if (pixbuf)
        g_object_unref(pixbuf);
    gtk_status_icon_set_tooltip_text(m_statusIcon, params.tip.c_str());
    if (!params.iconName.empty())
        gtk_status_icon_set_name(m_statusIcon, params.iconName.c_str());
    g_signal_connect(m_statusIcon, "button-press-event", G_CALLBACK(OnButtonPress), this);
    g_signal_connect(m_statusIcon, "activate", G_CALLBACK(OnKeyboardActivate), this);
    g_signal_connect(m_statusIcon, "popup-menu", G_CALLBACK(OnKeyboardMenu), this);
    // Until the session bus says whether a watcher is there, nothing shows; without a bus the
    // system tray is the only way.
    gtk_status_icon_set_visible(m_statusIcon, FALSE);
    // Without a session bus the system-tray icon shows at once, and neither the item nor the watch
    // is made.
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (bus == nullptr) {
        ShowXEmbedIcon(true);
        return;
    }
    CreateStatusNotifierItem(bus);
    m_watchId = g_bus_watch_name_on_connection(bus, kWatcherName, G_BUS_NAME_WATCHER_FLAGS_NONE, OnWatcherAppeared,
                                               OnWatcherVanished, this, nullptr);
    // The name watch holds its own reference to the connection, so this one can be dropped.
    g_object_unref(bus);
}

CGtkTrayIcon::~CGtkTrayIcon()
{
    if (m_watchId != 0)
        g_bus_unwatch_name(m_watchId);
    m_item.reset();
    // Handlers go before the last reference to the status icon, so no signal reaches an object
    // being destroyed.
    g_signal_handlers_disconnect_by_data(m_statusIcon, this);
    gtk_status_icon_set_visible(m_statusIcon, FALSE);
    g_object_unref(m_statusIcon);
    gtk_widget_destroy(m_menu);
    // Drops the reference that g_object_ref_sink took in BuildMenu.
    g_object_unref(m_menu);
}

void CGtkTrayIcon::CreateStatusNotifierItem(GDBusConnection* bus)
{
    CStatusNotifierItem::Events events;
    events.activate = [this] {
        // The host's single click is the gesture that restores, as a double-click does on the
        // system tray.
        ReportMouse(WM_LBUTTONDBLCLK);
    };
    // A bus request clears m_onXEmbed and has no button, so PopupMenu places the menu at the
    // pointer. With no current event the time is 0, GDK's current time.
    events.contextMenu = [this] {
        m_onXEmbed = false;
        m_menuButton = 0;
        m_menuTime = gtk_get_current_event_time();
        ReportMouse(WM_RBUTTONDOWN);
    };
    events.command = [this](UINT command) { ReportCommand(command); };
    events.refused = [this] { ShowXEmbedIcon(true); };
    m_item = std::make_unique<CStatusNotifierItem>(bus, Params(), std::move(events));
}

void CGtkTrayIcon::OnWatcherAppeared(GDBusConnection*, const gchar*, const gchar*, gpointer self)
{
    auto* me = static_cast<CGtkTrayIcon*>(self);
    // The bus tray takes over, so the system-tray icon is hidden before the item registers.
    me->ShowXEmbedIcon(false);
    if (me->m_item)
        me->m_item->Register();
}

void CGtkTrayIcon::OnWatcherVanished(GDBusConnection*, const gchar*, gpointer self)
{
    static_cast<CGtkTrayIcon*>(self)->ShowXEmbedIcon(true);
}

void CGtkTrayIcon::ShowXEmbedIcon(bool show)
{
    gtk_status_icon_set_visible(m_statusIcon, show ? TRUE : FALSE);
}

void CGtkTrayIcon::BuildMenu()
{
    m_menu = gtk_menu_new();
    // Sinks the floating reference, so the parentless menu stays owned here until the destructor.
    g_object_ref_sink(m_menu);
    for (const TrayMenuItem& entry : Params().menu) {
        GtkWidget* item = gtk_menu_item_new_with_label(entry.text.c_str());
        g_object_set_data(G_OBJECT(item), kCommandKey, GUINT_TO_POINTER(entry.command));
        g_signal_connect(item, "activate", G_CALLBACK(OnMenuItem), this);
        gtk_menu_shell_append(GTK_MENU_SHELL(m_menu), item);
    }
    gtk_widget_show_all(m_menu);
}

void CGtkTrayIcon::OnMenuItem(GtkMenuItem* item, gpointer self)
{
    static_cast<CGtkTrayIcon*>(self)->ReportCommand(GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(item), kCommandKey)));
}

gboolean CGtkTrayIcon::OnButtonPress(GtkStatusIcon*, GdkEventButton* event, gpointer self)
{
    auto* me = static_cast<CGtkTrayIcon*>(self);
    // GDK sends two single presses before the double press, so a double click reports
    // WM_LBUTTONDOWN twice and then WM_LBUTTONDBLCLK.
    if (event->button == kLeftButton && event->type == GDK_2BUTTON_PRESS) {
        me->ReportMouse(WM_LBUTTONDBLCLK);
    } else if (event->button == kLeftButton && event->type == GDK_BUTTON_PRESS) {
        me->ReportMouse(WM_LBUTTONDOWN);
    } else if (event->button == kRightButton && event->type == GDK_BUTTON_PRESS) {
        me->m_onXEmbed = true;
        me->m_menuButton = event->button;
        me->m_menuTime = event->time;
        me->ReportMouse(WM_RBUTTONDOWN);
    }
    // Every press is marked handled, including buttons that report nothing.
    return TRUE;
}

void CGtkTrayIcon::OnKeyboardActivate(GtkStatusIcon*, gpointer self)
{
    static_cast<CGtkTrayIcon*>(self)->ReportMouse(WM_LBUTTONDBLCLK);
}

void CGtkTrayIcon::OnKeyboardMenu(GtkStatusIcon*, guint button, guint time, gpointer self)
{
    auto* me = static_cast<CGtkTrayIcon*>(self);
    // The keyboard's menu request is marked as coming from the system tray and keeps the button
    // and time that GtkStatusIcon gives.
    me->m_onXEmbed = true;
    me->m_menuButton = button;
    me->m_menuTime = time;
    me->ReportMouse(WM_RBUTTONDOWN);
}

void CGtkTrayIcon::PopupMenu()
{
    // Beside the system-tray icon when it asked; at the pointer when a D-Bus tray did.
    const bool besideIcon = m_onXEmbed && gtk_status_icon_is_embedded(m_statusIcon);
    // Uses the route, button and time of the last menu request. With no position function GTK
    // places the menu at the pointer, and the button and time tie the popup to the request.
    gtk_menu_popup(GTK_MENU(m_menu), nullptr, nullptr, besideIcon ? gtk_status_icon_position_menu : nullptr,
                   besideIcon ? m_statusIcon : nullptr, m_menuButton, m_menuTime);
}

G_GNUC_END_IGNORE_DEPRECATIONS

}  // namespace velmoor

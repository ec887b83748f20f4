/*
 * Publishes a tray icon on D-Bus as an org.kde.StatusNotifierItem object, with its context menu
 * exported through a dbusmenu server. The constructor registers the object at a fixed path, builds
 * the menu and asks for a per-process well-known name. Registration with the watcher needs both a
 * Register call and a settled name request (acquired or lost), and whichever of the two comes last
 * sends it. Properties are answered on demand from the stored params and the pixmaps made once at
 * construction, while method calls and menu activations go to the Events callbacks. A cancellable
 * shared by outgoing calls is cancelled in the destructor, so a late reply never reaches a
 * destroyed item.
 */
#include "platform/gtk/CStatusNotifierItem.h"

#include <unistd.h>

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtk/gtk.h>
#include <libdbusmenu-glib/menuitem.h>
#include <libdbusmenu-glib/server.h>

#include "platform/gtk/PngPixbuf.h"

namespace velmoor {

namespace {

constexpr const char* kItemPath = "/StatusNotifierItem";
constexpr const char* kMenuPath = "/MenuBar";
constexpr const char* kWatcherName = "org.kde.StatusNotifierWatcher";
constexpr const char* kWatcherPath = "/StatusNotifierWatcher";
constexpr const char* kCommandKey = "velmoor-command";
// Trays draw the icon at panel sizes; they pick the nearest of these.
constexpr int kPixmapSizes[] = {16, 22, 24, 32, 48, 64};

// Every property named here should be answered in OnGetProperty; a name it does not match gets an
// unknown-property error.
constexpr const char* kIntrospection = R"xml(<node>
  <interface name="org.kde.StatusNotifierItem">
    <property name="Category" type="s" access="read"/>
    <property name="Id" type="s" access="read"/>
    <property name="Title" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="WindowId" type="i" access="read"/>
    <property name="IconThemePath" type="s" access="read"/>
    <property name="IconName" type="s" access="read"/>
    <property name="IconPixmap" type="a(iiay)" access="read"/>
    <property name="OverlayIconName" type="s" access="read"/>
    <property name="OverlayIconPixmap" type="a(iiay)" access="read"/>
    <property name="AttentionIconName" type="s" access="read"/>
    <property name="AttentionIconPixmap" type="a(iiay)" access="read"/>
    <property name="AttentionMovieName" type="s" access="read"/>
    <property name="ToolTip" type="(sa(iiay)ss)" access="read"/>
    <property name="ItemIsMenu" type="b" access="read"/>
    <property name="Menu" type="o" access="read"/>
    <method name="ContextMenu"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="Activate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="SecondaryActivate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="Scroll"><arg name="delta" type="i" direction="in"/><arg name="orientation" type="s" direction="in"/></method>
    <signal name="NewTitle"/>
    <signal name="NewIcon"/>
    <signal name="NewAttentionIcon"/>
    <signal name="NewOverlayIcon"/>
    <signal name="NewToolTip"/>
    <signal name="NewStatus"><arg name="status" type="s"/></signal>
  </interface>
</node>)xml";

GDBusInterfaceInfo* ItemInterface()
{
    // Parsed once, on the first call, and kept for the life of the process; on a parse failure
    // this returns null and the constructor registers no object. The XML holds a single interface,
    // hence index 0.
    static GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
    return node ? node->interfaces[0] : nullptr;
}

// The PNG decoded; null when it is not one.
// One square picture as the item's pixmaps carry it: ARGB32 in network byte order.
GVariant* PixmapOf(GdkPixbuf* source, int size)
{
    // The picture is forced square, so a non-square PNG is stretched; a failed scale makes
    // PixmapsOf skip that size.
    GdkPixbuf* scaled = gdk_pixbuf_scale_simple(source, size, size, GDK_INTERP_BILINEAR);
    if (scaled == nullptr)
        return nullptr;
    // Guarantees four bytes per pixel so the x * 4 indexing below holds; both branches yield a new
    // reference, dropped at the first unref after the loop.
    GdkPixbuf* rgba = gdk_pixbuf_get_has_alpha(scaled) ? g_object_ref(scaled) : gdk_pixbuf_add_alpha(scaled, FALSE, 0, 0, 0);
    // The rowstride can exceed size * 4 because of row padding, so source rows are addressed by
    // stride while the output is packed.
    const int stride = gdk_pixbuf_get_rowstride(rgba);
    const guchar* pixels = gdk_pixbuf_read_pixels(rgba);
    std::vector<guchar> argb(static_cast<std::size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const guchar* p = pixels + y * stride + x * 4;
            guchar* q = argb.data() + (static_cast<std::size_t>(y) * size + x) * 4;
            // RGBA becomes ARGB: a pixel R=0x10, G=0x20, B=0x30, A=0xFF is written as FF 10 20 30.
            q[0] = p[3];
            q[1] = p[0];
            q[2] = p[1];
            q[3] = p[2];
        }
    }
    g_object_unref(rgba);
    g_object_unref(scaled);
    // The bytes are copied into the variant, which is needed because the vector dies on return;
    // the floating result is consumed by the @ay below.
    GVariant* bytes = g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, argb.data(), argb.size(), 1);
    // Floating; g_variant_builder_add_value in PixmapsOf sinks it.
    return g_variant_new("(ii@ay)", size, size, bytes);
}

GVariant* PixmapsOf(const std::vector<unsigned char>& png)
{
    GVariantBuilder builder;
    g_variant_builder_init(&builder, G_VARIANT_TYPE("a(iiay)"));
    // A PNG that cannot be decoded gives an empty array rather than null, so IconPixmap always has
    // a value to return.
    if (GdkPixbuf* source = PixbufFromPng(png)) {
        for (int size : kPixmapSizes) {
            if (GVariant* pixmap = PixmapOf(source, size))
                g_variant_builder_add_value(&builder, pixmap);
        }
        g_object_unref(source);
    }
    // Sinking turns the floating array into a held reference for m_pixmaps, released in the
    // destructor; OnGetProperty hands out extra references to it.
    return g_variant_ref_sink(g_variant_builder_end(&builder));
}

GVariant* NoPixmaps()
{
    // A fresh floating array on each call, since GDBus takes ownership of whatever a property
    // getter returns.
    return g_variant_new_array(G_VARIANT_TYPE("(iiay)"), nullptr, 0);
}

// Hosts prefer a theme name to pixmaps; naming an icon the theme lacks would show nothing.
std::string ThemeIconName(const std::string& name)
{
    if (name.empty())
        return {};
    GtkIconTheme* theme = gtk_icon_theme_get_default();
    // An empty name tells the host to fall back to IconPixmap.
    return theme && gtk_icon_theme_has_icon(theme, name.c_str()) ? name : std::string();
}

}  // namespace

CStatusNotifierItem::CStatusNotifierItem(GDBusConnection* bus, const TrayIconParams& params, Events events)
    : m_bus(G_DBUS_CONNECTION(g_object_ref(bus))), m_params(params), m_events(std::move(events)),
      m_cancel(g_cancellable_new()), m_pixmaps(PixmapsOf(params.iconPng))
{
    // No set-property handler, matching the read-only properties; the object's user data is this
    // item.
    static const GDBusInterfaceVTable vtable = {OnMethodCall, OnGetProperty, nullptr, {}};
    // When the interface info is null, m_objectId stays 0 and the destructor skips unregistering.
    if (GDBusInterfaceInfo* iface = ItemInterface())
        m_objectId = g_dbus_connection_register_object(m_bus, kItemPath, iface, &vtable, this, nullptr, nullptr);
    BuildMenu();
    // A well-known name of its own: the watcher drops the item when the name goes with it.
    m_busName = "org.kde.StatusNotifierItem-" + std::to_string(::getpid()) + "-" + std::to_string(params.id);
    // DO_NOT_QUEUE makes a name already taken end in OnNameLost at once instead of waiting in
    // line.
    m_nameOwnerId = g_bus_own_name_on_connection(m_bus, m_busName.c_str(), G_BUS_NAME_OWNER_FLAGS_DO_NOT_QUEUE,
                                                 OnNameAcquired, OnNameLost, this, nullptr);
}

CStatusNotifierItem::~CStatusNotifierItem()
{
    // Cancelling first makes a pending OnRegistered see G_IO_ERROR_CANCELLED and leave `self`
    // alone.
    g_cancellable_cancel(m_cancel);
    g_object_unref(m_cancel);
    if (m_nameOwnerId != 0)
        g_bus_unown_name(m_nameOwnerId);
    if (m_objectId != 0)
        g_dbus_connection_unregister_object(m_bus, m_objectId);
    if (m_menuRoot) {
        // Handlers are disconnected from each child so no activation reaches this item once it is
        // being torn down.
        GList* children = dbusmenu_menuitem_get_children(m_menuRoot);
        for (GList* c = children; c != nullptr; c = c->next)
            g_signal_handlers_disconnect_by_data(c->data, this);
    }
    if (m_menuServer)
        g_object_unref(m_menuServer);
    if (m_menuRoot)
        g_object_unref(m_menuRoot);
    g_variant_unref(m_pixmaps);
    g_object_unref(m_bus);
}

void CStatusNotifierItem::BuildMenu()
{
    m_menuRoot = dbusmenu_menuitem_new();
    for (const TrayMenuItem& entry : m_params.menu) {
        DbusmenuMenuitem* item = dbusmenu_menuitem_new();
        dbusmenu_menuitem_property_set(item, DBUSMENU_MENUITEM_PROP_LABEL, entry.text.c_str());
        // The command is kept on the item as a pointer-sized integer and read back in
        // OnItemActivated.
        g_object_set_data(G_OBJECT(item), kCommandKey, GUINT_TO_POINTER(entry.command));
        g_signal_connect(item, DBUSMENU_MENUITEM_SIGNAL_ITEM_ACTIVATED, G_CALLBACK(OnItemActivated), this);
        dbusmenu_menuitem_child_append(m_menuRoot, item);
        g_object_unref(item);  // the root holds it
    }
    // The same path that the Menu property reports, so hosts find the menu through it.
    m_menuServer = dbusmenu_server_new(kMenuPath);
    dbusmenu_server_set_root(m_menuServer, m_menuRoot);
}

void CStatusNotifierItem::Register()
{
    // Before the name settles this only records the wish; OnNameAcquired or OnNameLost then sends
    // it.
    m_registerWanted = true;
    if (m_nameSettled)
        SendRegistration();
}

void CStatusNotifierItem::SendRegistration()
{
    // The watcher uses its bus name as the interface name too; the argument is this item's name,
    // either the well-known one or the unique-name fallback set in OnNameLost.
    g_dbus_connection_call(m_bus, kWatcherName, kWatcherPath, kWatcherName, "RegisterStatusNotifierItem",
                           g_variant_new("(s)", m_busName.c_str()), nullptr, G_DBUS_CALL_FLAGS_NONE, -1, m_cancel,
                           OnRegistered, this);
}

void CStatusNotifierItem::OnRegistered(GObject* source, GAsyncResult* result, gpointer self)
{
    GError* error = nullptr;
    // The reply carries nothing needed and is only released.
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
    if (reply)
        g_variant_unref(reply);
    if (error == nullptr)
        return;
    // A cancelled call belongs to an item that is gone: `self` must not be touched.
    const bool cancelled = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
    g_error_free(error);
    if (cancelled)
        return;
    auto* me = static_cast<CStatusNotifierItem*>(self);
    // Any other failure, such as no watcher on the bus or a rejection, is reported through
    // refused.
    if (me->m_events.refused)
        me->m_events.refused();
}

void CStatusNotifierItem::OnNameAcquired(GDBusConnection*, const gchar*, gpointer self)
{
    auto* me = static_cast<CStatusNotifierItem*>(self);
    // The name callbacks can fire more than once, for instance a loss after an acquisition; only
    // the first settling sends the registration, so the watcher is asked once.
    const bool first = !me->m_nameSettled;
    me->m_nameSettled = true;
    if (first && me->m_registerWanted)
        me->SendRegistration();
}

void CStatusNotifierItem::OnNameLost(GDBusConnection* bus, const gchar*, gpointer self)
{
    // Without the name the item is still reachable by the connection's own name.
    auto* me = static_cast<CStatusNotifierItem*>(self);
    // Later registrations then send the unique name instead of the well-known one.
    if (const gchar* unique = g_dbus_connection_get_unique_name(bus))
        me->m_busName = unique;
    const bool first = !me->m_nameSettled;
    me->m_nameSettled = true;
    if (first && me->m_registerWanted)
        me->SendRegistration();
}

void CStatusNotifierItem::OnItemActivated(DbusmenuMenuitem* item, guint, gpointer self)
{
    auto* me = static_cast<CStatusNotifierItem*>(self);
    if (me->m_events.command)
        me->m_events.command(GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(item), kCommandKey)));
}

void CStatusNotifierItem::OnMethodCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                                       GVariant*, GDBusMethodInvocation* call, gpointer self)
{
    auto* me = static_cast<CStatusNotifierItem*>(self);
    const std::string name = method;
    // SecondaryActivate and Scroll are accepted but do nothing; every method gets an empty reply
    // so callers are not left waiting.
    if (name == "Activate" && me->m_events.activate)
        me->m_events.activate();
    else if (name == "ContextMenu" && me->m_events.contextMenu)
        me->m_events.contextMenu();
    g_dbus_method_invocation_return_value(call, nullptr);
}

GVariant* CStatusNotifierItem::OnGetProperty(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                             const gchar* property, GError** error, gpointer self)
{
    auto* me = static_cast<CStatusNotifierItem*>(self);
    const std::string name = property;
    const TrayIconParams& p = me->m_params;
    if (name == "Category")
        return g_variant_new_string("ApplicationStatus");
    if (name == "Id")
        return g_variant_new_string(p.iconName.empty() ? p.tip.c_str() : p.iconName.c_str());
    if (name == "Title")
        return g_variant_new_string(p.tip.c_str());
    if (name == "Status")
        return g_variant_new_string("Active");
    if (name == "WindowId")
        return g_variant_new_int32(0);
    if (name == "IconName")
        return g_variant_new_string(ThemeIconName(p.iconName).c_str());
    if (name == "IconPixmap")
        return g_variant_ref(me->m_pixmaps);
    if (name == "OverlayIconPixmap" || name == "AttentionIconPixmap")
        return NoPixmaps();
    if (name == "IconThemePath" || name == "OverlayIconName" || name == "AttentionIconName" || name == "AttentionMovieName")
        return g_variant_new_string("");
    if (name == "ToolTip")
        return g_variant_new("(s@a(iiay)ss)", "", NoPixmaps(), p.tip.c_str(), "");
    if (name == "ItemIsMenu")
        return g_variant_new_boolean(FALSE);
    if (name == "Menu")
        return g_variant_new_object_path(kMenuPath);
    g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_PROPERTY, "no property %s", property);
    return nullptr;
}

}  // namespace velmoor

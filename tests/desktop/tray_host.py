#!/usr/bin/env python3
"""A stand-in for the desktop's D-Bus tray, for the tray tests.

  tray_host.py watcher STATEFILE   run a StatusNotifierWatcher; STATEFILE lists the registered items
  tray_host.py get SERVICE PROP    print a property of the item (GVariant text)
  tray_host.py activate SERVICE    the host's primary activation (a click on the icon)
  tray_host.py menu SERVICE        print the menu's labels, one a line, in order
  tray_host.py click SERVICE LABEL send the menu item's "clicked" event
"""
import os
import sys

from gi.repository import Gio, GLib

ITEM_PATH = "/StatusNotifierItem"
ITEM_IFACE = "org.kde.StatusNotifierItem"
MENU_IFACE = "com.canonical.dbusmenu"
WATCHER = "org.kde.StatusNotifierWatcher"

WATCHER_XML = """<node><interface name="org.kde.StatusNotifierWatcher">
  <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
  <method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
  <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
  <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
  <property name="ProtocolVersion" type="i" access="read"/>
  <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
  <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
  <signal name="StatusNotifierHostRegistered"/>
</interface></node>"""


def run_watcher(state_file):
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    items = {}  # service -> name watch id

    def save():
        with open(state_file + ".tmp", "w") as f:
            f.write("".join(s + "\n" for s in items))
        os.replace(state_file + ".tmp", state_file)

    def emit(signal, service):
        bus.emit_signal(None, "/StatusNotifierWatcher", WATCHER, signal, GLib.Variant("(s)", (service,)))

    def vanished(_bus, name):
        for service in [s for s in items if s == name or s.startswith(name + "/")]:
            Gio.bus_unwatch_name(items.pop(service))
            emit("StatusNotifierItemUnregistered", service)
        save()

    def method_call(_conn, sender, _path, _iface, method, params, invocation):
        if method == "RegisterStatusNotifierItem":
            service = params.unpack()[0]
            name = sender if service.startswith("/") else service
            if service.startswith("/"):
                service = sender + service
            if service not in items:
                items[service] = Gio.bus_watch_name_on_connection(
                    bus, name, Gio.BusNameWatcherFlags.NONE, None, vanished)
                emit("StatusNotifierItemRegistered", service)
            save()
        invocation.return_value(None)

    def get_property(_conn, _sender, _path, _iface, prop):
        if prop == "RegisteredStatusNotifierItems":
            return GLib.Variant("as", list(items))
        if prop == "IsStatusNotifierHostRegistered":
            return GLib.Variant("b", True)
        return GLib.Variant("i", 0)

    node = Gio.DBusNodeInfo.new_for_xml(WATCHER_XML)
    bus.register_object("/StatusNotifierWatcher", node.interfaces[0], method_call, get_property, None)
    save()
    Gio.bus_own_name_on_connection(bus, WATCHER, Gio.BusNameOwnerFlags.NONE, None, None)
    GLib.MainLoop().run()


def call(service, path, iface, method, args, reply_type=None):
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    return bus.call_sync(service, path, iface, method, args,
                         GLib.VariantType(reply_type) if reply_type else None,
                         Gio.DBusCallFlags.NONE, 5000, None)


def menu_path(service):
    return get(service, "Menu").unpack()


def get(service, prop):
    reply = call(service, ITEM_PATH, "org.freedesktop.DBus.Properties", "Get",
                 GLib.Variant("(ss)", (ITEM_IFACE, prop)), "(v)")
    return reply.get_child_value(0).get_variant()


def menu_items(service):
    reply = call(service, menu_path(service), MENU_IFACE, "GetLayout",
                 GLib.Variant("(iias)", (0, -1, [])), "(u(ia{sv}av))")
    _revision, (_root, _props, children) = reply.unpack()
    return [(child[0], child[1].get("label", "")) for child in children]


def main(argv):
    command = argv[1]
    if command == "watcher":
        run_watcher(argv[2])
    elif command == "get":
        value = get(argv[2], argv[3]).unpack()
        if argv[3] == "IconPixmap":  # one "WxH BYTES" line a picture
            value = "\n".join("%dx%d %d" % (w, h, len(data)) for w, h, data in value)
        elif argv[3] == "ToolTip":  # the title
            value = value[2]
        print(value)
    elif command == "activate":
        call(argv[2], ITEM_PATH, ITEM_IFACE, "Activate", GLib.Variant("(ii)", (0, 0)))
    elif command == "menu":
        for _id, label in menu_items(argv[2]):
            print(label)
    elif command == "click":
        ids = [i for i, label in menu_items(argv[2]) if label == argv[3]]
        if not ids:
            sys.exit("no menu item " + argv[3])
        call(argv[2], menu_path(argv[2]), MENU_IFACE, "Event",
             GLib.Variant("(isvu)", (ids[0], "clicked", GLib.Variant("i", 0), 0)))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)

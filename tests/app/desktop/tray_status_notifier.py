"""The tray icon on a desktop whose panel speaks StatusNotifierItem (KDE, GNOME with the
AppIndicator extension): a watcher of our own on the session bus stands in for the panel. The
program's item registers with it, whether the panel was there first or came after the program;
the panel reads the icon, tooltip and menu from the item, and its menu and activation work."""
import subprocess

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

import desktop
from desktop import CheckFailed

WATCHER = "org.kde.StatusNotifierWatcher"
ITEM = "org.kde.StatusNotifierItem"
MENU = "com.canonical.dbusmenu"
WINDOW_TITLE = "VELMORANT Gaming Mouse"
# What a panel's watcher declares: clients such as Qt read its properties only when declared.
WATCHER_INTROSPECTION = f"""<node>
 <interface name="{WATCHER}">
  <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
  <method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
  <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
  <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
  <property name="ProtocolVersion" type="i" access="read"/>
  <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
  <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
  <signal name="StatusNotifierHostRegistered"/>
 </interface>
 <interface name="org.freedesktop.DBus.Properties">
  <method name="Get"><arg type="s" direction="in"/><arg type="s" direction="in"/>
   <arg type="v" direction="out"/></method>
  <method name="GetAll"><arg type="s" direction="in"/><arg type="a{{sv}}" direction="out"/></method>
 </interface>
 <interface name="org.freedesktop.DBus.Introspectable">
  <method name="Introspect"><arg type="s" direction="out"/></method>
 </interface>
</node>"""


class Watcher(dbus.service.Object):
    """Records the items that register, as a panel's watcher does, with a host registered."""

    def __init__(self, bus):
        self.items = []
        self.name = dbus.service.BusName(WATCHER, bus)
        super().__init__(bus, "/StatusNotifierWatcher")

    @dbus.service.method(WATCHER, in_signature="s", sender_keyword="sender")
    def RegisterStatusNotifierItem(self, service, sender=None):
        # An item names its bus name (its object then is /StatusNotifierItem) or only its path.
        if service.startswith("/"):
            self.items.append((sender, service))
        else:
            self.items.append((service, "/StatusNotifierItem"))
        self.StatusNotifierItemRegistered(service)

    @dbus.service.method(WATCHER, in_signature="s")
    def RegisterStatusNotifierHost(self, service):
        pass

    @dbus.service.signal(WATCHER, signature="s")
    def StatusNotifierItemRegistered(self, service):
        pass

    @dbus.service.signal(WATCHER, signature="")
    def StatusNotifierHostRegistered(self):
        pass

    @dbus.service.method(dbus.INTROSPECTABLE_IFACE, out_signature="s")
    def Introspect(self):
        return WATCHER_INTROSPECTION

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        return self.GetAll(interface)[name]

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return {
            "RegisteredStatusNotifierItems":
                dbus.Array([service + path for service, path in self.items], signature="s"),
            "IsStatusNotifierHostRegistered": dbus.Boolean(True),
            "ProtocolVersion": dbus.Int32(0),
        }


def turn_loop():
    GLib.MainContext.default().iteration(False)


def wait_for(what, test):
    return desktop.wait_for(what, test, step=turn_loop)


def window_shown():
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", WINDOW_TITLE],
                           capture_output=True, text=True)
    return found.returncode == 0 and found.stdout.strip() != ""


def menu_items(menu):
    """The menu's top-level items as {label: (id, properties)}, read as a panel reads them."""
    menu.AboutToShow(dbus.Int32(0), dbus_interface=MENU)
    _revision, (_root, _props, children) = menu.GetLayout(
        dbus.Int32(0), dbus.Int32(-1), dbus.Array([], signature="s"), dbus_interface=MENU)
    items = {}
    for child in children:
        item_id, properties, _grandchildren = child
        if properties.get("type") == "separator" or not properties.get("visible", True):
            continue
        items[str(properties.get("label", "")).replace("_", "")] = (item_id, properties)
    return items


def click(menu, items, label):
    item_id, _ = items[label]
    menu.Event(dbus.Int32(item_id), "clicked", dbus.Int32(0), dbus.UInt32(0),
               dbus_interface=MENU)


def check_item(bus, service, path):
    item = bus.get_object(service, path)
    properties = item.GetAll(ITEM, dbus_interface=dbus.PROPERTIES_IFACE)
    print(f"item: title {properties.get('Title')!r}, menu {properties.get('Menu')!r}, "
          f"icon {[(w, h) for w, h, _ in properties.get('IconPixmap', [])]}, "
          f"tooltip {properties.get('ToolTip', ('', '', ''))[2]!r}")
    if not str(properties.get("Title", "")).strip():
        raise CheckFailed("the item has no title")
    pixmaps = properties.get("IconPixmap", [])
    if not str(properties.get("IconName", "")).strip() and not any(
            width > 0 and height > 0 and len(data) == 4 * width * height
            for width, height, data in pixmaps):
        raise CheckFailed("the item has neither an icon name nor an icon image")
    tooltip = properties.get("ToolTip")
    if tooltip is None or not str(tooltip[2]).strip():
        raise CheckFailed(f"the item's tooltip has no title: {tooltip!r}")
    menu_path = str(properties.get("Menu", ""))
    if menu_path in ("", "/", "/NO_DBUSMENU"):
        raise CheckFailed(f"the item exports no menu for the panel (Menu {menu_path!r})")
    return item, bus.get_object(service, menu_path)


def autostart_entry():
    import os
    return os.path.join(os.environ["XDG_CONFIG_HOME"], "autostart", "velmorant.desktop")


def check():
    import os
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()

    # The panel comes after the program, as when the program starts first at login.
    program = desktop.start_program()
    try:
        wait_for("the window shown", window_shown)
        watcher = Watcher(bus)
        watcher.StatusNotifierHostRegistered()
        wait_for("an item registered after the panel came", lambda: watcher.items)
        print("registered after the panel came:", watcher.items)
    finally:
        desktop.stop_program(program)
    wait_for("the item gone with the program",
             lambda: not any(bus.name_has_owner(service) for service, _ in watcher.items))
    watcher.items.clear()

    # The panel is there first; the program starts in the tray, as from its autostart entry.
    program = desktop.start_program("--tray")
    try:
        wait_for("an item registered", lambda: watcher.items)
        service, path = watcher.items[0]
        print("registered:", service, path)
        item, menu = check_item(bus, service, path)
        if window_shown():
            raise CheckFailed("started in the tray, the window is shown")

        items = wait_for("the menu's items", lambda: menu_items(menu))
        print("menu:", list(items))
        for label in ("Open settings", "Start at login", "Exit"):
            if label not in items:
                raise CheckFailed(f"the menu lacks {label!r}")
        if os.path.exists(autostart_entry()):
            raise CheckFailed("an autostart entry before Start at login was chosen")
        click(menu, items, "Start at login")
        wait_for("the autostart entry written", lambda: os.path.exists(autostart_entry()))
        wait_for("Start at login shown as on",
                 lambda: menu_items(menu)["Start at login"][1].get("toggle-state") == 1)

        item.Activate(dbus.Int32(0), dbus.Int32(0), dbus_interface=ITEM)
        wait_for("the window shown by a click on the icon", window_shown)

        click(menu, menu_items(menu), "Exit")
        desktop.expect_exit(program, "Exit in the panel's menu")
    finally:
        desktop.stop_program(program)
    print("tray check (StatusNotifierItem): passed")


raise SystemExit(desktop.run(check))

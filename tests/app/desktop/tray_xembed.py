"""The tray icon on a desktop with an XEmbed tray (the freedesktop system tray protocol) and no
StatusNotifierItem panel: a tray of our own owns the tray selection of the X display. The
program asks it to dock its icon, whether the tray was there first or came after the program,
and registers nothing on D-Bus; a click on the docked icon shows the window, a right click opens
the menu, Escape closes it, and its last item ends the program."""
import dbus
import Xlib.error
from Xlib import X, XK, display
from Xlib.ext import xtest
from Xlib.protocol import event

import desktop
from desktop import CheckFailed

WINDOW_TITLE = "VELMORANT Gaming Mouse"
REQUEST_DOCK = 0
XEMBED_EMBEDDED_NOTIFY = 0
ICON_SIZE = 24


class Tray:
    """Owns _NET_SYSTEM_TRAY_S0 and docks the icons that ask, as a panel's tray does."""

    def __init__(self, x_display):
        self.display = x_display
        screen = x_display.screen()
        self.root = screen.root
        self.opcode = x_display.intern_atom("_NET_SYSTEM_TRAY_OPCODE")
        self.xembed = x_display.intern_atom("_XEMBED")
        # At the bottom right, as a panel's tray mostly is.
        self.window = self.root.create_window(
            screen.width_in_pixels - 8 * ICON_SIZE, screen.height_in_pixels - ICON_SIZE,
            8 * ICON_SIZE, ICON_SIZE, 0, screen.root_depth, X.InputOutput,
            X.CopyFromParent, background_pixel=screen.black_pixel,
            event_mask=X.SubstructureNotifyMask, override_redirect=True)
        self.window.map()
        self.icons = []

    def claim(self):
        selection = self.display.intern_atom("_NET_SYSTEM_TRAY_S0")
        self.window.set_selection_owner(selection, X.CurrentTime)
        announce = event.ClientMessage(
            window=self.root, client_type=self.display.intern_atom("MANAGER"),
            data=(32, [X.CurrentTime, selection, self.window.id, 0, 0]))
        self.root.send_event(announce, event_mask=X.StructureNotifyMask)
        self.display.flush()

    def take_requests(self):
        while self.display.pending_events():
            received = self.display.next_event()
            if (received.type == X.ClientMessage and received.client_type == self.opcode
                    and received.data[1][1] == REQUEST_DOCK):
                self.dock(received.data[1][2])

    def dock(self, window_id):
        icon = self.display.create_resource_object("window", window_id)
        try:
            icon.get_attributes()
        except Xlib.error.BadWindow:
            # A request still queued from a program that has ended since.
            return
        icon.reparent(self.window, len(self.icons) * ICON_SIZE, 0)
        icon.configure(width=ICON_SIZE, height=ICON_SIZE)
        icon.map()
        notify = event.ClientMessage(
            window=icon, client_type=self.xembed,
            data=(32, [X.CurrentTime, XEMBED_EMBEDDED_NOTIFY, 0, self.window.id, 0]))
        icon.send_event(notify)
        self.display.sync()
        self.icons.append(icon)


def window_shown(x_display):
    return any(title == WINDOW_TITLE
               for _, title, _ in desktop.shown_top_level_windows(x_display))


def menu_open(x_display):
    return desktop.popup_open(x_display, besides=(tray.window.id,))


def menu_taking_keys(x_display):
    return menu_open(x_display) and desktop.keyboard_held(x_display)


def click_icon(x_display, icon, button, across=2):
    """Clicks the icon, `across` quarters of its width from its left edge."""
    geometry = icon.get_geometry()
    at = x_display.screen().root.translate_coords(icon, geometry.width * across // 4,
                                                   geometry.height // 2)
    xtest.fake_input(x_display, X.MotionNotify, x=at.x, y=at.y)
    xtest.fake_input(x_display, X.ButtonPress, button)
    xtest.fake_input(x_display, X.ButtonRelease, button)
    x_display.sync()


def press(x_display, key_name):
    code = x_display.keysym_to_keycode(XK.string_to_keysym(key_name))
    xtest.fake_input(x_display, X.KeyPress, code)
    xtest.fake_input(x_display, X.KeyRelease, code)
    x_display.sync()


def status_notifier_items():
    return [name for name in dbus.SessionBus().list_names()
            if name.startswith("org.kde.StatusNotifierItem")]


tray = None


def check():
    global tray
    x_display = display.Display()
    # An icon that asked to dock and went away with its program is no fault of the program's.
    x_display.set_error_handler(lambda *error: None)
    tray = Tray(x_display)

    # The tray comes after the program's window, as a panel that starts late or restarts.
    program = desktop.start_program()
    try:
        desktop.wait_for("the window shown", lambda: window_shown(x_display))
        tray.claim()
        desktop.wait_for("the icon docked in a tray that came later",
                         lambda: tray.take_requests() or tray.icons)
    finally:
        desktop.stop_program(program)
    tray.take_requests()
    tray.icons.clear()

    # The tray is there first; the program starts in it, as from its autostart entry.
    program = desktop.start_program("--tray")
    try:
        desktop.wait_for("the icon docked", lambda: tray.take_requests() or tray.icons)
        icon = tray.icons[0]
        print("docked:", hex(icon.id))
        if window_shown(x_display):
            raise CheckFailed("started in the tray, the window is shown")
        if status_notifier_items():
            raise CheckFailed(f"an item on D-Bus without a panel there: {status_notifier_items()}")

        desktop.wait_for("the icon shown", lambda: icon.get_attributes().map_state == X.IsViewable)
        click_icon(x_display, icon, 1)
        desktop.wait_for("the window shown by a click on the icon",
                         lambda: window_shown(x_display))

        click_icon(x_display, icon, 3)
        desktop.wait_for("the menu opened by a right click", lambda: menu_taking_keys(x_display))
        press(x_display, "Escape")
        desktop.wait_for("the menu closed by Escape", lambda: not menu_open(x_display))

        # Elsewhere on the icon: Qt takes a second click at the same spot for a double click.
        click_icon(x_display, icon, 3, across=3)
        desktop.wait_for("the menu opened again", lambda: menu_taking_keys(x_display))
        press(x_display, "Up")
        press(x_display, "Return")
        desktop.expect_exit(program, "the menu's last item, chosen by the keyboard")
    finally:
        desktop.stop_program(program)
    print("tray check (XEmbed): passed")


raise SystemExit(desktop.run(check))

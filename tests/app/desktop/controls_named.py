"""Reads the program through AT-SPI, as a screen reader does: the main window, then each small
window opened from it as a user opens them (a button pressed through its AT-SPI action, an item
of the button menu chosen by the keyboard, Escape to close the window or the menu). Fails when a control a user can reach has no name or a role that is
not a control's (a button read out as a panel, say). Prints each window's controls."""
import subprocess

import pyatspi
from Xlib import display

import desktop
from desktop import CheckFailed

CONTROL_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_RADIO_BUTTON,
    pyatspi.ROLE_SLIDER, pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_COMBO_BOX,
    pyatspi.ROLE_LIST, pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_TOGGLE_BUTTON,
    pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_CHECK_MENU_ITEM,
    pyatspi.ROLE_MENU, pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_TABLE_CELL,
}
# What a user opens from the main window: the button pressed, then, for the button menu, the
# keys that choose the item from its end ("Keyboard shortcut...", "Macro...").
SMALL_WINDOWS = [
    ("profile name dialog", "New", None),
    ("colour dialog", "Colour of DPI stage 1", None),
    ("message box", "Delete", None),
    ("shortcut dialog", "Button 5", ["Up", "Up", "Return"]),
    ("macro selection dialog", "Button 5", ["Up", "Return"]),
    ("macro editor", "Macro editor", None),
]


def find_application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "velmorant":
            return app
    return None


def showing(node):
    try:
        return node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def focusable_controls(node, found):
    """Every control a user can reach under `node`: shown and taking focus."""
    if not showing(node):
        return found
    if node.getState().contains(pyatspi.STATE_FOCUSABLE):
        found.append(node)
    for child in node:
        if child is not None:
            focusable_controls(child, found)
    return found


def shown_windows(app):
    return [window for window in app if window is not None and showing(window)]


def check_controls(what, node):
    controls = focusable_controls(node, [])
    print(f"{what}:")
    for control in controls:
        print(f"  {control.getRoleName()}: {control.name!r}")
    unnamed = [c.getRoleName() for c in controls if not c.name.strip()]
    odd = [f"{c.getRoleName()} {c.name!r}" for c in controls if c.getRole() not in CONTROL_ROLES]
    print(f"  {len(controls)} controls, {len(unnamed)} without a name, {len(odd)} odd roles")
    if not controls:
        raise CheckFailed(f"{what}: no control to reach")
    if unnamed:
        raise CheckFailed(f"{what}: controls without a name: {unnamed}")
    if odd:
        raise CheckFailed(f"{what}: controls whose role is no control's: {odd}")


def find_named(node, role, name):
    if not showing(node):
        return None
    if node.getRole() == role and node.name == name:
        return node
    for child in node:
        if child is not None:
            found = find_named(child, role, name)
            if found is not None:
                return found
    return None


def press(node):
    """Presses a control through its AT-SPI action, as a screen reader's user does."""
    action = node.queryAction()
    for index in range(action.nActions):
        if action.getName(index) in ("Press", "press", "click", "Toggle"):
            action.doAction(index)
            return
    action.doAction(0)


def new_window(app, before):
    windows = [window for window in shown_windows(app) if window not in before]
    return windows[0] if windows else None


def menu_taking_keys(x_display):
    return desktop.popup_open(x_display) and desktop.keyboard_held(x_display)


def active(window):
    try:
        return window.getState().contains(pyatspi.STATE_ACTIVE)
    except Exception:
        return False


def key(name):
    subprocess.run(["xdotool", "key", name], check=True)


def open_and_check(app, main, what, button_name, menu_keys, x_display):
    before = shown_windows(app)
    button = find_named(main, pyatspi.ROLE_PUSH_BUTTON, button_name)
    if button is None:
        raise CheckFailed(f"no button {button_name!r} to open the {what}")
    press(button)
    # Qt leaves popup menus out of the application's windows on AT-SPI (a screen reader learns
    # of them from their events): the menu is used by the keyboard, which it holds while open.
    if menu_keys:
        desktop.wait_for("the button menu taking keys", lambda: menu_taking_keys(x_display))
        for name in menu_keys:
            key(name)
    window = desktop.wait_for(f"the {what} shown", lambda: new_window(app, before))
    # Its controls come with the window's first frame.
    desktop.wait_for(f"the {what}'s controls", lambda: focusable_controls(window, []))
    check_controls(what, window)
    # Keys go to the active window; a loaded machine may take a moment to make it so.
    desktop.wait_for(f"the {what} active", lambda: active(window))
    key("Escape")
    desktop.wait_for(f"the {what} closed by Escape", lambda: not showing(window))


def check():
    # The program finds the accessibility bus through the session bus when it starts.
    desktop.wait_for("the accessibility bus", lambda: desktop.name_on_session_bus("org.a11y.Bus"))
    program = desktop.start_program()
    try:
        app = desktop.wait_for("the program on the accessibility bus", find_application)
        main = desktop.wait_for("the main window", lambda: shown_windows(app))[0]
        desktop.wait_for("the settings shown",
                         lambda: find_named(main, pyatspi.ROLE_PUSH_BUTTON, "Apply"))
        check_controls("main window", main)
        x_display = display.Display()
        press(find_named(main, pyatspi.ROLE_PUSH_BUTTON, "Button 5"))
        desktop.wait_for("the button menu taking keys", lambda: menu_taking_keys(x_display))
        key("Escape")
        desktop.wait_for("the button menu closed by Escape",
                         lambda: not desktop.popup_open(x_display))
        for what, button_name, menu_keys in SMALL_WINDOWS:
            open_and_check(app, main, what, button_name, menu_keys, x_display)
    finally:
        desktop.stop_program(program)
    print("screen reader check: passed")


raise SystemExit(desktop.run(check))

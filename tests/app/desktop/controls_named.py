"""Reads the program's window through AT-SPI, as a screen reader does, and fails when a control
that a user can reach has no name. Prints each control's role and name."""
import sys
import time

import pyatspi

import desktop

CONTROL_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_RADIO_BUTTON,
    pyatspi.ROLE_SLIDER, pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_COMBO_BOX,
    pyatspi.ROLE_LIST, pyatspi.ROLE_TOGGLE_BUTTON,
}


def find_application(name, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name == name:
                return app
        time.sleep(0.2)
    return None


def walk(node, found):
    try:
        states = node.getState()
    except Exception:
        return
    if not states.contains(pyatspi.STATE_SHOWING):
        return
    if node.getRole() in CONTROL_ROLES and states.contains(pyatspi.STATE_FOCUSABLE):
        found.append(node)
    for child in node:
        if child is not None:
            walk(child, found)


def main():
    # The program finds the accessibility bus through the session bus when it starts.
    desktop.wait_for("the accessibility bus", lambda: desktop.name_on_session_bus("org.a11y.Bus"))
    program = desktop.start_program()
    try:
        return read_controls()
    finally:
        desktop.stop_program(program)


def read_controls():
    app = find_application("velmorant", desktop.LIMIT_SECONDS)
    if app is None:
        print("screen reader check: the program did not appear on the accessibility bus")
        return 1
    controls = []
    for window in app:
        walk(window, controls)
    unnamed = [c for c in controls if not c.name.strip()]
    for control in controls:
        print(f"{control.getRoleName()}: {control.name!r}")
    print(f"screen reader check: {len(controls)} controls, {len(unnamed)} without a name")
    return 1 if unnamed or not controls else 0


sys.exit(main())

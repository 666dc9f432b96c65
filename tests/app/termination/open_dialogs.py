"""Drives the running program through AT-SPI as a user would: opens the macro editor, adds a
macro and asks to delete it, and returns once the confirmation box shows, left unanswered."""
import sys
import time

import pyatspi

PATIENCE_S = 120


def showing(node, role, name):
    """The first node of that role and name that is on the screen, in tree order."""
    try:
        if not node.getState().contains(pyatspi.STATE_SHOWING):
            return None
        if node.getRole() == role and node.name == name:
            return node
        children = list(node)
    except Exception:
        return None
    for child in children:
        if child is not None:
            found = showing(child, role, name)
            if found is not None:
                return found
    return None


def wait_for(what, find):
    deadline = time.monotonic() + PATIENCE_S
    while time.monotonic() < deadline:
        found = find()
        if found is not None:
            return found
        time.sleep(0.2)
    print(f"dialogs: {what} did not appear", file=sys.stderr)
    sys.exit(1)


def application(name):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == name:
            return app
    return None


def window(app, title):
    for top in app:
        if top is not None and top.name == title:
            return top
    return None


def press(button):
    button.queryAction().doAction(0)


def main():
    app = wait_for("the program", lambda: application(sys.argv[1]))
    main_window = wait_for("the main window", lambda: window(app, "VELMORANT Gaming Mouse"))
    press(wait_for("the macro editor button",
                   lambda: showing(main_window, pyatspi.ROLE_PUSH_BUTTON, "Macro editor")))
    editor = wait_for("the macro editor", lambda: window(app, "MS_1_Macro"))
    new_macro = wait_for("its New button", lambda: showing(editor, pyatspi.ROLE_PUSH_BUTTON, "New"))
    press(new_macro)
    macros = wait_for("the macro list", lambda: showing(editor, pyatspi.ROLE_LIST, "Macros"))
    wait_for("the new macro", lambda: macros[0] if macros.childCount > 0 else None)
    # The macro list's own Delete, beside New; the event list has one too.
    delete = next(child for child in new_macro.parent
                  if child is not None and child.name == "Delete")
    press(delete)
    wait_for("the confirmation box", lambda: next(
        (found for top in app
         if top is not None
         for found in [showing(top, pyatspi.ROLE_LABEL, "Delete this macro?")] if found), None))
    print("dialogs: the macro editor and its confirmation box are open")
    return 0


sys.exit(main())

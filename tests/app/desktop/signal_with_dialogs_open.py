"""SIGTERM while the macro editor and its confirmation box are open, both opened through AT-SPI
as a user opens them: the program ends with 0, the box counts as unanswered (the macro it asked
about is kept), and the next start runs instead of finding the old copy still there."""
import os
import shutil
import signal
import tempfile

import pyatspi

import desktop
from desktop import CheckFailed

MAIN_WINDOW = "VELMORANT Gaming Mouse"
EDITOR_WINDOW = "MS_1_Macro"
# Far above what ending takes under the sanitizers: it only keeps a hung program from hanging
# the run.
EXIT_LIMIT_SECONDS = 60
MACRO_RECORD_BYTES = 240


def showing(node, role, name):
    """The first node of that role and name on the screen under `node`, in tree order."""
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


def window(title):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "velmorant":
            for top in app:
                if top is not None and top.name == title:
                    return top
    return None


def anywhere(role, name):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "velmorant":
            for top in app:
                found = showing(top, role, name) if top is not None else None
                if found is not None:
                    return found
    return None


def press(button):
    button.queryAction().doAction(0)


def runtime_folder_copy(into):
    """The program in a folder of its own, so that the stores beside it are the check's alone."""
    source = os.path.dirname(os.environ["VELMORANT_PROGRAM"])
    folder = os.path.join(into, "bin")
    os.mkdir(folder)
    for name in os.listdir(source):
        if name == "velmorant" or name.endswith(".so"):
            shutil.copy2(os.path.join(source, name), folder)
    shutil.copytree(os.path.join(source, "res"), os.path.join(folder, "res"))
    return folder


def end(program, signal_number, what):
    program.send_signal(signal_number)
    desktop.wait_for(what, lambda: program.poll() is not None, seconds=EXIT_LIMIT_SECONDS)
    if program.returncode != 0:
        raise CheckFailed(f"{what}: the program ended with {program.returncode}")


def open_editor_and_its_box():
    main = desktop.wait_for("the main window", lambda: window(MAIN_WINDOW))
    press(desktop.wait_for("the macro editor button", lambda: showing(
        main, pyatspi.ROLE_PUSH_BUTTON, "Macro editor")))
    editor = desktop.wait_for("the macro editor", lambda: window(EDITOR_WINDOW))
    new_macro = desktop.wait_for("its New button", lambda: showing(
        editor, pyatspi.ROLE_PUSH_BUTTON, "New"))
    press(new_macro)
    macros = desktop.wait_for("the macro list", lambda: showing(
        editor, pyatspi.ROLE_LIST, "Macros"))
    desktop.wait_for("the new macro listed", lambda: macros.childCount > 0)
    # The macro list's own Delete, beside New; the event list has one too.
    press(next(child for child in new_macro.parent
               if child is not None and child.name == "Delete"))
    desktop.wait_for("the confirmation box", lambda: anywhere(
        pyatspi.ROLE_LABEL, "Delete this macro?"))


def check():
    # The program finds the accessibility bus through the session bus when it starts.
    desktop.wait_for("the accessibility bus", lambda: desktop.name_on_session_bus("org.a11y.Bus"))
    work = tempfile.mkdtemp()
    try:
        folder = runtime_folder_copy(work)
        os.environ["VELMORANT_PROGRAM"] = os.path.join(folder, "velmorant")
        program = desktop.start_program()
        try:
            open_editor_and_its_box()
            end(program, signal.SIGTERM, "SIGTERM with the editor and its box open")
        finally:
            desktop.stop_program(program)
        store = os.path.join(folder, "Data", "ms_1", "macro.data")
        if os.path.getsize(store) != MACRO_RECORD_BYTES:
            raise CheckFailed("the macro the box asked about was not kept")

        program = desktop.start_program()
        try:
            desktop.wait_for("the next start's window", lambda: window(MAIN_WINDOW))
            if program.poll() is not None:
                raise CheckFailed(f"the next start ended with {program.returncode}")
            end(program, signal.SIGINT, "SIGINT to the next start")
        finally:
            desktop.stop_program(program)
    finally:
        shutil.rmtree(work)
    print("signal with dialogs open: ended with 0, and started again")


raise SystemExit(desktop.run(check))

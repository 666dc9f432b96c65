"""What the checks of the program on its own desktop share: starting and ending the program, and
waiting for what a user would see happen. A wait ends as soon as the thing happens; its limit
only keeps a broken program from hanging the test run."""
import os
import subprocess
import time

LIMIT_SECONDS = 30


class CheckFailed(Exception):
    pass


def wait_for(what, test, seconds=LIMIT_SECONDS, step=None):
    """Returns test()'s first true result; fails naming `what` when none came in time.
    `step`, when given, runs between tries (an event loop's iteration, say)."""
    deadline = time.monotonic() + seconds
    while True:
        result = test()
        if result:
            return result
        if time.monotonic() > deadline:
            raise CheckFailed(f"{what}: not within {seconds} s")
        if step is not None:
            step()
        else:
            time.sleep(0.05)


def start_program(*arguments):
    log = open(os.environ["VELMORANT_PROGRAM_LOG"], "ab")
    return subprocess.Popen([os.environ["VELMORANT_PROGRAM"], *arguments],
                            stdout=log, stderr=subprocess.STDOUT)


def expect_exit(program, what):
    """The program ends by itself with code 0, as after "exit"."""
    wait_for(what, lambda: program.poll() is not None)
    if program.returncode != 0:
        raise CheckFailed(f"{what}: the program ended with {program.returncode}")


def stop_program(program):
    if program.poll() is None:
        program.terminate()
        try:
            program.wait(LIMIT_SECONDS)
        except subprocess.TimeoutExpired:
            program.kill()
            program.wait()


def shown_top_level_windows(x_display):
    """The shown top-level windows of the X display as (window, title); no window manager
    reparents them on these desktops."""
    from Xlib import X
    shown = []
    for window in x_display.screen().root.query_tree().children:
        try:
            attributes = window.get_attributes()
            if attributes.map_state == X.IsViewable:
                shown.append((window, window.get_wm_name() or "", attributes.override_redirect))
        except Exception:
            continue
    return shown


def popup_open(x_display, besides=()):
    """A shown popup (a menu) other than the windows `besides`."""
    return any(override and window.id not in besides
               for window, _, override in shown_top_level_windows(x_display))


def keyboard_held(x_display):
    """Someone holds the keyboard, as an open menu does once it has taken it: keys pressed before
    that would go to another window."""
    from Xlib import X
    root = x_display.screen().root
    if root.grab_keyboard(False, X.GrabModeAsync, X.GrabModeAsync, X.CurrentTime) == X.GrabSuccess:
        x_display.ungrab_keyboard(X.CurrentTime)
        x_display.sync()
        return False
    return True


def name_on_session_bus(name):
    import dbus
    return dbus.SessionBus().name_has_owner(name)


def run(check):
    """Runs check() and turns its failure into the exit status of the script."""
    try:
        check()
    except CheckFailed as failure:
        print(f"FAILED: {failure}")
        with open(os.environ["VELMORANT_PROGRAM_LOG"], errors="replace") as log:
            print("the program's output, last lines:", *log.readlines()[-40:], sep="\n")
        return 1
    return 0

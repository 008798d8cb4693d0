#!/usr/bin/python3
"""What a screen reader finds in the running desktop, read over AT-SPI as one would read it.

Runs the program on a private X server and a private session bus (which starts the
accessibility bus), lists its accessible tree and checks that every window goes by its title,
every bar button by its hint with its role, the greeting box's picture buttons by their
captions and the clock by its time and date; buttons are pressed through their actions.

    screen_reader_test.py PROGRAM
"""
import ctypes
import os
import re
import subprocess
import sys
import tempfile
import time

DESKTOP_BUTTONS = [
    ("push button", "Close Down Velmora Software Desktop"),
    ("radio button", "Make this Window the Background"),
    ("radio button", "Shrink this Window to just show it's buttons"),
    ("push button", "Open or Bring to Top the Calendar Window"),
    ("push button", "Bring up the little Clock"),
    ("push button", "Open or Bring to Top The World View Window"),
    ("push button", "Open or Bring to Top The Notes Window"),
    ("push button", "Open or Bring to Top The Puzzle Window"),
    ("radio button", "Open and Cycle all the Windows in Desktop"),
    ("radio button", "Stop Cycling the Windows"),
    ("push button", "Open and Tile all Windows"),
    ("push button", "About Velmora Software"),
    ("push button", "Get some more detailed Help"),
]
NOTES_BUTTONS = [
    "Shut Down this window.", "Save this days note and flag.", "Cut selected text.", "Copy selected text.",
    "PASTE copied or cut text.", "Set flag for the day to Red.", "Set flag for the day to Blue.",
    "Set flag for the day to Green.", "Set flag for the day to Purple.", "Move back a day.",
    "Move back a Month.", "Move forward a Month.", "Move forward a day.", "Remove this note and flag.",
]
CLOCK_TEXT = re.compile(r"^\d{1,2}:\d\d:\d\d (Sun|Mon|Tue|Wed|Thu|Fri|Sat) [A-Z][a-z]{2} \d\d \d{4}$")


def outer(program):
    # A runtime directory of its own: the program's single-instance lock and the accessibility
    # bus's socket stay apart from every other run.
    with tempfile.TemporaryDirectory() as top:
        run = os.path.join(top, "run")
        os.mkdir(run, 0o700)
        env = dict(os.environ, XDG_RUNTIME_DIR=run, XDG_DATA_HOME=os.path.join(top, "data"))
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        # The server does not reset when its last client leaves: the accessibility bus's brief
        # look at the display would otherwise leave it resetting just as the program connects.
        return subprocess.call(["xvfb-run", "-a", "-n", "176", "-s", "-screen 0 1024x768x24 -noreset",
                                "dbus-run-session", "--", sys.executable, __file__, "--inner", program, top],
                               env=env, timeout=120)


def tree(node, depth=0, out=None):
    out = [] if out is None else out
    if node is None:
        return out
    try:
        out.append((depth, node.getRoleName(), node.name or "", node))
        for i in range(node.childCount):
            tree(node.getChildAtIndex(i), depth + 1, out)
    except Exception:  # a window that went while being read
        pass
    return out


def wait_for(what, find, seconds=10):
    end = time.monotonic() + seconds
    while True:
        found = find()
        if found is not None or time.monotonic() > end:
            if found is None:
                raise AssertionError("not found: " + what)
            return found
        time.sleep(0.1)


def unreachable_display():
    """Why the X server named by DISPLAY cannot be reached, or None when it can."""
    name = os.environ.get("DISPLAY", "")
    try:
        xcb = ctypes.CDLL("libxcb.so.1")
    except OSError as e:
        return "libxcb cannot be loaded (%s)" % e
    xcb.xcb_connect.restype = ctypes.c_void_p
    xcb.xcb_connect.argtypes = [ctypes.c_char_p, ctypes.c_void_p]
    xcb.xcb_connection_has_error.argtypes = [ctypes.c_void_p]
    xcb.xcb_disconnect.argtypes = [ctypes.c_void_p]
    connection = xcb.xcb_connect(name.encode(), None)
    error = xcb.xcb_connection_has_error(connection)
    xcb.xcb_disconnect(connection)
    return None if error == 0 else "the X server at DISPLAY=%r cannot be reached (xcb error %d)" % (name, error)


def inner(program, top):
    import pyatspi

    reason = unreachable_display()
    if reason:
        print("FAILED: the test cannot start:", reason)
        print("0 passed, 1 failed")
        return 1
    os.makedirs(os.path.join(top, "data"), exist_ok=True)
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    desk = subprocess.Popen([program], cwd=os.path.join(top, "data"), env=env)
    failures = []
    checks = 0

    def check(ok, what):
        nonlocal checks
        checks += 1
        if not ok:
            failures.append(what)
            print("FAILED:", what)

    def app():
        if desk.poll() is not None:
            raise AssertionError("the program ended with status %d before it was read" % desk.returncode)
        for a in pyatspi.Registry.getDesktop(0):
            if a is not None and a.name == "Velmora Software Desktop":
                return a
        return None

    def window(title, role):
        def find():
            a = app()
            for i in range(a.childCount if a else 0):
                w = a.getChildAtIndex(i)
                if w is not None and w.name == title and w.getRoleName() == role:
                    return w
            return None
        return wait_for(role + " " + title, find)

    def named(node, role, name):
        for _, r, n, found in tree(node):
            if r == role and n == name:
                return found
        return None

    def press(node):
        action = node.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        check("Press" in names, "a press action on " + node.name)
        action.doAction(names.index("Press") if "Press" in names else 0)

    try:
        a = wait_for("the program on the accessibility bus", app)
        desktop = window("VELMORA SOFTWARE - Desktop", "frame")
        print("The desktop as a screen reader lists it:")
        for depth, role, name, _ in tree(desktop):
            print("  " * depth + role + (": " + name if name else ""))
        for role, hint in DESKTOP_BUTTONS:
            check(named(desktop, role, hint) is not None, role + " " + hint)
        unnamed = [r for _, r, n, _ in tree(a) if r in ("push button", "radio button") and not n]
        check(not unnamed, "no button without a name (%d found)" % len(unnamed))

        press(named(desktop, "push button", "Bring up the little Clock"))
        clock = window("Time", "frame")
        texts = [n for _, r, n, _ in tree(clock) if r == "label"]
        check(any(CLOCK_TEXT.match(t) for t in texts), "the clock's time and date as text, got %r" % texts)

        press(named(desktop, "push button", "Open or Bring to Top The Notes Window"))
        notes = window("Notes for a Date", "frame")
        for hint in NOTES_BUTTONS:
            check(named(notes, "push button", hint) is not None, "notes button " + hint)

        press(named(desktop, "push button", "About Velmora Software"))
        box = window("VELMORA SOFTWARE", "dialog")
        for caption in ("RUN", "EXIT"):
            check(named(box, "push button", caption) is not None, "greeting box button " + caption)

        press(named(desktop, "push button", "Close Down Velmora Software Desktop"))
        check(desk.wait(timeout=10) == 0, "the program closes down when its button is pressed")
    except Exception as e:  # the check that could not go on counts as one more failed check
        checks += 1
        failures.append(str(e))
        print("FAILED:", e)
    finally:
        if desk.poll() is None:
            desk.kill()
            desk.wait()
    print("%d passed, %d failed" % (checks - len(failures), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "--inner":
        sys.exit(inner(sys.argv[2], sys.argv[3]))
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    sys.exit(outer(os.path.abspath(sys.argv[1])))

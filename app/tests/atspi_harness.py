"""What the tests that read the running program over AT-SPI share: a private X server and session
bus (which starts the accessibility bus), the program started on them, its accessible tree read
and the checks counted.

A test script calls main() with its docstring and a session(desk, check, data, top) function; it
is run again inside the private server and bus, where session drives the program.
"""
import ctypes
import os
import re
import struct
import subprocess
import sys
import tempfile
import time

APPLICATION = "Velmora Software Desktop"
DESKTOP = "VELMORA SOFTWARE - Desktop"
# The notes file: one record a day, its date and flag as 32-bit ints, its text from byte 40 on.
NOTE_RECORD = 550
NOTE_FLAG = 12
NOTE_TEXT = 40


def outer(script, program, display):
    # A runtime directory of its own: the program's single-instance lock and the accessibility
    # bus's socket stay apart from every other run.
    with tempfile.TemporaryDirectory() as top:
        run = os.path.join(top, "run")
        os.mkdir(run, 0o700)
        env = dict(os.environ, XDG_RUNTIME_DIR=run, XDG_DATA_HOME=os.path.join(top, "data"))
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        # The server does not reset when its last client leaves: the accessibility bus's brief
        # look at the display would otherwise leave it resetting just as the program connects.
        return subprocess.call(["xvfb-run", "-a", "-n", str(display), "-s", "-screen 0 1024x768x24 -noreset",
                                "dbus-run-session", "--", sys.executable, script, "--inner", program, top],
                               env=env, timeout=120)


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


def print_tree(title, node):
    print(title)
    for depth, role, name, _ in tree(node):
        print("  " * depth + role + (": " + name if name else ""))


def with_role(node, role):
    """(name, part) for every part below node with that role, in the tree's order."""
    return [(n, found) for _, r, n, found in tree(node) if r == role]


def named(node, role, name):
    """The first part below node with that role and name, or None."""
    return next((found for n, found in with_role(node, role) if n == name), None)


def xdo(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True, timeout=10).stdout.strip()


def keys(*names):
    # A user's pace; what each key does is waited for by the caller.
    subprocess.run(["xdotool", "key", "--delay", "60", *names], check=True, timeout=30)


def x_window(title):
    """The X window of exactly that title, or None."""
    for wid in xdo("search", "--name", "^" + re.escape(title) + "$").split():
        if xdo("getwindowname", wid) == title:
            return wid
    return None


def notes_records(path):
    """Each record of the notes file at path: (day, month, year), its flag and its text."""
    with open(path, "rb") as f:
        data = f.read()
    for at in range(0, len(data) - NOTE_RECORD + 1, NOTE_RECORD):
        year, month, day, flag = struct.unpack_from("<4i", data, at)
        yield (day, month, year), flag, data[at + NOTE_TEXT:at + NOTE_RECORD].split(b"\0")[0]


def until(condition, seconds=10):
    """Handles the AT-SPI events that come in until condition() gives something true or the time
    is up, and gives its last answer."""
    from gi.repository import GLib

    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while True:
        while context.pending():
            context.iteration(False)
        found = condition()
        if found or time.monotonic() > end:
            return found
        time.sleep(0.05)


def wait_for(what, find, seconds=10):
    # An accessible without children counts as false: what find gives is kept aside.
    found = [None]

    def look():
        found[0] = find()
        return found[0] is not None

    if not until(look, seconds):
        raise AssertionError("not found: " + what)
    return found[0]


class Focus:
    """The parts that take the focus, as (role, name), in the order a screen reader hears them."""

    def __init__(self):
        import pyatspi

        self.heard = []
        pyatspi.Registry.registerEventListener(self._heard, "object:state-changed:focused")

    def _heard(self, event):
        try:
            if event.detail1 == 1 and event.source is not None:
                self.heard.append((event.source.getRoleName(), event.source.name or ""))
        except Exception:  # a part that went before it was read
            pass

    def mark(self):
        return len(self.heard)

    def since(self, mark, enough, seconds=10):
        """What was heard since mark, once enough(heard) holds or the time is up."""
        until(lambda: enough(self.heard[mark:]), seconds)
        return self.heard[mark:]

    def last(self, part, mark=0, seconds=10):
        """Waits for part, (role, name), to be the last to take the focus since mark; gives the
        last heard since mark, as a list of at most one."""
        return self.since(mark, lambda said: said[-1:] == [part], seconds)[-1:]

    def print_heard(self, title, mark=0):
        print(title)
        for role, name in self.heard[mark:]:
            print("  " + role + ": " + name)


def application(desk):
    """The program on the accessibility bus, or None while it is not there yet."""
    import pyatspi

    if desk.poll() is not None:
        raise AssertionError("the program ended with status %d before it was read" % desk.returncode)
    for a in pyatspi.Registry.getDesktop(0):
        if a is not None and a.name == APPLICATION:
            return a
    return None


def has_focus(node):
    """Whether the part has the focus now, asked of the program rather than taken from events
    that may have come before anyone listened."""
    import pyatspi

    node.clearCache()
    return node.getState().contains(pyatspi.STATE_FOCUSED)


def top_level(desk, title, role="frame"):
    """The program's window of that title and role, or None while it has none."""
    a = application(desk)
    for i in range(a.childCount if a else 0):
        w = a.getChildAtIndex(i)
        if w is not None and w.name == title and w.getRoleName() == role:
            return w
    return None


def window(desk, title, role="frame"):
    return wait_for(role + " " + title, lambda: top_level(desk, title, role))


def focus_desktop(desk, check):
    """Gives the desktop's X window the keys and checks that its bar's first button has the
    focus, as it has when the program starts; gives the desktop's frame."""
    desktop = window(desk, DESKTOP)
    xdo("windowfocus", "--sync", wait_for("the desktop's X window", lambda: x_window(DESKTOP)))
    close_down = named(desktop, "push button", "Close Down Velmora Software Desktop")
    check(close_down is not None and until(lambda: has_focus(close_down)), "the desktop's first bar button has the focus")
    return desktop


class Checks:
    def __init__(self):
        self.count = 0
        self.failures = []

    def check(self, ok, what):
        self.count += 1
        if not ok:
            self.failures.append(what)
            print("FAILED:", what)

    def report(self):
        print("%d passed, %d failed" % (self.count - len(self.failures), len(self.failures)))
        return 1 if self.failures else 0


def inner(program, top, session):
    # The client is on the accessibility bus before the program starts, as a screen reader is.
    import pyatspi  # noqa: F401
    from gi.repository import GLib  # noqa: F401

    reason = unreachable_display()
    if reason:
        print("FAILED: the test cannot start:", reason)
        print("0 passed, 1 failed")
        return 1
    data = os.path.join(top, "data")
    os.makedirs(data, exist_ok=True)
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    desk = subprocess.Popen([program], cwd=data, env=env)
    checks = Checks()
    try:
        session(desk, checks.check, data, top)
    except Exception as e:  # the check that could not go on counts as one more failed check
        checks.check(False, str(e))
    finally:
        if desk.poll() is None:
            desk.kill()
            desk.wait()
    return checks.report()


def main(script, doc, display, session):
    if len(sys.argv) == 4 and sys.argv[1] == "--inner":
        sys.exit(inner(sys.argv[2], sys.argv[3], session))
    if len(sys.argv) != 2:
        sys.exit(doc)
    sys.exit(outer(os.path.abspath(script), os.path.abspath(sys.argv[1]), display))

#!/usr/bin/python3
"""What a screen reader finds in the running desktop, read over AT-SPI as one would read it.

Runs the program on a private X server and a private session bus (which starts the
accessibility bus), lists its accessible tree and checks that every window goes by its title,
every bar button by its hint with its role and can take the focus, the greeting box's picture
buttons by their captions and the clock by its time and date; buttons are pressed through their
actions. Then, with keys alone typed through the X server, a user opens the calendar, takes a
day to the notes book and saves a note there, exchanges two puzzle pieces and saves the board,
and sets home in the world view: what the reader hears on the way is checked, and so are the
files written and the pixels on the screen.

    screen_reader_test.py PROGRAM
"""
import ctypes
import datetime
import os
import re
import struct
import subprocess
import time

from atspi_harness import application, main, tree, wait_for, window as top_window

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


def xdo(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True, timeout=10).stdout.strip()


def keys(*names):
    # One key at a time, as a user types them, each given time to arrive.
    for name in names:
        xdo("key", name)
        time.sleep(0.15)


def x_window(title):
    for wid in xdo("search", "--name", "^" + re.escape(title) + "$").split():
        if xdo("getwindowname", wid) == title:
            return wid
    return None


def pointer():
    found = dict(kv.split(":") for kv in xdo("getmouselocation").split()[:2])
    return int(found["x"]), int(found["y"])


class Screen:
    """The X server's pixels, read through Xlib."""

    def __init__(self):
        x = ctypes.cdll.LoadLibrary("libX11.so.6")
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XGetImage.restype = ctypes.c_void_p
        x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_int] * 2 + [ctypes.c_uint] * 2 + [
            ctypes.c_ulong, ctypes.c_int]
        x.XGetPixel.restype = ctypes.c_ulong
        x.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
        x.XDestroyImage.argtypes = [ctypes.c_void_p]
        self.x = x
        self.display = x.XOpenDisplay(None)
        self.root = x.XDefaultRootWindow(self.display)

    def pixels(self, left, top, width, height):
        image = self.x.XGetImage(self.display, self.root, left, top, width, height, 0xFFFFFFFF, 2)
        rows = [[self.x.XGetPixel(image, i, j) & 0xFFFFFF for i in range(width)] for j in range(height)]
        self.x.XDestroyImage(image)
        return rows


def read_ints(path, offset, count):
    with open(path, "rb") as f:
        data = f.read()
    return list(struct.unpack_from("<%di" % count, data, offset))


def notes_records(path):
    with open(path, "rb") as f:
        data = f.read()
    for at in range(0, len(data) - 549, 550):
        year, month, day = struct.unpack_from("<3i", data, at)
        yield (day, month, year), data[at + 40:at + 550].split(b"\0")[0]


def long_date(d):
    return "%s %d %s %d" % (d.strftime("%A"), d.day, d.strftime("%B"), d.year)


def session(desk, check, data, top):
    import pyatspi
    from gi.repository import GLib

    def window(title, role):
        return top_window(desk, title, role)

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

    a = wait_for("the program on the accessibility bus", lambda: application(desk))
    desktop = window("VELMORA SOFTWARE - Desktop", "frame")
    print("The desktop as a screen reader lists it:")
    for depth, role, name, _ in tree(desktop):
        print("  " * depth + role + (": " + name if name else ""))
    for role, hint in DESKTOP_BUTTONS:
        check(named(desktop, role, hint) is not None, role + " " + hint)
    unnamed = [r for _, r, n, _ in tree(a) if r in ("push button", "radio button") and not n]
    check(not unnamed, "no button without a name (%d found)" % len(unnamed))
    check(named(desktop, "tool bar", "Desktop tool bar") is not None, "the desktop's bar goes by its name")
    unfocusable = [n for _, r, n, node in tree(desktop) if r in ("push button", "radio button")
                   and not node.getState().contains(pyatspi.STATE_FOCUSABLE)]
    check(not unfocusable, "every bar button can take the focus, not: %r" % unfocusable)

    by_keys(desktop, check, window, named, pyatspi, GLib, data=data)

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


def by_keys(desktop, check, window, named, pyatspi, GLib, data):
    """Keys alone, typed through the X server, in every window."""
    heard = []

    def on_focus(event):
        try:
            if event.detail1 == 1 and event.source is not None:
                heard.append((event.source.getRoleName(), event.source.name or ""))
        except Exception:  # a part that went before it was read
            pass

    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")

    def listen(seconds=0.6):
        end = time.monotonic() + seconds
        context = GLib.MainContext.default()
        while time.monotonic() < end:
            while context.pending():
                context.iteration(False)
            time.sleep(0.02)

    def heard_since(mark):
        listen()
        return heard[mark:]

    def files(name):
        for place in (os.path.join(data, "velmora", name), os.path.join(data, name)):
            if os.path.exists(place):
                return place
        return None

    screen = Screen()
    today = datetime.date.today()
    xdo("windowfocus", "--sync", x_window("VELMORA SOFTWARE - Desktop"))
    listen()

    # The calendar from the desktop: Tab into the bar, along it to the calendar's button, Space.
    mark = len(heard)
    keys("Tab", "Right", "Right", "Right")
    said = heard_since(mark)
    check(("push button", "Open or Bring to Top the Calendar Window") in said,
          "the calendar's button is heard as it takes the focus, heard %r" % said)
    keys("space")
    calendar = window("Calendar - click on a month", "frame")
    check(x_window("Calendar - click on a month") is not None, "the calendar is on the X screen")
    month = "%s %d" % (today.strftime("%B"), today.year)
    table = named(calendar, "table", month)
    check(table is not None, "the calendar's month %s is a table" % month)
    print("The calendar as a screen reader lists it (one month of fifteen):")
    if table is not None:
        print("  table: " + month)
        for i in range(min(table.childCount, 10)):
            print("    table cell: " + (table.getChildAtIndex(i).name or ""))

    # A day a week on, opened in detail and taken to the notes book, where a note is saved.
    mark = len(heard)
    keys("Down")
    week_on = today + datetime.timedelta(days=7)
    said = heard_since(mark)
    check(any(r == "table cell" and n.startswith(long_date(week_on)) for r, n in said),
          "the cursor's day is heard: %s, heard %r" % (long_date(week_on), said))
    keys("Return")
    detail = "%s %d in detail" % (week_on.strftime("%B"), week_on.year)
    check(wait_for(detail, lambda: named(calendar, "table", detail)) is not None, "Enter opens the month in detail")
    keys("Return")
    window("Notes for a Date", "frame")
    time.sleep(0.5)
    xdo("type", "--delay", "60", "Dentist")
    keys("ctrl+s")
    time.sleep(0.5)
    notes_file = files("velds0.tnf")
    saved = [text for day, text in notes_records(notes_file)] if notes_file else []
    days = [day for day, text in notes_records(notes_file)] if notes_file else []
    check((week_on.day, week_on.month, week_on.year) in days and any(t.endswith(b"Dentist") or b"Dentist" in t
                                                                    for t in saved),
          "the note typed on the day taken from the calendar is in the notes file")

    # The puzzle: opened from the desktop's bar, an easy board, two pieces exchanged, saved.
    xdo("windowfocus", "--sync", x_window("VELMORA SOFTWARE - Desktop"))
    keys("Right", "Right", "Right", "Right", "space")
    puzzle = window("Puzzle", "frame")
    time.sleep(0.5)
    keys("Tab", "Down", "Down", "space", "shift+Tab")
    pieces = wait_for("the puzzle's table", lambda: named(puzzle, "table", "Puzzle pieces"))
    first, second = pieces.getChildAtIndex(0), pieces.getChildAtIndex(1)
    names_before = (first.name, second.name)
    boxes = [c.queryComponent().getExtents(pyatspi.DESKTOP_COORDS) for c in (first, second)]
    inner_part = lambda b: screen.pixels(b.x + 8, b.y + 8, b.width - 16, b.height - 16)
    shown_before = [inner_part(b) for b in boxes]
    mark = len(heard)
    keys("space", "Right")
    said = heard_since(mark)
    check(any(r == "table cell" and n.startswith("row 1, column 2, ") for r, n in said),
          "the piece under the puzzle's cursor is heard as it moves, heard %r" % said)
    keys("space")
    listen()
    names_after = (pieces.getChildAtIndex(0).name, pieces.getChildAtIndex(1).name)
    print("The puzzle's first two pieces as a screen reader hears them, before and after the exchange:")
    print("  %r\n  %r" % (names_before, names_after))
    check(names_after[0].split(", ", 2)[2:] != names_before[0].split(", ", 2)[2:] or names_before[0] == names_before[1],
          "the exchanged pieces are named anew")
    shown_after = [inner_part(b) for b in boxes]
    check(shown_after[0] == shown_before[1] and shown_after[1] == shown_before[0],
          "the two pieces changed places on the screen")
    keys("Tab", "Down", "Down", "Down", "Down", "Down", "space")
    time.sleep(0.5)
    keys("Return")
    set_file = files("velds0.set")
    check(set_file is not None, "the parameter file is written")
    if set_file:
        # Cells count column by column; a cell shows the piece of the column of its column
        # source and the row of its row source.
        columns, rows = read_ints(set_file, 400, 5), read_ints(set_file, 800, 5)
        check(read_ints(set_file, 396, 1) == [0], "an easy board is saved")
        for name, cell in zip(names_after, (0, 4)):
            piece = "row %d, column %d" % (rows[cell] % 4 + 1, columns[cell] // 4 + 1)
            check(name.endswith(piece) or (name.endswith("in place") and name.startswith(piece)),
                  "the saved board holds the exchange: %r and %s" % (name, piece))

    # The world view: home set with the arrows and Enter.
    xdo("windowfocus", "--sync", x_window("VELMORA SOFTWARE - Desktop"))
    keys("Left", "Left", "space")
    world = window("World Time View", "frame")
    time.sleep(0.8)
    mark = len(heard)
    keys("Tab", "Left")
    said = heard_since(mark)
    check(("push button", "Set your home location") in said,
          "the world view's bar is entered and walked round to its last button, heard %r" % said)
    keys("space")
    time.sleep(0.3)
    prompt = "Click on the screen where HOME is for the current Time"
    check(wait_for("the prompt", lambda: named(world, "label", prompt)) is not None, "the prompt is heard as text")
    view = next(node for _, r, n, node in tree(world) if r == "filler")
    origin = view.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    xdo("mousemove", str(origin.x + 200), str(origin.y + 150))
    time.sleep(0.2)
    keys("Right", "Right", "Right", "shift+Down")
    at = pointer()
    check(at == (origin.x + 203, origin.y + 160), "the arrows moved the pointer to %r" % (at,))
    keys("Return")
    time.sleep(0.5)
    set_file = files("velds0.set")
    home = read_ints(set_file, 40, 2) if set_file else None
    check(home == [203 - 25 - 10, 160 - 10], "home is stored where the pointer stood, got %r" % (home,))
    check(named(world, "label", prompt) is None, "the prompt is gone once home is set")
    texts = [n for _, r, n, _ in tree(world) if r == "label"]
    print("The world view as a screen reader lists its text:", texts)
    for frame in (calendar, puzzle, world):
        buttons = [(n, node) for _, r, n, node in tree(frame) if r in ("push button", "radio button")]
        for _, node in buttons:
            node.clearCache()  # states as the program tells them now, not as events left them
        unfocusable = [n for n, node in buttons if not node.getState().contains(pyatspi.STATE_FOCUSABLE)]
        check(not unfocusable, "every button of %s can take the focus, not: %r" % (frame.name, unfocusable))


if __name__ == "__main__":
    main(__file__, __doc__, 176, session)

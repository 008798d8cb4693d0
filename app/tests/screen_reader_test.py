#!/usr/bin/python3
"""What a screen reader finds in the running desktop, read over AT-SPI as one would read it.

Runs the program on a private X server and a private session bus (which starts the
accessibility bus), lists its accessible tree and checks that every window goes by its title,
every bar button by its hint with its role and can take the focus (in every window with a bar),
the greeting box's picture buttons by their captions and the clock by its time and date;
buttons are pressed through their actions. Then, with keys alone typed through the X server, a
user opens the calendar, takes a day to the notes book and saves a note there, exchanges two
puzzle pieces and saves the board, sets home in the world view, and moves between the greeting
box's buttons and closes it with Enter: what the reader hears on the way is checked (never a part
without a name, and the calendar and the puzzle by their names before the cursor's cell, on which
the reader rests), and so are the files written and the pixels on the screen.

    screen_reader_test.py PROGRAM
"""
import ctypes
import datetime
import os
import re
import struct

from atspi_harness import (DESKTOP, Focus, application, focus_desktop, keys, main, named, notes_records,
                           print_tree, top_level, tree, until, wait_for, window as top_window, x_window, xdo)

GREETING = "VELMORA SOFTWARE"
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


def long_date(d):
    return "%s %d %s %d" % (d.strftime("%A"), d.day, d.strftime("%B"), d.year)


def session(desk, check, data, top):
    import pyatspi

    focus = Focus()

    def window(title, role):
        return top_window(desk, title, role)

    def press(node):
        action = node.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        check("Press" in names, "a press action on " + node.name)
        action.doAction(names.index("Press") if "Press" in names else 0)

    a = wait_for("the program on the accessibility bus", lambda: application(desk))
    desktop = window(DESKTOP, "frame")
    print_tree("The desktop as a screen reader lists it:", desktop)
    for role, hint in DESKTOP_BUTTONS:
        check(named(desktop, role, hint) is not None, role + " " + hint)
    unnamed = [r for _, r, n, _ in tree(a) if r in ("push button", "radio button") and not n]
    check(not unnamed, "no button without a name (%d found)" % len(unnamed))
    check(named(desktop, "tool bar", "Desktop tool bar") is not None, "the desktop's bar goes by its name")
    unfocusable = [n for _, r, n, node in tree(desktop) if r in ("push button", "radio button")
                   and not node.getState().contains(pyatspi.STATE_FOCUSABLE)]
    check(not unfocusable, "every bar button can take the focus, not: %r" % unfocusable)

    by_keys(desk, check, window, focus, pyatspi, data=data)

    press(named(desktop, "push button", "Bring up the little Clock"))
    clock = window("Time", "frame")
    texts = until(lambda: [n for _, r, n, _ in tree(clock) if r == "label" and CLOCK_TEXT.match(n)])
    check(bool(texts), "the clock's time and date as text, got %r" % [n for _, r, n, _ in tree(clock) if r == "label"])

    press(named(desktop, "push button", "Open or Bring to Top The Notes Window"))
    notes = window("Notes for a Date", "frame")
    for hint in NOTES_BUTTONS:
        check(named(notes, "push button", hint) is not None, "notes button " + hint)

    greeting_box(desk, check, window, press, focus, desktop, pyatspi)

    press(named(desktop, "push button", "Close Down Velmora Software Desktop"))
    check(desk.wait(timeout=10) == 0, "the program closes down when its button is pressed")


def greeting_box(desk, check, window, press, focus, desktop, pyatspi):
    """The greeting box, opened from the desktop's bar: its picture buttons by their captions,
    heard in turn as Tab and Shift+Tab move between them, and Enter pressing EXIT."""
    opened = focus.mark()
    press(named(desktop, "push button", "About Velmora Software"))
    box = window(GREETING, "dialog")
    print_tree("The greeting box as a screen reader lists it:", box)
    for caption in ("RUN", "EXIT"):
        button = named(box, "push button", caption)
        check(button is not None and button.getState().contains(pyatspi.STATE_FOCUSABLE),
              "the greeting box's button %s goes by its caption and can take the focus" % caption)
    run, leave = ("push button", "RUN"), ("push button", "EXIT")
    xdo("windowfocus", "--sync", x_window(GREETING))
    said = focus.since(0, lambda said: said[-1:] in ([run], [leave]))
    check(said[-1:] in ([run], [leave]), "one of the greeting box's buttons has the focus, last heard %r" % said[-1:])
    first = said[-1] if said[-1:] in ([run], [leave]) else run
    other = leave if first == run else run
    # Keys wait while the figures fly in: the first Tab may be answered only once they have landed.
    mark = focus.mark()
    keys("Tab")
    said = focus.since(mark, lambda said: said[-1:] == [other], seconds=30)
    check(said == [other], "Tab takes the focus from %s to %s, heard %r" % (first[1], other[1], said))
    mark = focus.mark()
    keys("Tab", "shift+Tab")
    said = focus.since(mark, lambda said: len(said) >= 2)
    check(said == [first, other], "Tab and Shift+Tab move it back and forth, heard %r" % said)
    if other != leave:
        mark = focus.mark()
        keys("Tab")
        focus.since(mark, lambda said: said[-1:] == [leave])
    keys("Return")
    check(until(lambda: top_level(desk, GREETING, "dialog") is None and x_window(GREETING) is None),
          "Enter on EXIT closes the greeting box")
    focus.print_heard("In the greeting box the focus went to, in order:", opened)


def by_keys(desk, check, window, focus, pyatspi, data):
    """Keys alone, typed through the X server, in every window."""

    def files(name):
        for place in (os.path.join(data, "velmora", name), os.path.join(data, name)):
            if os.path.exists(place):
                return place
        return None

    def last_heard(part):
        """Waits for part, (role, name), to have the focus; whether it has."""
        return focus.last(part) == [part]

    def cell(starts):
        return lambda part: part[0] == "table cell" and part[1].startswith(starts)

    def heard_cell(mark, starts):
        """What was heard since mark, once a table cell whose name starts so has taken the focus."""
        return focus.since(mark, lambda said: any(map(cell(starts), said)))

    def rests_on_cell(mark, view, starts):
        """Whether the focus came to view, (role, name), and then to a table cell whose name starts
        so, and stays on the cell; what was heard since mark."""
        def rests(said):
            return view in said[:-1] and cell(starts)(said[-1])
        focus.since(mark, rests)
        until(lambda: False, seconds=0.5)  # anything heard after the cell
        said = focus.heard[mark:]
        return rests(said) and all(name for _, name in said), said

    def has_keyboard(title):
        """Waits for the X server to give keys to that window; whether it does."""
        return until(lambda: xdo("getwindowfocus") == x_window(title))

    calendar_button = ("push button", "Open or Bring to Top the Calendar Window")
    months, board, world_map = ("panel", "Months"), ("panel", "Puzzle board"), ("image", "World map")
    puzzle_button = ("push button", "Open or Bring to Top The Puzzle Window")
    screen = Screen()
    today = datetime.date.today()
    focus_desktop(desk, check)

    # The calendar from the desktop: Tab into the bar, along it to the calendar's button, Space.
    mark = focus.mark()
    keys("Tab", "Right", "Right", "Right")
    said = focus.since(mark, lambda said: calendar_button in said)
    check(calendar_button in said, "the calendar's button is heard as it takes the focus, heard %r" % said)
    mark = focus.mark()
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
    rests, said = rests_on_cell(mark, months, long_date(today))
    check(rests, "the calendar opens heard by name, then today's cell, which keeps the focus, heard %r" % said)
    mark = focus.mark()
    keys("Tab")
    said = focus.since(mark, lambda said: said[-1:] and said[-1][0] == "push button")
    check(said[-1:] and said[-1][0] == "push button", "Tab takes the focus to the calendar's bar, heard %r" % said)
    mark = focus.mark()
    keys("shift+Tab")
    rests, said = rests_on_cell(mark, months, long_date(today))
    check(rests, "Shift+Tab back to the months: heard by name, then today's cell, which keeps the focus, heard %r"
          % said)

    # A day a week on, opened in detail and taken to the notes book, where a note is saved.
    mark = focus.mark()
    keys("Down")
    week_on = today + datetime.timedelta(days=7)
    said = heard_cell(mark, long_date(week_on))
    check(any(map(cell(long_date(week_on)), said)),
          "the cursor's day is heard: %s, heard %r" % (long_date(week_on), said))
    keys("Return")
    detail = "%s %d in detail" % (week_on.strftime("%B"), week_on.year)
    check(wait_for(detail, lambda: named(calendar, "table", detail)) is not None, "Enter opens the month in detail")
    keys("Return")
    notes = window("Notes for a Date", "frame")
    note = ("text", "Note for " + long_date(week_on))
    check(last_heard(note), "the note of the day taken from the calendar has the focus, heard %r" %
          focus.heard[-1:])
    xdo("type", "--delay", "60", "Dentist")
    keys("ctrl+s")

    def saved_note():
        place = files("velds0.tnf")
        return place and any(day == (week_on.day, week_on.month, week_on.year) and b"Dentist" in text
                             for day, _, text in notes_records(place))
    check(until(saved_note), "the note typed on the day taken from the calendar is in the notes file")

    # The puzzle: opened from the desktop's bar, an easy board, two pieces exchanged, saved.
    xdo("windowfocus", "--sync", x_window(DESKTOP))
    check(last_heard(calendar_button), "the desktop's bar has the focus back, heard %r" % focus.heard[-1:])
    mark = focus.mark()
    keys("Right", "Right", "Right", "Right", "space")
    puzzle = window("Puzzle", "frame")
    rests, said = rests_on_cell(mark, board, "row 1, column 1, ")
    check(puzzle_button in said and rests,
          "the puzzle's button, the board by name, then the piece under the puzzle's cursor are heard, the focus "
          "staying there, heard %r" % said)
    mark = focus.mark()
    keys("Tab", "Down", "Down", "space")
    easy = ("push button", "Set Puzzle to Easy Mode")
    check(last_heard(easy), "the puzzle's bar is walked by keys, heard %r" % focus.heard[mark:])
    mark = focus.mark()
    keys("shift+Tab")
    rests, said = rests_on_cell(mark, board, "row 1, column 1, ")
    check(rests, "Shift+Tab back to the board: the board by name, then the piece, which keeps the focus, heard %r"
          % said)
    pieces = wait_for("the puzzle's table", lambda: named(puzzle, "table", "Puzzle pieces"))
    first, second = pieces.getChildAtIndex(0), pieces.getChildAtIndex(1)
    names_before = (first.name, second.name)
    boxes = [c.queryComponent().getExtents(pyatspi.DESKTOP_COORDS) for c in (first, second)]
    inner_part = lambda b: screen.pixels(b.x + 8, b.y + 8, b.width - 16, b.height - 16)
    shown_before = [inner_part(b) for b in boxes]
    mark = focus.mark()
    keys("space", "Right")
    said = heard_cell(mark, "row 1, column 2, ")
    check(any(map(cell("row 1, column 2, "), said)),
          "the piece under the puzzle's cursor is heard as it moves, heard %r" % said)
    keys("space")
    names = lambda: (pieces.getChildAtIndex(0).name, pieces.getChildAtIndex(1).name)
    until(lambda: names() != names_before, seconds=5)
    names_after = names()
    print("The puzzle's first two pieces as a screen reader hears them, before and after the exchange:")
    print("  %r\n  %r" % (names_before, names_after))
    check(names_after[0].split(", ", 2)[2:] != names_before[0].split(", ", 2)[2:] or names_before[0] == names_before[1],
          "the exchanged pieces are named anew")
    exchanged = lambda: [inner_part(b) for b in boxes] == shown_before[::-1]
    check(until(exchanged, seconds=5), "the two pieces changed places on the screen")
    mark = focus.mark()
    keys("Tab", "Down", "Down", "Down", "Down", "Down", "space")
    ok = ("push button", "OK")
    said = focus.since(mark, lambda said: said[-1:] == [ok] and x_window("Saved") is not None)
    check(said[-1:] == [ok] and x_window("Saved") is not None,
          "the puzzle tells the board is saved, its OK button with the focus, heard %r" % said)
    keys("Return")
    check(until(lambda: x_window("Saved") is None), "Enter closes the puzzle's box")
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
    xdo("windowfocus", "--sync", x_window(DESKTOP))
    check(last_heard(puzzle_button), "the desktop's bar has the focus back, heard %r" % focus.heard[-1:])
    mark = focus.mark()
    keys("Left", "Left", "space")
    world = window("World Time View", "frame")
    check(has_keyboard("World Time View"), "the world view takes the keys once open")
    check(last_heard(world_map), "the world view opens with its map heard by name, heard %r" % focus.heard[mark:])
    mark = focus.mark()
    keys("Tab", "Left")
    set_home = ("push button", "Set your home location")
    said = focus.since(mark, lambda said: set_home in said)
    check(set_home in said, "the world view's bar is entered and walked round to its last button, heard %r" % said)
    mark = focus.mark()
    keys("space")
    check(last_heard(world_map), "setting home gives the map the focus, heard by name, heard %r" % focus.heard[mark:])
    prompt = "Click on the screen where HOME is for the current Time"
    check(wait_for("the prompt", lambda: named(world, "label", prompt)) is not None, "the prompt is heard as text")
    view = named(world, *world_map)
    origin = view.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    xdo("mousemove", "--sync", str(origin.x + 200), str(origin.y + 150))
    keys("Right", "Right", "Right", "shift+Down")
    moved = (origin.x + 203, origin.y + 160)
    check(until(lambda: pointer() == moved, seconds=5), "the arrows moved the pointer to %r, it is at %r" %
          (moved, pointer()))
    keys("Return")

    def home():
        place = files("velds0.set")
        return read_ints(place, 40, 2) if place else None
    stored = [203 - 25 - 10, 160 - 10]
    check(until(lambda: home() == stored, seconds=5), "home is stored where the pointer stood, got %r" % (home(),))
    check(until(lambda: named(world, "label", prompt) is None, seconds=5), "the prompt is gone once home is set")
    texts = [n for _, r, n, _ in tree(world) if r == "label"]
    print("The world view as a screen reader lists its text:", texts)
    for frame in (calendar, notes, puzzle, world):
        buttons = [(n, node) for _, r, n, node in tree(frame) if r in ("push button", "radio button")]
        for _, node in buttons:
            node.clearCache()  # states as the program tells them now, not as events left them
        unfocusable = [n for n, node in buttons if not node.getState().contains(pyatspi.STATE_FOCUSABLE)]
        check(len(buttons) > 4 and not unfocusable, "every one of the %d bar buttons of %s can take the focus, not: %r"
              % (len(buttons), frame.name, unfocusable))
    nameless = [role for role, name in focus.heard if not name]
    check(not nameless, "every part that took the focus was heard by a name, not: %r" % nameless)
    focus.print_heard("The focus went to, in order:")


if __name__ == "__main__":
    main(__file__, __doc__, 176, session)

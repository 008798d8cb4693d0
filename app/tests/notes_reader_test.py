#!/usr/bin/python3
"""The notes book read over AT-SPI and used by keys alone, on a private X server and bus.

Opens the notes book from the desktop with the arrows and Space, checks what a screen reader
hears of it (the note named by its day, the info box as a label, the focus moving), then sets
the blue flag with Ctrl+2 and saves with Ctrl+S, and checks the notes file and the flag shown on
the screen.

    notes_reader_test.py PROGRAM
"""
import os
import struct
import subprocess
import time

from atspi_harness import application, main, tree, wait_for, window

BITMAPS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "bitmaps")
RECORD = 550
FLAG_OFFSET = 12
BLUE = 2
# Where the flag shows in the notes window, from the top-left of its info box's label.
FLAG_FROM_LABEL = (395 - 306, 57 - 51)


def session(desk, check, data, top):
    import pyatspi
    from gi.repository import GLib

    focused = []  # (role, name) of each part that took the focus, in order

    def on_focus(event):
        if event.detail1 == 1 and event.source is not None:
            focused.append((event.source.getRoleName(), event.source.name or ""))

    def pump(seconds):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            while GLib.MainContext.default().iteration(False):
                pass
            time.sleep(0.02)

    def keys(*names):
        subprocess.run(["xdotool", "key", "--delay", "60", *names], check=True)
        pump(0.5)

    def with_role(node, role):
        return [(n, found) for _, r, n, found in tree(node) if r == role]

    def stored_flag():
        with open(os.path.join(data, "velmora", "velds0.tnf"), "rb") as f:
            first = f.read(RECORD)
        return struct.unpack_from("<i", first, FLAG_OFFSET)[0]

    def shows_flag(label, bitmap):
        x, y, _, _ = label.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        shot = os.path.join(top, "screen.png")
        subprocess.run(["import", "-window", "root", shot], check=True)
        flag = os.path.join(top, "flag.png")
        subprocess.run(["convert", shot, "-crop", "25x20+%d+%d" % (x + FLAG_FROM_LABEL[0], y + FLAG_FROM_LABEL[1]),
                        "+repage", flag], check=True)
        out = subprocess.run(["compare", "-metric", "AE", flag, os.path.join(BITMAPS, bitmap), "null:"],
                             capture_output=True, text=True)
        return out.stderr.strip() == "0"

    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    wait_for("the program on the accessibility bus", lambda: application(desk))
    window(desk, "VELMORA SOFTWARE - Desktop")
    desk_id = wait_for("the desktop's X window", lambda: subprocess.run(
        ["xdotool", "search", "--name", "^VELMORA SOFTWARE - Desktop$"],
        capture_output=True, text=True).stdout.split()[:1] or None)[0]
    subprocess.run(["xdotool", "windowfocus", "--sync", desk_id], check=True)
    pump(0.5)
    # The bar's first button has the focus; the notes book's is the seventh.
    keys(*["Right"] * 6)
    check(focused[-1:] == [("push button", "Open or Bring to Top The Notes Window")],
          "the arrows reach the notes book's button, focus went to %r" % focused[-1:])
    keys("space")
    notes = window(desk, "Notes for a Date")
    pump(0.5)
    print("The notes book as a screen reader lists it:")
    for depth, role, name, _ in tree(notes):
        print("  " * depth + role + (": " + name if name else ""))

    texts = with_role(notes, "text")
    labels = with_role(notes, "label")
    check(len(texts) == 1 and texts[0][0].startswith("Note for "), "the note named by its day, got %r" %
          [n for n, _ in texts])
    day = texts[0][0][len("Note for "):] if texts else "?"
    check([n for n, _ in labels] == ["Notes For: %s, red flag" % day],
          "the info box as a label, got %r" % [n for n, _ in labels])
    editor = texts[0][1] if texts else None
    if editor is not None and not editor.getState().contains(pyatspi.STATE_FOCUSED):
        editor.queryComponent().grabFocus()
        pump(0.5)
    check(focused[-1:] == [("text", "Note for " + day)], "the note takes the focus, got %r" % focused[-1:])

    keys("ctrl+Tab")
    check(focused and focused[-1][0] == "push button", "Ctrl+Tab leaves the note, focus went to %r" % focused[-1:])
    keys("shift+Tab")
    check(focused[-1:] == [("text", "Note for " + day)], "Shift+Tab comes back to it, got %r" % focused[-1:])

    keys("ctrl+2", "ctrl+s")
    check(stored_flag() == BLUE, "Ctrl+2 and Ctrl+S store the blue flag, the file holds %d" % stored_flag())
    labels = with_role(notes, "label")
    check([n for n, _ in labels] == ["Notes For: %s, blue flag" % day], "the label follows, got %r" %
          [n for n, _ in labels])
    check(bool(labels) and shows_flag(labels[0][1], "137.bmp"), "the blue flag shows on the screen")
    print("The focus went to, in order:")
    for role, name in focused:
        print("  " + role + ": " + name)


if __name__ == "__main__":
    main(__file__, __doc__, 184, session)

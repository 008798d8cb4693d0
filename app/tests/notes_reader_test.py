#!/usr/bin/python3
"""The notes book read over AT-SPI and used by keys alone, on a private X server and bus.

Opens the notes book from the desktop with the arrows and Space, checks what a screen reader
hears of it (the note named by its day, the info box as a label, the focus moving out of the
note, along every button of the bar and back), then sets the blue flag with Ctrl+2 and saves
with Ctrl+S, and checks the notes file and the flag shown on the screen.

    notes_reader_test.py PROGRAM
"""
import os
import subprocess

from atspi_harness import (Focus, application, focus_desktop, keys, main, notes_records, print_tree, until,
                           wait_for, window, with_role)

BITMAPS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "bitmaps")
BLUE = 2
# Where the flag shows in the notes window, from the top-left of its info box's label.
FLAG_FROM_LABEL = (395 - 306, 57 - 51)


def session(desk, check, data, top):
    import pyatspi

    focus = Focus()

    def stored_flag():
        try:
            return next(notes_records(os.path.join(data, "velmora", "velds0.tnf")))[1]
        except (OSError, StopIteration):
            return None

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

    wait_for("the program on the accessibility bus", lambda: application(desk))
    # The bar's first button has the focus; the notes book's is the seventh.
    focus_desktop(desk, check)
    mark = focus.mark()
    keys(*["Right"] * 6)
    said = focus.last(("push button", "Open or Bring to Top The Notes Window"), mark)
    check(said == [("push button", "Open or Bring to Top The Notes Window")],
          "the arrows reach the notes book's button, focus went to %r" % said)
    mark = focus.mark()
    keys("space")
    notes = window(desk, "Notes for a Date")
    print_tree("The notes book as a screen reader lists it:", notes)

    texts = with_role(notes, "text")
    labels = with_role(notes, "label")
    check(len(texts) == 1 and texts[0][0].startswith("Note for "), "the note named by its day, got %r" %
          [n for n, _ in texts])
    day = texts[0][0][len("Note for "):] if texts else "?"
    check([n for n, _ in labels] == ["Notes For: %s, red flag" % day],
          "the info box as a label, got %r" % [n for n, _ in labels])
    note = ("text", "Note for " + day)
    said = focus.last(note, mark, seconds=3)
    editor = texts[0][1] if texts else None
    if said != [note] and editor is not None:
        mark = focus.mark()
        editor.queryComponent().grabFocus()
        said = focus.last(note, mark)
    check(said == [note], "the note takes the focus, got %r" % said)

    # Out of the note into the bar, along every button of it that can be pressed in the bar's
    # order and round to the first again, and back.
    bar = [n for n, b in with_role(notes, "push button") if b.getState().contains(pyatspi.STATE_SENSITIVE)]
    mark = focus.mark()
    keys("ctrl+Tab")
    said = focus.since(mark, lambda said: said[-1:] and said[-1][0] == "push button")
    check(said[-1:] == [("push button", bar[0] if bar else "")],
          "Ctrl+Tab leaves the note for the bar's first button, focus went to %r" % said[-1:])
    mark = focus.mark()
    keys(*["Right"] * len(bar))
    walked = [("push button", n) for n in bar[1:] + bar[:1]]
    said = focus.since(mark, lambda said: len(said) >= len(walked))
    check(len(bar) > 10 and said == walked,
          "Right takes the focus to each of the notes bar's %d buttons in turn, heard %r" % (len(bar), said))
    mark = focus.mark()
    keys("shift+Tab")
    said = focus.last(note, mark)
    check(said == [note], "Shift+Tab comes back to the note, got %r" % said)

    keys("ctrl+2", "ctrl+s")
    check(until(lambda: stored_flag() == BLUE), "Ctrl+2 and Ctrl+S store the blue flag, the file holds %r" %
          stored_flag())
    blue = ["Notes For: %s, blue flag" % day]
    labels = until(lambda: [n for n, _ in with_role(notes, "label")] == blue and with_role(notes, "label")) or []
    check([n for n, _ in labels] == blue, "the label follows, got %r" % [n for n, _ in with_role(notes, "label")])
    check(bool(labels) and until(lambda: shows_flag(labels[0][1], "137.bmp"), seconds=5),
          "the blue flag shows on the screen")
    focus.print_heard("The focus went to, in order:")


if __name__ == "__main__":
    main(__file__, __doc__, 184, session)

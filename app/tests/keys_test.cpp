// Keys a user expects, each running the command of a button: F1 help from any window; in the
// notes book Ctrl+S save, Ctrl+Page Up and Down a day, with Shift too a month, while Page Up and
// Down stay the editor's; Ctrl+W closes a companion.
// The bars by keyboard: Tab and Shift+Tab between a window's bar and its other parts, Left and
// Right along a bar, Space and Enter press, and the focus mark only once keys are used.

#include <memory>
#include <string>
#include <tuple>

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QWidget>
#include <gtest/gtest.h>

#include "app/tests/running_desktop.h"
#include "app/velmora_app.h"
#include "calendar/calendar_commands.h"
#include "calendar/calendar_window.h"
#include "puzzle/puzzle_commands.h"
#include "puzzle/puzzle_window.h"
#include "platform/cursor.h"
#include "platform/cursor_clip.h"
#include "shared/parameter_file.h"
#include "world/world_window.h"
#include "desktop/desktop_commands.h"
#include "notes/notes_edit.h"
#include "notes/notes_file.h"
#include "notes/notes_window.h"
#include "platform/control_bar.h"
#include "platform/frame.h"
#include "shared/program_values.h"
#include "shared/velmora_frames.h"
#include "world/world_commands.h"
#include "tests/fake_services.h"

namespace {

// The command of the bar button with the focus; 0 for anything else.
int FocusedCommand() {
    // With no focus at all the pointer is null and the cast gives null too. A button that carries
    // no command property also answers 0, as an invalid QVariant converts to that.
    QWidget* focus = QApplication::focusWidget();
    auto* b = qobject_cast<QAbstractButton*>(focus);
    return b ? b->property("wlCommand").toInt() : 0;
}

// Adds to the running desktop the few helpers that the key tests share. The notes helpers use the
// open window without a check, so a test must send CM_NOTES before calling them.
class Keys : public RunningDesktop {
protected:
    TEditWindow& NotesBook() { return *wl::WindowOf<TEditWindow>(Program().notes); }
    QWidget* NotesEditor() { return NotesBook().Editor().Widget(); }
    // Dates are compared as day, month, year throughout these tests. The window is updated first,
    // so that a repaint still due is done before the fields are read.
    std::tuple<int, int, int> Shown() {
        NotesBook().UpdateWindow();
        return {Notes().day, Notes().month, Notes().year};
    }
    // The window with the focus once the window opened by its command is the active one.
    template <class W>
    W* OpenFocused(int command, const std::string& title) {
        OpenActive(command, title);
        return dynamic_cast<W*>(wl::Window::FromWidget(QApplication::focusWidget()));
    }
};

TEST_F(Keys, CtrlPageUpAndDownTurnTheNotesBooksPagesAndPageUpAndDownStayTheEditors) {
    Command(CM_NOTES);
    NotesBook().Editor().SetFocus();
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::tuple<int, int, int> shown;
    };
    // Each step starts from the page the one before left, beginning at 10 March 1998: a day on, a
    // day back, a month back, a month on, then two plain keys that turn nothing. Page Down comes
    // before Page Up there because a caret on the first line could not move up. The last row adds
    // the keypad flag, which keys from the number pad carry.
    const Step steps[] = {
        {Qt::Key_PageDown, ctrl, {11, 3, 1998}},      {Qt::Key_PageUp, ctrl, {10, 3, 1998}},
        {Qt::Key_PageUp, ctrlShift, {10, 2, 1998}},   {Qt::Key_PageDown, ctrlShift, {10, 3, 1998}},
        {Qt::Key_PageDown, Qt::NoModifier, {10, 3, 1998}}, {Qt::Key_PageUp, Qt::NoModifier, {10, 3, 1998}},
        {Qt::Key_PageUp, ctrl | Qt::KeypadModifier, {9, 3, 1998}},
    };
    // The cast is unchecked and relies on the notes editor being built on a QPlainTextEdit.
    auto& editor = *static_cast<QPlainTextEdit*>(NotesEditor());
    for (const Step& s : steps) {
        const int caret = editor.textCursor().position();
        Key(NotesEditor(), s.key, s.modifiers);
        EXPECT_EQ(Shown(), s.shown) << s.key << " " << s.modifiers;
        // The editor's own keys move its caret through the note (10 March's has four lines).
        if (s.modifiers == Qt::NoModifier) {
            EXPECT_NE(editor.textCursor().position(), caret) << s.key;
        }
    }
}

TEST_F(Keys, CtrlSSavesTheNoteAsTheSaveButtonDoes) {
    Command(CM_NOTES);
    Key(NotesEditor(), Qt::Key_PageUp, Qt::ControlModifier);  // 9 March has no note
    NotesBook().Editor().SetFocus();
    NotesBook().Editor().Type("Dentist at 9");
    const size_t before = ReadFileBytes("velds0.tnf").size();
    Key(NotesEditor(), Qt::Key_S, Qt::ControlModifier);
    // The day had no record, so saving adds exactly one, 550 bytes long.
    EXPECT_EQ(ReadFileBytes("velds0.tnf").size(), before + 550);
    EXPECT_EQ(NotesBook().Editor().GetText(), "Dentist at 9");  // no "s" typed
    // A note saved without choosing a colour still gets a flag, the value 4.
    EXPECT_EQ(Notes().flagColour, 4);
}

TEST_F(Keys, InTheNotesBookCtrlAndADigitSetsAFlagAndCtrlDeleteRemovesThroughTheQuestion) {
    Command(CM_NOTES);
    Activate(TopLevelTitled(kNotesCaption));
    NotesBook().Editor().SetFocus();
    // Reads the file anew at each call and takes one byte counted from its start, so it can answer
    // for the first record alone.
    auto storedFlag = [] { return static_cast<int>(ReadFileBytes("velds0.tnf")[note::kFlag]); };
    const struct {
        Qt::Key key;
        int flag;
    } flags[] = {{Qt::Key_2, note::kBlue}, {Qt::Key_3, note::kGreen}, {Qt::Key_4, note::kPurple}, {Qt::Key_1, note::kRed}};
    for (const auto& f : flags) {
        Key(NotesEditor(), f.key, Qt::ControlModifier);
        EXPECT_EQ(Notes().flagColour, f.flag) << f.key;
        // The key has changed the flag in memory; the file is compared only after this save.
        Key(NotesEditor(), Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(storedFlag(), f.flag) << f.key;  // 10 March is the first record
    }
    EXPECT_EQ(NotesBook().Editor().GetText().find('2'), std::string::npos) << "nothing typed";
    // Ctrl+Delete asks as the bar's button does; No keeps the note, Yes removes it.
    const size_t notes = ReadFileBytes("velds0.tnf").size();
    // The answers are used in order: No for the first Ctrl+Delete, which leaves the size alone,
    // and Yes for the second, which takes one record of 550 bytes away.
    services.boxAnswers = {wl::IDNO, wl::IDYES};
    Key(NotesEditor(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(ReadFileBytes("velds0.tnf").size(), notes);
    Key(NotesEditor(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(ReadFileBytes("velds0.tnf").size(), notes - 550);
    // Two boxes mean that each press asked once and that the flag keys and saves before them asked
    // nothing.
    ASSERT_EQ(services.boxes.size(), 2u);
    EXPECT_EQ(services.boxes[0].text, "Remove the note and flag for Tuesday 10 March 1998?");
    EXPECT_EQ(services.boxes[0].caption, kNotesCaption);
    EXPECT_EQ(NotesBook().Editor().GetText(), "");
}

TEST_F(Keys, CtrlTabAndCtrlShiftTabLeaveTheNotesEditorWhereTabTypesATab) {
    Command(CM_NOTES);
    Activate(TopLevelTitled(kNotesCaption));
    // Qt reports Shift+Tab as Key_Backtab, so the second row uses that key together with the Shift
    // flag. The plain Tab is last, because it is the one that changes the text.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool leaves;
    } keys[] = {
        {Qt::Key_Tab, Qt::ControlModifier, true},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, true},
        {Qt::Key_Tab, Qt::NoModifier, false},
    };
    for (const auto& k : keys) {
        // The previous pass may have moved the focus away, so it is brought back and the events
        // are settled before the next key.
        NotesBook().Editor().SetFocus();
        SettleEvents();
        ASSERT_EQ(QApplication::focusWidget(), NotesEditor());
        const std::string before = NotesBook().Editor().GetText();
        // With the text the window system gives these keys.
        KeyToFocus(k.key, k.modifiers, QStringLiteral("\t"));
        EXPECT_EQ(QApplication::focusWidget() != NotesEditor(), k.leaves) << k.key << " " << k.modifiers;
        // Leaving and typing exclude each other: a key that moves the focus must not also put its
        // tab character into the note.
        EXPECT_EQ(NotesBook().Editor().GetText() != before, !k.leaves) << k.key << " " << k.modifiers;
    }
    // The tab went in at the caret, which was at the start of the note.
    EXPECT_EQ(NotesBook().Editor().GetText().substr(0, 1), "\t");
}

TEST_F(Keys, CtrlWClosesEachCompanionAndLeavesTheDesktop) {
    const std::pair<int, const char*> companions[] = {
        {CM_CALENDAR, kCalendarCaption}, {CM_NOTES, kNotesCaption}, {CM_WORLD, kWorldCaption},
        {CM_PUZZLE, kPuzzleCaption},     {CM_CLOCK, kClockCaption},
    };
    for (const auto& [command, title] : companions) {
        SCOPED_TRACE(title);
        Command(command);
        QWidget* top = TopLevelTitled(title);
        ASSERT_NE(top, nullptr);
        // The key goes to the part that holds the window's focus, as it would for a user. A window
        // without such a part gets it directly.
        QWidget* focused = top->focusWidget() ? top->focusWidget() : top;
        Key(focused, Qt::Key_W, Qt::ControlModifier);
        EXPECT_EQ(TopLevelTitled(title), nullptr);
    }
    // The program's own state has to agree with the windows: 0 stands for closed in all five
    // fields.
    EXPECT_EQ(std::make_tuple(Program().calendarOpen, Program().notesState, Program().worldOpen, Program().puzzleOpen,
                              Program().clockOpen),
              std::make_tuple(0, 0, 0, 0, 0));
    // The same key on the desktop itself must do nothing.
    Key(TopLevelTitled(kDesktopCaption), Qt::Key_W, Qt::ControlModifier);
    EXPECT_NE(TopLevelTitled(kDesktopCaption), nullptr);
}

TEST_F(Keys, F1OpensTheHelpAtThePartAboutTheWindowItWasPressedIn) {
    const std::pair<int, const char*> companions[] = {
        {CM_CALENDAR, kCalendarCaption}, {CM_NOTES, kNotesCaption}, {CM_WORLD, kWorldCaption},
        {CM_PUZZLE, kPuzzleCaption},     {CM_CLOCK, kClockCaption},
    };
    // Pressed on the desktop before any companion is opened. The companions then stay open one
    // after another, so the help has to follow the window that received the key and not just the
    // one that is there.
    Key(TopLevelTitled(kDesktopCaption), Qt::Key_F1);
    for (const auto& [command, title] : companions) {
        Command(command);
        QWidget* top = TopLevelTitled(title);
        ASSERT_NE(top, nullptr) << title;
        Key(top->focusWidget() ? top->focusWidget() : top, Qt::Key_F1);
    }
    Command(CM_HELP);  // the desktop's button: the help's top
    // The whole list is compared, so a missing, doubled or misplaced call fails. The last entry
    // names no part, because the button asks for the help as a whole.
    EXPECT_EQ(services.helpCalls,
              (std::vector<std::string>{"finder velhp.hlp at desktop", "finder velhp.hlp at calendar",
                                        "finder velhp.hlp at notes", "finder velhp.hlp at world",
                                        "finder velhp.hlp at puzzle", "finder velhp.hlp at clock",
                                        "finder velhp.hlp"}));
}

}  // namespace

namespace {

TEST_F(Keys, TheDesktopBarIsWalkedWithTheArrowsAndPressedWithSpaceOrEnter) {
    QWidget* desk = TopLevelTitled(kDesktopCaption);
    Activate(desk);
    ASSERT_EQ(FocusedCommand(), CM_CLOSEDOWN) << "the bar is the desktop's only part";
    // Every row continues from the button the row before reached. Left from the first button goes
    // round to the last, and Right from there returns to the first.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int focused;
    } steps[] = {
        {Qt::Key_Left, Qt::NoModifier, CM_HELP},       // round from the far end
        {Qt::Key_Right, Qt::NoModifier, CM_CLOSEDOWN},
        {Qt::Key_Right, Qt::NoModifier, CM_BACKGROUND},
        {Qt::Key_Right, Qt::NoModifier, CM_SHRINK},
        {Qt::Key_Right, Qt::NoModifier, CM_CALENDAR},
        {Qt::Key_Tab, Qt::NoModifier, CM_CALENDAR},    // out of the bar and back in where it was
        {Qt::Key_Backtab, Qt::ShiftModifier, CM_CALENDAR},
    };
    for (const auto& s : steps) {
        KeyToFocus(s.key, s.modifiers);
        EXPECT_EQ(FocusedCommand(), s.focused) << s.key;
    }
    // Space presses the button that the walk ended on, which is the calendar's.
    KeyToFocus(Qt::Key_Space);
    EXPECT_EQ(Program().calendarOpen, kOpen);
}

TEST_F(Keys, AnExclusivePairIsPressedByKeysAsByAClick) {
    Command(CM_WORLD);
    QWidget* world = TopLevelTitled(kWorldCaption);
    Activate(world);
    wl::ControlBar* bar = nullptr;
    // A widget inside the bar could lead to the same window object, so only the bar's own widget
    // is accepted.
    for (QWidget* w : world->findChildren<QWidget*>())
        if (auto* b = dynamic_cast<wl::ControlBar*>(wl::Window::FromWidget(w)); b && b->Widget() == w) bar = b;
    ASSERT_NE(bar, nullptr);
    // The focus arrives with the reason that the Tab key would give it.
    bar->Button(CM_SHOW_CITIES)->setFocus(Qt::TabFocusReason);
    KeyToFocus(Qt::Key_Space);
    EXPECT_TRUE(bar->IsDown(CM_SHOW_CITIES));
    KeyToFocus(Qt::Key_Right);
    ASSERT_EQ(FocusedCommand(), CM_HIDE_CITIES);
    // Return presses the second button of the pair, and the first has to come up by itself.
    KeyToFocus(Qt::Key_Return);
    EXPECT_TRUE(bar->IsDown(CM_HIDE_CITIES));
    EXPECT_FALSE(bar->IsDown(CM_SHOW_CITIES));
    KeyToFocus(Qt::Key_Left);
    // Key_Enter is the one on the number pad and Key_Return the one on the main keyboard; both
    // have to press.
    KeyToFocus(Qt::Key_Enter);
    EXPECT_TRUE(bar->IsDown(CM_SHOW_CITIES));
    EXPECT_FALSE(bar->IsDown(CM_HIDE_CITIES));
    // Walking on past a pair leaves every button of it within reach (a radio group would keep
    // only its checked one).
    KeyToFocus(Qt::Key_Right);
    // From the first button of the pair, two steps to the right go over the second and out of the
    // pair.
    KeyToFocus(Qt::Key_Right);
    for (int id : bar->ButtonIds()) EXPECT_TRUE(bar->Button(id)->focusPolicy() & Qt::TabFocus) << id;
}

TEST_F(Keys, AClickTakesNoFocusAndTheMarkShowsOnlyOnceKeysAreUsed) {
    QWidget* desk = TopLevelTitled(kDesktopCaption);
    Activate(desk);
    wl::ControlBar* bar = app->DesktopBar();
    QAbstractButton* clock = bar->Button(CM_CLOCK);
    QAbstractButton* closeDown = bar->Button(CM_CLOSEDOWN);
    // The picture to compare with, taken while another button holds the focus.
    const QImage unfocused = clock->grab().toImage();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // A release reports no button as still held, so the state changes from left to none
        // between the two events.
        QMouseEvent click(type, QPointF(5, 5), clock->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(clock, &click);
    }
    SettleEvents();
    EXPECT_EQ(Program().clockOpen, kOpen);
    // The clock's window has opened and may be the active one, so the desktop is made active again
    // before its focus is examined.
    Activate(desk);
    EXPECT_EQ(FocusedCommand(), CM_CLOSEDOWN);
    // The focus is given by code and no key has been sent so far, so the button has to look
    // exactly as it did without it.
    clock->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(clock->grab().toImage(), unfocused) << "a mouse user sees no focus mark";
    closeDown->setFocus(Qt::OtherFocusReason);
    // Four steps from the first button: background, shrink, calendar, clock. The clock gets the
    // focus again, this time by keys, so its mark may show.
    KeyToFocus(Qt::Key_Right);
    KeyToFocus(Qt::Key_Right);
    KeyToFocus(Qt::Key_Right);
    KeyToFocus(Qt::Key_Right);
    ASSERT_EQ(FocusedCommand(), CM_CLOCK);
    const QImage marked = clock->grab().toImage();
    ASSERT_NE(marked, unfocused);
    // The dotted rectangle lies inside the bevel: the raised edge stays as it was.
    const int bevel = wl::ControlBar::kButtonBevel;
    // The outermost rows at the top and bottom are compared pixel by pixel.
    for (int x = 0; x < marked.width(); ++x)
        for (int y : {0, marked.height() - 1}) EXPECT_EQ(marked.pixel(x, y), unfocused.pixel(x, y)) << x << "," << y;
    // Counts the pixels that differ inside the bevel; at least one must, or the mark would not be
    // visible there.
    int changed = 0;
    for (int y = bevel; y < marked.height() - bevel; ++y)
        for (int x = bevel; x < marked.width() - bevel; ++x) changed += marked.pixel(x, y) != unfocused.pixel(x, y);
    EXPECT_GT(changed, 0);
}

}  // namespace

namespace {

// Opens the calendar for each test. The pointer stays null if the days did not take the focus, and
// Cursor uses it unchecked, so every test asserts on it first. The window is not owned here.
class CalendarKeys : public Keys {
protected:
    void SetUp() override {
        // The desktop must be running before a command can be sent to it.
        Keys::SetUp();
        calendar = OpenFocused<TCalenderWindow>(CM_CALENDAR, kCalendarCaption);
    }
    std::tuple<int, int, int> Cursor() const { return {calendar->Cursor().day, calendar->Cursor().month, calendar->Cursor().year}; }
    TCalenderWindow* calendar = nullptr;
};

TEST_F(CalendarKeys, TheCalendarTakesTheFocusAndTabGoesToItsBarAndBack) {
    ASSERT_NE(calendar, nullptr) << "the calendar's days have the focus when it opens";
    KeyToFocus(Qt::Key_Tab);
    EXPECT_EQ(FocusedCommand(), CM_CALENDAR_CLOSE);
    KeyToFocus(Qt::Key_Right);
    EXPECT_EQ(FocusedCommand(), CM_YEAR_BACK);
    // The way back from the second button leads to the days, not to the first button: the bar
    // counts as one stop for Tab.
    KeyToFocus(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(wl::Window::FromWidget(QApplication::focusWidget()), calendar);
    KeyToFocus(Qt::Key_Tab);
    EXPECT_EQ(FocusedCommand(), CM_YEAR_BACK) << "the bar is entered where it was left";
}

TEST_F(CalendarKeys, TheCursorWalksByDayWeekAndMonthAndHomeIsToday) {
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(Cursor(), std::make_tuple(10, 3, 1998));
    const struct {
        Qt::Key key;
        std::tuple<int, int, int> cursor;
    } steps[] = {
        {Qt::Key_Right, {11, 3, 1998}}, {Qt::Key_Down, {18, 3, 1998}},   {Qt::Key_PageDown, {18, 4, 1998}},
        {Qt::Key_Up, {11, 4, 1998}},    {Qt::Key_Left, {10, 4, 1998}},   {Qt::Key_PageUp, {10, 3, 1998}},
        {Qt::Key_PageUp, {10, 2, 1998}}, {Qt::Key_PageUp, {10, 1, 1998}}, {Qt::Key_PageUp, {10, 1, 1998}},
        {Qt::Key_Home, {10, 3, 1998}},
    };
    for (const auto& s : steps) {
        KeyToFocus(s.key);
        EXPECT_EQ(Cursor(), s.cursor) << s.key;
    }
    // A year back leaves today out of the view: Home centres the view on it again.
    wl::FrameOf(*calendar)->RouteCommand(CM_YEAR_BACK);
    wl::FrameOf(*calendar)->RouteCommand(CM_YEAR_BACK);
    KeyToFocus(Qt::Key_Home);
    EXPECT_EQ(calendar->CentreMonth(), (YearMonth{1998, 3}));
    EXPECT_EQ(Cursor(), std::make_tuple(10, 3, 1998));

    // The cursor's dotted rectangle on the screen: every other pixel around the day inverted.
    const QImage shown = calendar->Widget()->grab().toImage();
    // This picture of the year is free of the cursor's mark, so it gives the original colours
    // under the dots.
    const QImage& year = calendar->YearCanvas()->Image();
    const wl::Rect mark = calendar->CursorMark();
    // Walks along the top edge, counting its pixels and those whose colour is the inverse of the
    // canvas. Inverting flips the opacity bits as well, so they are set again: white, 0xffffffff,
    // becomes 0xff000000.
    int dots = 0, edge = 0;
    for (int x = mark.left; x < mark.right; ++x, ++edge)
        dots += shown.pixel(x, mark.top) == (0xff000000u | ~year.pixel(x, mark.top));
    // The dots begin at the first pixel, so an odd width has one more dotted than plain: 21 pixels
    // give 11 dots, 20 give 10.
    EXPECT_EQ(dots, (edge + 1) / 2);
    EXPECT_EQ(shown.pixel(mark.left + 3, mark.top + 3), year.pixel(mark.left + 3, mark.top + 3)) << "the day itself";
}

TEST_F(CalendarKeys, EnterOpensTheMonthThenHandsTheDayToTheNotesBookAndEscapeClosesThePanel) {
    ASSERT_NE(calendar, nullptr);
    // A week on from 10 March, so the day in question is now the 17th.
    KeyToFocus(Qt::Key_Down);
    KeyToFocus(Qt::Key_Return);
    EXPECT_EQ(calendar->ViewState(), TCalenderWindow::kDetailShown);
    // Escape takes away the panel alone; the calendar itself stays open and is used again below.
    KeyToFocus(Qt::Key_Escape);
    EXPECT_EQ(calendar->ViewState(), TCalenderWindow::kDetailClosed);
    // The number pad's Enter has to open the month just as Return did.
    KeyToFocus(Qt::Key_Enter);
    ASSERT_EQ(calendar->ViewState(), TCalenderWindow::kDetailShown);
    // Into the next month the panel goes along.
    KeyToFocus(Qt::Key_PageDown);
    EXPECT_EQ(calendar->DescribeContent().back().name, "April 1998 in detail");
    KeyToFocus(Qt::Key_Return);
    EXPECT_EQ(Program().notesState, kOpen);
    // The day handed over is the one under the cursor after both moves: 10 + 7 = 17, then a month
    // on to April.
    EXPECT_EQ(std::make_tuple(Program().handOff.day, Program().handOff.month, Program().handOff.year),
              std::make_tuple(17, 4, 1998));
}

}  // namespace

namespace {

TEST_F(Keys, SpaceTakesAPuzzlePieceAndSpaceOnAnotherExchangesThemEscapeLetsGo) {
    auto* puzzleWindow = OpenFocused<TPuzzleWin>(CM_PUZZLE, kPuzzleCaption);
    ASSERT_NE(puzzleWindow, nullptr) << "the board has the focus when the puzzle opens";
    // A reference to the live board, so the later reads see each exchange.
    const puzzle::PuzzleBoard& board = puzzleWindow->Board();
    // Not in play while the finished picture shows: Space takes nothing.
    KeyToFocus(Qt::Key_Space);
    EXPECT_EQ(puzzleWindow->KeyCursor().taken, puzzle::kNoCell);

    wl::FrameOf(*puzzleWindow)->RouteCommand(CM_EASY);
    // The arrangement before the exchange, kept for comparison. A piece is identified by its
    // source column and source row together.
    const puzzle::CellArray columns = board.columnSource, rows = board.rowSource;
    KeyToFocus(Qt::Key_Space);
    EXPECT_EQ(puzzleWindow->KeyCursor().taken, 0);
    // Letting go must free the piece without moving it, so the Space that follows can take it
    // again from the same cell.
    KeyToFocus(Qt::Key_Escape);
    EXPECT_EQ(puzzleWindow->KeyCursor().taken, puzzle::kNoCell);
    KeyToFocus(Qt::Key_Space);
    KeyToFocus(Qt::Key_Right);
    KeyToFocus(Qt::Key_Down);
    KeyToFocus(Qt::Key_Space);  // onto cell 1 * 4 + 1
    EXPECT_EQ(puzzleWindow->KeyCursor().taken, puzzle::kNoCell);
    // The pieces have changed places: cell 5 holds what cell 0 held, and cell 0 what cell 5 held.
    // Both directions are checked, as a plain copy would pass the first alone.
    EXPECT_EQ(std::make_pair(board.columnSource[5], board.rowSource[5]), std::make_pair(columns[0], rows[0]));
    EXPECT_EQ(std::make_pair(board.columnSource[0], board.rowSource[0]), std::make_pair(columns[5], rows[5]));

    // The window shows the exchanged board: the cell's pixels are its new piece's.
    const QImage shown = puzzleWindow->Widget()->grab().toImage();
    const QImage& back = puzzleWindow->BackBuffer()->Image();
    const wl::Rect cell = puzzleWindow->CellRect(0);
    // A border of 2 pixels on each side is left out, which is why width and height lose 4. The
    // back buffer's part is converted first, because images in different formats compare as
    // unequal.
    EXPECT_EQ(shown.copy(cell.left + 2, cell.top + 2, cell.Width() - 4, cell.Height() - 4),
              back.copy(cell.left + 2, cell.top + 2, cell.Width() - 4, cell.Height() - 4).convertToFormat(shown.format()));
}

}  // namespace

namespace {

TEST_F(Keys, WhileHomeIsAwaitedTheArrowsMoveThePointerEnterSetsHomeAndEscapeGivesUp) {
    auto* world = OpenFocused<TWorldWin>(CM_WORLD, kWorldCaption);
    ASSERT_NE(world, nullptr) << "the view has the focus when it opens";
    // The pointer's limits before anything is awaited, to which they must return on both ways out.
    const wl::Rect freeClip = wl::GetClipCursor();
    // From the bar: its last button sets home.
    KeyToFocus(Qt::Key_Tab);
    // Tab enters the bar at its first button, and Left goes round from there to the last.
    KeyToFocus(Qt::Key_Left);
    ASSERT_EQ(FocusedCommand(), CM_SET_HOME);
    KeyToFocus(Qt::Key_Space);
    ASSERT_TRUE(world->HomeClickPending());
    EXPECT_EQ(wl::Window::FromWidget(QApplication::focusWidget()), world) << "the keys go to the view";

    const wl::Point origin = world->ClientToScreen({0, 0});
    // The pointer starts at (100, 150) in the window. Two steps right add 2, one up takes 1 away,
    // and Down with Shift adds 10, which gives (102, 159).
    wl::SetCursorPos(origin.x + 100, origin.y + 150);
    KeyToFocus(Qt::Key_Right);
    KeyToFocus(Qt::Key_Right);
    KeyToFocus(Qt::Key_Up);
    KeyToFocus(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(wl::GetCursorPos(), (wl::Point{origin.x + 102, origin.y + 159}));
    KeyToFocus(Qt::Key_Return);
    EXPECT_FALSE(world->HomeClickPending());
    // As a click at window (102, 159) would: 25 for the strip and 10 to the marker's centre.
    EXPECT_EQ(world->Home(), (wl::Point{67, 149}));
    param::Record record{};
    // The values are read back from the stored parameters, so the new home was saved and not only
    // kept in the window. They mean something only if the record was read whole.
    ASSERT_TRUE(param::WholeRecordRead(param::ReadRecord(record)));
    EXPECT_EQ(std::make_pair(param::GetInt(record, param::kHomeX), param::GetInt(record, param::kHomeY)),
              std::make_pair(67, 149));
    EXPECT_EQ(wl::GetClipCursor(), freeClip);

    // Escape gives up: the pointer is free again and home stays.
    wl::FrameOf(*world)->RouteCommand(CM_SET_HOME);
    SettleEvents();
    ASSERT_TRUE(world->HomeClickPending());
    EXPECT_NE(wl::GetClipCursor(), freeClip);
    // The pointer is moved first, so a home taken by mistake on Escape would differ from the old
    // one.
    KeyToFocus(Qt::Key_Left, Qt::ShiftModifier);
    KeyToFocus(Qt::Key_Escape);
    EXPECT_FALSE(world->HomeClickPending());
    EXPECT_EQ(wl::GetClipCursor(), freeClip);
    EXPECT_EQ(world->Home(), (wl::Point{67, 149}));
}

}  // namespace


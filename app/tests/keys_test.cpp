// Keys a user expects, each running the command of a button: F1 help from any window; in the
// notes book Ctrl+S save, Page Up and Down a day, with Ctrl a month; Ctrl+W closes a companion.

#include <memory>
#include <string>
#include <tuple>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include "app/tests/running_desktop.h"
#include "app/velmora_app.h"
#include "desktop/desktop_commands.h"
#include "notes/notes_edit.h"
#include "notes/notes_file.h"
#include "notes/notes_window.h"
#include "platform/frame.h"
#include "shared/program_values.h"
#include "tests/fake_services.h"

namespace {

QWidget* TopLevelTitled(const std::string& title) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle().toStdString() == title) return w;
    return nullptr;
}

// A key pressed and released as the window system hands it to the widget with the focus.
void Key(QWidget* w, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(w, &release);
    SettleEvents();
}

class Keys : public RunningDesktop {
protected:
    TEditWindow& NotesBook() { return *wl::WindowOf<TEditWindow>(Program().notes); }
    QWidget* NotesEditor() { return NotesBook().Editor().Widget(); }
    std::tuple<int, int, int> Shown() {
        NotesBook().UpdateWindow();
        return {Notes().day, Notes().month, Notes().year};
    }

};

TEST_F(Keys, PageUpAndDownPageTheNotesBookByDayAndWithCtrlByMonthFromTheEditor) {
    Command(CM_NOTES);
    NotesBook().Editor().SetFocus();
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::tuple<int, int, int> shown;
    };
    const Step steps[] = {
        {Qt::Key_PageDown, Qt::NoModifier, {11, 3, 1998}},  {Qt::Key_PageUp, Qt::NoModifier, {10, 3, 1998}},
        {Qt::Key_PageUp, Qt::ControlModifier, {10, 2, 1998}}, {Qt::Key_PageDown, Qt::ControlModifier, {10, 3, 1998}},
        {Qt::Key_PageUp, Qt::KeypadModifier, {9, 3, 1998}},
    };
    for (const Step& s : steps) {
        Key(NotesEditor(), s.key, s.modifiers);
        EXPECT_EQ(Shown(), s.shown) << s.key << " " << s.modifiers;
    }
}

TEST_F(Keys, CtrlSSavesTheNoteAsTheSaveButtonDoes) {
    Command(CM_NOTES);
    Key(NotesEditor(), Qt::Key_PageUp);  // 9 March has no note
    NotesBook().Editor().SetFocus();
    NotesBook().Editor().Type("Dentist at 9");
    const size_t before = ReadFileBytes("velds0.tnf").size();
    Key(NotesEditor(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(ReadFileBytes("velds0.tnf").size(), before + 550);
    EXPECT_EQ(NotesBook().Editor().GetText(), "Dentist at 9");  // no "s" typed
    EXPECT_EQ(Notes().flagColour, 4);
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
        QWidget* focused = top->focusWidget() ? top->focusWidget() : top;
        Key(focused, Qt::Key_W, Qt::ControlModifier);
        EXPECT_EQ(TopLevelTitled(title), nullptr);
    }
    EXPECT_EQ(std::make_tuple(Program().calendarOpen, Program().notesState, Program().worldOpen, Program().puzzleOpen,
                              Program().clockOpen),
              std::make_tuple(0, 0, 0, 0, 0));
    Key(TopLevelTitled(kDesktopCaption), Qt::Key_W, Qt::ControlModifier);
    EXPECT_NE(TopLevelTitled(kDesktopCaption), nullptr);
}

TEST_F(Keys, F1OpensTheHelpAtThePartAboutTheWindowItWasPressedIn) {
    const std::pair<int, const char*> companions[] = {
        {CM_CALENDAR, kCalendarCaption}, {CM_NOTES, kNotesCaption}, {CM_WORLD, kWorldCaption},
        {CM_PUZZLE, kPuzzleCaption},     {CM_CLOCK, kClockCaption},
    };
    Key(TopLevelTitled(kDesktopCaption), Qt::Key_F1);
    for (const auto& [command, title] : companions) {
        Command(command);
        QWidget* top = TopLevelTitled(title);
        ASSERT_NE(top, nullptr) << title;
        Key(top->focusWidget() ? top->focusWidget() : top, Qt::Key_F1);
    }
    Command(CM_HELP);  // the desktop's button: the help's top
    EXPECT_EQ(services.helpCalls,
              (std::vector<std::string>{"finder velhp.hlp at desktop", "finder velhp.hlp at calendar",
                                        "finder velhp.hlp at notes", "finder velhp.hlp at world",
                                        "finder velhp.hlp at puzzle", "finder velhp.hlp at clock",
                                        "finder velhp.hlp"}));
}

}  // namespace

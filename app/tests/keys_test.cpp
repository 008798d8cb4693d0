// Keys a user expects, each running the command of a button: F1 help from any window; in the
// notes book Ctrl+S save, Ctrl+Page Up and Down a day, with Shift too a month, while Page Up and
// Down stay the editor's; Ctrl+W closes a companion.

#include <memory>
#include <string>
#include <tuple>

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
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
    const Step steps[] = {
        {Qt::Key_PageDown, ctrl, {11, 3, 1998}},      {Qt::Key_PageUp, ctrl, {10, 3, 1998}},
        {Qt::Key_PageUp, ctrlShift, {10, 2, 1998}},   {Qt::Key_PageDown, ctrlShift, {10, 3, 1998}},
        {Qt::Key_PageDown, Qt::NoModifier, {10, 3, 1998}}, {Qt::Key_PageUp, Qt::NoModifier, {10, 3, 1998}},
        {Qt::Key_PageUp, ctrl | Qt::KeypadModifier, {9, 3, 1998}},
    };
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

TEST_F(Keys, F1OpensTheHelpFromTheDesktopAndFromACompanion) {
    Key(TopLevelTitled(kDesktopCaption), Qt::Key_F1);
    Command(CM_NOTES);
    Key(NotesEditor(), Qt::Key_F1);
    EXPECT_EQ(services.helpCalls, (std::vector<std::string>{"finder velhp.hlp", "finder velhp.hlp"}));
}

}  // namespace

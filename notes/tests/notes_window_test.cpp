// The notes window, headless, in a frame of its own, with today fixed at 10 March 1998 and
// the sample notes of that day.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

#include "shared/parameter_file.h"
#include "shared/program_values.h"
#include "notes/notes_commands.h"
#include "notes/notes_edit.h"
#include "notes/notes_file.h"
#include "notes/notes_window.h"
#include "notes/tests/note_records.h"
#include "platform/dc.h"
#include "platform/toplevel.h"
#include "support/file_io.h"
#include "tests/fake_services.h"

namespace {

// Only the opening words of the sample note are compared, so the tests do not depend on how its
// text goes on.
const std::string kSampleStart = "This is a sample note automatically";

class NotesWindowTest : public ::testing::Test {
public:
    void SetUp() override {
        // What the desktop's start-up leaves behind: both files, no date handed over.
        param::Record record;
        ASSERT_TRUE(param::CreateAtStartup(record));
        ASSERT_TRUE(CreateSampleNotes(10, 3, 1998));
        Program().handOff = {};
    }
    void TearDown() override {
        fileio::SetStepHook(nullptr);
        frame.reset();
        SettleEvents();
        Program().notes = 0;
    }
    // Builds the notes window in a frame, marked as being built, as the desktop's command does.
    void Open() {
        auto* notes = new TEditWindow(nullptr);
        Program().notesState = kBuilding;
        Program().notes = notes->Handle();
        frame = std::make_unique<wl::DecoratedFrame>(nullptr, kNotesCaption, notes);
        frame->SetInitialPlacement(20, 60, 545, 280);
        ASSERT_TRUE(frame->Create());
        SettleEvents();
        ASSERT_EQ(Program().notesState, kOpen);
        Window().UpdateWindow();
    }
    // A day handed over, as the calendar stores it and the desktop marks it.
    void HandOver(int year, int month, int day) { Program().handOff = {kOpen, year, month, day}; }
    TEditWindow& Window() { return *wl::WindowOf<TEditWindow>(Program().notes); }
    wl::FrameWindow& Frame() { return *wl::FrameOf(Window()); }
    void Command(int id) {
        Frame().RouteCommand(id);
        Window().UpdateWindow();
    }
    void FocusEditor() {
        Window().Editor().SetFocus();
        QCoreApplication::processEvents();
    }
    std::string EditorText() { return Window().Editor().GetText(); }
    std::tuple<int, int, int> Shown() { return {Notes().day, Notes().month, Notes().year}; }
    // True when the info box shows the flag picture of that colour.
    bool ShowsFlag(int colour) {
        const wl::Bitmap flag = wl::Bitmap::FromResource(135 + colour);
        const QImage& s = Window().Surface();
        for (int y = 0; y < flag.Height(); ++y)
            for (int x = 0; x < flag.Width(); ++x)
                if (s.pixel(TEditWindow::kFlagAt.x + x, TEditWindow::kFlagAt.y + y) != flag.Image().pixel(x, y)) return false;
        return true;
    }

    // Counts the pure blue pixels in a strip of 104 by 18 at (320, 120). Blended edge pixels are
    // not counted, so callers ask for more than 40 rather than an exact number, and for 0 when the
    // text is gone.
    int DefaultFlagTextPixels() {
        int blue = 0;
        for (int y = 120; y < 138; ++y)
            for (int x = 320; x < 424; ++x) blue += Window().Surface().pixel(x, y) == qRgb(0, 0, 255);
        return blue;
    }

    // Members are destroyed in reverse order, so the directory is declared first to outlast the
    // services and the frame.
    TempDirectory dir;
    FakeServices services;
    std::unique_ptr<wl::DecoratedFrame> frame;
};

TEST_F(NotesWindowTest, ShownItKeepsNoPictureAndShowsWhatItsPaintAndAChosenFlagDrew) {
    Open();
    // A deep copy, taken before the window is shown, which later drawing cannot alter.
    const QImage painted = Window().Surface().copy();  // held since the paint
    frame->Widget()->show();
    SettleEvents();
    EXPECT_FALSE(Window().HoldsSurface());
    // Right of the editor, which the toolkit draws over the window.
    const QRect client(300, 0, painted.width() - 300, painted.height());
    // QImage compares the format as well as the pixels, so the grab is brought to RGB32 before it
    // is cut to the same area.
    auto repainted = [&] {
        return Window().Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32).copy(client);
    };
    EXPECT_EQ(repainted(), painted.copy(client));
    // The flag of another colour drawn at once, outside a paint, shows the same way.
    Command(CM_FLAG_GREEN);
    SettleEvents();
    EXPECT_TRUE(ShowsFlag(3));
    const QImage flagged = Window().Surface().copy(client);
    EXPECT_EQ(repainted(), flagged);  // from the pixels held since the flag was drawn
    EXPECT_FALSE(Window().HoldsSurface());
    EXPECT_EQ(repainted(), flagged);  // painted again
    // A paint asked for by the program must also let go of its pixels once the events have run,
    // not only one that comes from a grab.
    Window().Invalidate(true);
    Window().UpdateWindow();
    SettleEvents();
    EXPECT_FALSE(Window().HoldsSurface());
}

TEST_F(NotesWindowTest, OpensOnTodayWithTheSampleNote) {
    Open();
    EXPECT_STREQ(Window().GetClassName(), "Velmora_A");
    EXPECT_EQ(Shown(), std::make_tuple(10, 3, 1998));
    EXPECT_EQ(EditorText().substr(0, kSampleStart.size()), kSampleStart);
    EXPECT_EQ(Notes().flagColour, 1);
    EXPECT_TRUE(ShowsFlag(1));
}

TEST_F(NotesWindowTest, OpensOnTheDayHandedOver) {
    HandOver(1998, 6, 3);
    Open();
    EXPECT_EQ(Shown(), std::make_tuple(3, 6, 1998));
    EXPECT_EQ(Program().handOff.marker, 0);
    EXPECT_EQ(EditorText(), "");
    EXPECT_EQ(Notes().flagColour, 99);
    // A later hand-off while the window is open is taken when the window comes to the front.
    HandOver(1998, 4, 9);
    wl::Message activate;
    activate.kind = wl::Msg::Activate;
    activate.id = 1;
    Window().Dispatch(activate);
    SettleEvents();
    Window().UpdateWindow();
    EXPECT_EQ(Shown(), std::make_tuple(9, 4, 1998));
    EXPECT_EQ(Notes().flagColour, 4);
}

TEST_F(NotesWindowTest, DayAndMonthCommandsMoveTheShownDay) {
    Open();
    struct Step {
        int command;
        std::tuple<int, int, int> shown;
    };
    // Each step starts from the day the one before it left, so the order matters. The last one
    // ends on 9 March, the day before the first sample, which is why the editor is then empty.
    const Step steps[] = {
        {CM_FORWARD_DAY, {11, 3, 1998}}, {CM_BACK_DAY, {10, 3, 1998}}, {CM_BACK_MONTH, {10, 2, 1998}},
        {CM_FORWARD_MONTH, {10, 3, 1998}}, {CM_BACK_DAY, {9, 3, 1998}},
    };
    for (const Step& s : steps) {
        Command(s.command);
        EXPECT_EQ(Shown(), s.shown) << s.command;
    }
    EXPECT_EQ(EditorText(), "");
    Command(CM_FORWARD_DAY);
    EXPECT_EQ(Notes().flagColour, 1);
}

TEST_F(NotesWindowTest, UnsavedTypingAndFlagAreDiscardedOnADayChangeWhenTheUserSaysNo) {
    Open();
    FocusEditor();
    Window().Editor().Type("scribble");
    Command(CM_FLAG_GREEN);
    EXPECT_EQ(Notes().flagColour, 3);
    EXPECT_TRUE(ShowsFlag(3));
    services.boxAnswers = {wl::IDNO};
    Command(CM_FORWARD_DAY);
    Command(CM_BACK_DAY);
    EXPECT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(EditorText().substr(0, kSampleStart.size()), kSampleStart);
    EXPECT_EQ(EditorText().find("scribble"), std::string::npos);
    EXPECT_EQ(Notes().flagColour, 1);
}

TEST_F(NotesWindowTest, SavingWithNoFlagStoresPurpleAndSaysSo) {
    Open();
    Command(CM_BACK_DAY);  // 9 March has no note
    FocusEditor();
    Window().Editor().Type("Dentist at 9\nthen work");
    Command(CM_NOTES_SAVE);
    EXPECT_EQ(Notes().flagColour, 4);
    EXPECT_EQ(Notes().defaultFlagSet, 1);
    EXPECT_TRUE(ShowsFlag(4));
    // The break typed as a single LF is held as CR LF, and is stored that way too.
    EXPECT_EQ(EditorText(), "Dentist at 9\r\nthen work");
    // "Default Flag Set" is written in blue at (320, 120); it stays on days that have notes and
    // goes at the first day without one.
    EXPECT_GT(DefaultFlagTextPixels(), 40);
    Command(CM_FORWARD_DAY);  // 10 March: a sample note
    EXPECT_GT(DefaultFlagTextPixels(), 40);
    Command(CM_FORWARD_DAY);  // 11 March: a sample note
    EXPECT_GT(DefaultFlagTextPixels(), 40);
    Command(CM_FORWARD_DAY);  // 12 March: none
    EXPECT_EQ(DefaultFlagTextPixels(), 0);
    EXPECT_EQ(Notes().defaultFlagSet, 0);
    const std::string file = ReadFileBytes("velds0.tnf");
    // 21 sample records and the new one, 550 bytes each. The new record is appended although its
    // date comes before the first sample, so it starts at 21 * 550 = 11550 and its text 40 bytes
    // later. The text is 12 + 2 + 9 = 23 bytes long.
    ASSERT_EQ(file.size(), 22u * 550u);
    EXPECT_EQ(file.substr(21 * 550 + 40, 23), "Dentist at 9\r\nthen work");
    EXPECT_EQ(ReadFileBytes("velds0.set")[0], 1);
}

TEST_F(NotesWindowTest, EditorCommandsNeedTheFocus) {
    Open();
    Command(CM_BACK_DAY);
    Window().Editor().Type("unsaved");
    Window().SetFocus();  // the focus is in the notes window, not in its editor
    QCoreApplication::processEvents();
    // Kept whole, since a refused save must leave every byte as it was, not just the size.
    const std::string before = ReadFileBytes("velds0.tnf");
    Frame().RouteCommand(CM_NOTES_SAVE);
    Frame().RouteCommand(CM_NOTES_CUT);
    EXPECT_TRUE(ReadFileBytes("velds0.tnf") == before);
    EXPECT_EQ(EditorText(), "unsaved");
    FocusEditor();
    // The same command by the same route now adds one record, which shows that only the focus held
    // it back.
    Frame().RouteCommand(CM_NOTES_SAVE);
    EXPECT_EQ(ReadFileBytes("velds0.tnf").size(), before.size() + 550);
}

TEST_F(NotesWindowTest, TypingStopsAt510StoredCharactersAndOnlyWindows1252IsTaken) {
    Open();
    Command(CM_BACK_DAY);
    FocusEditor();
    Window().Editor().Type(std::string(500, 'a') + "\n\n\n\n\n\n");
    EXPECT_EQ(Window().Editor().GetTextLength(), 510);
    EXPECT_GE(services.beeps, 1);
    services.boxAnswers = {wl::IDNO};
    Command(CM_FORWARD_DAY);
    Command(CM_BACK_DAY);
    Window().Editor().Type("caf\u00e9 \u20ac \u4e2d");  // the last is not Windows-1252: refused
    EXPECT_EQ(EditorText(), "caf\u00e9 \u20ac ");
    Command(CM_NOTES_SAVE);
    const std::string file = ReadFileBytes("velds0.tnf");
    EXPECT_EQ(file.substr(21 * 550 + 40, 7), "caf\xe9 \x80 ");
}

TEST_F(NotesWindowTest, RemovingANoteAsksFirstEmptiesTheDayAndNeedsNoFocus) {
    Open();
    services.boxAnswers = {wl::IDNO};
    Command(CM_REMOVE_NOTE);
    EXPECT_EQ(ReadFileBytes("velds0.tnf").size(), 21u * 550u);  // No keeps it
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].text, "Remove the note and flag for Tuesday 10 March 1998?");
    EXPECT_EQ(services.boxes[0].caption, "Notes for a Date");
    EXPECT_EQ(services.boxes[0].flags, unsigned(wl::MB_YESNO | wl::MB_ICONQUESTION));
    services.boxAnswers = {wl::IDYES};
    Command(CM_REMOVE_NOTE);
    EXPECT_EQ(EditorText(), "");
    EXPECT_EQ(Notes().flagColour, 99);
    EXPECT_EQ(ReadFileBytes("velds0.tnf").size(), 20u * 550u);
    EXPECT_EQ(ReadFileBytes("velds.tmp").size(), 21u * 550u);
    // A day without a note has nothing to lose: no question.
    Command(CM_REMOVE_NOTE);
    EXPECT_EQ(services.boxes.size(), 2u);
}

TEST_F(NotesWindowTest, ASaveThatCannotWriteSaysSoAndKeepsTheTyping) {
    Open();
    Command(CM_BACK_DAY);
    // Done after the move to 9 March, so that day is read from the intact file and only the save
    // meets the directory.
    std::filesystem::remove("velds0.tnf");
    std::filesystem::create_directory("velds0.tnf");  // the file cannot be opened for writing
    FocusEditor();
    Window().Editor().Type("keep me");
    Command(CM_FLAG_BLUE);
    Command(CM_NOTES_SAVE);
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].owner, &Window());
    EXPECT_EQ(services.boxes[0].caption, "Notes File Error");  // never the window's own caption
    // rfind from position 0 finds the text only at the very start, so the reason that follows may
    // vary.
    EXPECT_EQ(services.boxes[0].text.rfind("This day's note could not be saved: ", 0), 0u);
    EXPECT_TRUE(services.boxes[0].flags & wl::MB_ICONERROR);
    EXPECT_EQ(EditorText(), "keep me");
    EXPECT_EQ(Notes().flagColour, 2);
}

TEST_F(NotesWindowTest, ARemovalThatCannotSwitchTheFilesLeavesTheNote) {
    Open();
    fileio::SetStepHook([](std::string_view step) { return step != "rename velds.wrk"; });
    services.boxAnswers = {wl::IDYES};
    Command(CM_REMOVE_NOTE);
    ASSERT_EQ(services.boxes.size(), 2u);  // the question, then the failure
    EXPECT_EQ(services.boxes[1].text.rfind("This day's note could not be removed: ", 0), 0u);
    EXPECT_EQ(services.boxes[1].caption, "Notes File Error");
    EXPECT_EQ(ReadFileBytes("velds0.tnf").size(), 21u * 550u);
    EXPECT_EQ(EditorText().substr(0, kSampleStart.size()), kSampleStart);
}

TEST_F(NotesWindowTest, TheInfoBoxHoldsEveryTextAndPagingLeavesNothingBehind) {
    // From a long date with "Default Flag Set" to shorter ones (28 February 2027), and back to
    // the longest month and weekday (30 September 2026, a Wednesday).
    HandOver(2026, 12, 22);
    Open();
    // The route is 22 December 2026, saved there, then 22 January and 22 February 2027, six days
    // on to 28 February, five months back to 28 September 2026 and two days on to 30 September.
    std::vector<int> steps = {CM_NOTES_SAVE, CM_FORWARD_MONTH, CM_FORWARD_MONTH};
    steps.insert(steps.end(), 6, CM_FORWARD_DAY);
    steps.insert(steps.end(), 5, CM_BACK_MONTH);
    steps.insert(steps.end(), 2, CM_FORWARD_DAY);
    const QRgb white = qRgb(255, 255, 255);
    for (int command : steps) {
        if (command == CM_NOTES_SAVE) {
            // Saving is an editor command and needs the focus. The typed letter gives the day a
            // note, and saving it without a flag brings up "Default Flag Set".
            FocusEditor();
            Window().Editor().Type("x");
        }
        Command(command);
        SCOPED_TRACE(std::to_string(Notes().day) + "/" + std::to_string(Notes().month));
        if (command == CM_NOTES_SAVE) {
            EXPECT_GT(DefaultFlagTextPixels(), 40);
        }
        const QImage paged = Window().Surface().copy();
        // Drawn afresh on a cleared window, the day looks the same: nothing stayed behind.
        Window().Invalidate(true);
        Window().UpdateWindow();
        ASSERT_TRUE(paged == Window().Surface()) << "the paint left something of the day before";
        // Right of the editor, only the box (305, 50)-(425, 145) holds anything, and every text
        // ends a pixel clear of its outline.
        const wl::Rect box{305, 50, 425, 145};
        for (int y = 0; y < paged.height(); ++y)
            for (int x = 300; x < paged.width(); ++x) {
                const bool onBox = x >= box.left && x < box.right && y >= box.top && y < box.bottom;
                const bool outline = onBox && (x == box.left || x == box.right - 1 || y == box.top || y == box.bottom - 1);
                // The box ends before x = 425, so its outline is at 424 and text may reach 422.
                // Column 423 belongs to neither and must stay white, which catches a text that is
                // one pixel too wide.
                const bool text = x > box.left && x < box.right - 2 && y > box.top && y < box.bottom - 1;
                if (!outline && !text) {
                    // A fatal check, so a bad picture is reported once and not for thousands of
                    // pixels.
                    ASSERT_EQ(paged.pixel(x, y), white) << x << "," << y;
                }
            }
    }
    EXPECT_EQ(Shown(), std::make_tuple(30, 9, 2026));
}

TEST_F(NotesWindowTest, ClosingClearsTheMarkersAndReopeningStartsFromToday) {
    Open();
    // Moves off today first; otherwise reopening on 10 March would not show that the day is set
    // afresh.
    Command(CM_FORWARD_MONTH);
    Command(CM_NOTES_CLOSE);
    SettleEvents();
    EXPECT_EQ(Program().notesState, 0);
    EXPECT_FALSE(wl::FindTopLevel("Notes for a Date"));
    Open();
    EXPECT_EQ(Shown(), std::make_tuple(10, 3, 1998));
}

// Every way text reaches the editor, each with the text it brings.
struct Arrival {
    const char* name;
    // A plain function pointer, so the entries can only be lambdas that capture nothing.
    void (*deliver)(QPlainTextEdit& editor, const QString& text);
};

// sendEvent delivers before it returns, so the text can be checked right after the call, and the
// events pass the application's event filters as real keys do.
void SendKey(QPlainTextEdit& editor, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(&editor, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(&editor, &release);
}

const Arrival kArrivals[] = {
    {"typed", [](QPlainTextEdit& e, const QString& t) { SendKey(e, 0, Qt::NoModifier, t); }},
    {"Alt+letter", [](QPlainTextEdit& e, const QString& t) { SendKey(e, Qt::Key_A, Qt::AltModifier, t); }},
    {"AltGr", [](QPlainTextEdit& e, const QString& t) {
         SendKey(e, Qt::Key_E, Qt::ControlModifier | Qt::AltModifier, t);
     }},
    {"Tab", [](QPlainTextEdit& e, const QString& t) { SendKey(e, Qt::Key_Tab, Qt::NoModifier, t); }},
    {"input-method commit", [](QPlainTextEdit& e, const QString& t) {
         // A composition is begun first, so the commit has to replace it; an "x" left in the text
         // would fail the comparison.
         QInputMethodEvent composing(QStringLiteral("x"), {});
         QApplication::sendEvent(&e, &composing);
         QInputMethodEvent commit;
         commit.setCommitString(t);
         QApplication::sendEvent(&e, &commit);
     }},
    {"paste", [](QPlainTextEdit& e, const QString& t) {
         QGuiApplication::clipboard()->setText(t);
         e.paste();
     }},
    {"drop", [](QPlainTextEdit& e, const QString& t) {
         QMimeData data;
         data.setText(t);
         // A drop is preceded by its enter and move, and all three go to the viewport, which is
         // where a scroll area takes drags. The data lives on the stack, which is enough because
         // each event is handled before sendEvent returns.
         QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
         QApplication::sendEvent(e.viewport(), &enter);
         QDragMoveEvent move(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
         QApplication::sendEvent(e.viewport(), &move);
         QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
         QApplication::sendEvent(e.viewport(), &drop);
     }},
};

TEST_F(NotesWindowTest, TextArrivesOnlyWithinTheLimitAndAsWindows1252HoweverItComes) {
    Open();
    Command(CM_BACK_DAY);  // a day without a note
    FocusEditor();
    TNOTESEdit& editor = Window().Editor();
    auto& widget = *static_cast<QPlainTextEdit*>(editor.Widget());
    const std::string full = std::string(500, 'a') + "\r\n\r\n\r\n\r\n\r\n";  // 510, a line break counting two
    // Refused text differs by route: keys and input-method commits leave nothing, while paste and
    // drop put one "?" for each character. The emoji between a and b is two UTF-16 units but still
    // becomes a single "?". Tab has no refused text.
    const struct {
        const char* arrival;
        QString accepted;       // arrives whole in an empty editor
        QString refused;        // not Windows-1252
        std::string refusedAs;  // what the editor then holds
    } cases[] = {
        {"typed", "\u00e9", QString::fromUtf8("\U0001F600"), ""},
        {"Alt+letter", "a", "\u03bb", ""},
        {"AltGr", "\u20ac", "\u0142", ""},
        {"Tab", "\t", {}, ""},
        {"input-method commit", "\u00e9\u00a0", "\u65e5\u672c", ""},
        {"paste", "\u00e9\n\u00a0", QString::fromUtf8("a\U0001F600b"), "a?b"},
        {"drop", "\u00e9\n\u00a0", "\u4e2d", "?"},
    };
    for (const auto& c : cases) {
        // The name must match an entry of kArrivals exactly, as the search result is dereferenced
        // unchecked.
        const Arrival& arrival = *std::find_if(std::begin(kArrivals), std::end(kArrivals),
                                               [&](const Arrival& a) { return std::string(a.name) == c.arrival; });
        std::string accepted = c.accepted.toStdString();
        // Turns each LF into CR LF, as the editor reports it. Stepping on by two passes both the
        // inserted CR and the LF; a smaller step would find the same LF again without end.
        for (std::size_t at = 0; (at = accepted.find('\n', at)) != std::string::npos; at += 2) accepted.insert(at, "\r");

        editor.ShowNote("");
        arrival.deliver(widget, c.accepted);
        EXPECT_EQ(EditorText(), accepted) << c.arrival;

        editor.ShowNote(full);
        // Beeps add up over the cases, so only a rise from here counts.
        const int beeps = services.beeps;
        arrival.deliver(widget, c.accepted);
        EXPECT_EQ(EditorText(), full) << c.arrival << ": past the limit";
        EXPECT_GT(services.beeps, beeps) << c.arrival;

        if (c.refused.isEmpty()) continue;
        editor.ShowNote("");
        arrival.deliver(widget, c.refused);
        EXPECT_EQ(EditorText(), c.refusedAs) << c.arrival << ": not Windows-1252";
    }
}

// A note record of 9 March 1998, the day before the first sample, as an old file may hold it.
std::string OldRecord(const std::string& text) {
    // Starts from all zeros, so the bytes after the text are zero, as asStored expects. The text
    // is copied without a length check and must fit the 510 bytes of its field.
    NoteRecord r{};
    SetRecordInt(r, note::kYear, 1998);
    SetRecordInt(r, note::kMonth, 3);
    SetRecordInt(r, note::kDay, 9);
    SetRecordInt(r, note::kFlag, note::kGreen);
    std::copy(text.begin(), text.end(), r.begin() + note::kText);
    return std::string(r.begin(), r.end());
}

TEST_F(NotesWindowTest, AnUnchangedNoteGoesBackAsItWasReadAndAnEditedOneKeepsEveryByte) {
    // The lone LF becomes CR LF once the note is edited, which makes 510 bytes. The expected text
    // is cut to 509, so the last y goes and the field still ends in a zero byte.
    const std::string nearlyFull = std::string(500, 'z') + "\n" + std::string(8, 'y');  // 509 bytes
    // The literals are split after the hex escape because the letter b would otherwise be read as
    // another hex digit.
    const struct {
        const char* name;
        std::string stored;
        std::string edited;  // after its first character is replaced by "x"
    } cases[] = {
        {"no-break space", "a\xa0" "b", "x\xa0" "b"},
        {"bytes Windows-1252 leaves undefined", "\x81\x8d\x8f\x90\x9d", "x\x8d\x8f\x90\x9d"},
        {"lone CR", "one\rtwo", "xne\r\ntwo"},
        {"lone LF", "one\ntwo", "xne\r\ntwo"},
        {"CR LF", "one\r\ntwo", "xne\r\ntwo"},
        {"509 bytes", nearlyFull, ("x" + nearlyFull.substr(1, 499) + "\r\n" + std::string(8, 'y')).substr(0, 509)},
    };
    const std::string samples = ReadFileBytes("velds0.tnf");
    auto storedText = [] { return ReadFileBytes("velds0.tnf").substr(21 * 550 + 40, 510); };
    // Fills up to the whole 510-byte field, so leftovers of a longer text from the case before
    // would show. The text must not be longer than that, or the unsigned subtraction wraps.
    auto asStored = [](const std::string& text) { return text + std::string(510 - text.size(), '\0'); };
    {
        // Puts a 22nd record in place once, so the cases can overwrite it and both saves must
        // replace it where it stands.
        std::ofstream out("velds0.tnf", std::ios::binary | std::ios::app);
        out << OldRecord("");
    }
    Open();
    Command(CM_BACK_DAY);
    for (const auto& c : cases) {
        {
            // Opened for reading as well as writing, because writing alone would truncate the file
            // and lose the samples. The block closes it, so the record is on disk before the
            // window reads the day.
            std::fstream file("velds0.tnf", std::ios::binary | std::ios::in | std::ios::out);
            file.seekp(21 * 550);
            file << OldRecord(c.stored);
        }
        Command(CM_FORWARD_DAY);
        Command(CM_BACK_DAY);  // back on 9 March, read afresh
        FocusEditor();
        Command(CM_NOTES_SAVE);
        EXPECT_EQ(storedText(), asStored(c.stored)) << c.name << ": unchanged";

        auto& widget = *static_cast<QPlainTextEdit*>(Window().Editor().Widget());
        // textCursor() returns a copy, so the selection from 0 to 1 takes effect only through
        // setTextCursor. The typed x then replaces the first character.
        QTextCursor first = widget.textCursor();
        first.setPosition(0);
        first.setPosition(1, QTextCursor::KeepAnchor);
        widget.setTextCursor(first);
        SendKey(widget, Qt::Key_X, Qt::NoModifier, "x");
        Command(CM_NOTES_SAVE);
        EXPECT_EQ(storedText(), asStored(c.edited)) << c.name << ": edited";
    }
    // Saving 9 March twelve times must not have touched a byte of the sample records before it.
    EXPECT_EQ(ReadFileBytes("velds0.tnf").substr(0, samples.size()), samples);
}

TEST_F(NotesWindowTest, ARemovalWithNothingToRemoveIsSilentAndEmptiesTheEditor) {
    Open();
    FocusEditor();
    Window().Editor().Type(" unsaved");
    std::filesystem::remove("velds0.tnf");
    services.boxAnswers = {wl::IDYES};
    Command(CM_REMOVE_NOTE);
    EXPECT_EQ(services.boxes.size(), 1u);  // the question alone
    EXPECT_EQ(EditorText(), "");
    EXPECT_FALSE(FileExists("velds0.tnf"));
}


// What the screen shows of the editor: its part of the frame's pixels as the window system has
// them.
QImage OnScreen(QWidget& editor) {
    SettleEvents();
    QWidget* top = editor.window();
    const QRect at(editor.mapTo(top, QPoint(0, 0)), editor.size());
    const QImage screen = top->screen()->grabWindow(top->winId(), 0, 0, top->width(), top->height()).toImage();
    return screen.copy(at).convertToFormat(QImage::Format_RGB32);
}

// Answers nothing: a fresh editor that only shows a note never asks its window for anything.
class NoHost final : public NotesEditHost {
    void SayRefused() override {}
    void ShowStoredDay(bool) override {}
    void TellCalendar() override {}
};

// What an editor made afresh, of the size, font and palette of `like`, shows of a stored note.
QImage FreshEditorShowing(const QWidget& like, const std::string& stored) {
    NoHost host;
    wl::Window parent(nullptr);
    auto* fresh = new TNOTESEdit(&parent, host);
    parent.Create();
    fresh->ShowNote(stored);
    QWidget& widget = *fresh->Widget();
    widget.setFont(like.font());
    widget.setPalette(like.palette());
    widget.resize(like.size());
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST_F(NotesWindowTest, EveryWayToAnotherDayShowsItsStoredNoteAndNothingElse) {
    // One note, on 10 March: every way is taken onto it from a day without one, and from it
    // onto a day without one, so that a day whose note was not put in shows what it should not.
    const DayMonthYear noted{10, 3, 1998};
    const std::string note = "Dentist at 9\r\nthen the long way round\r\nto work";
    {
        const auto bytes = notetest::FileOf({{1998, 3, 10, note::kGreen, note}});
        std::ofstream out("velds0.tnf", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    using Go = std::function<void(NotesWindowTest&, DayMonthYear to)>;
    auto key = [](Qt::Key k, Qt::KeyboardModifiers m) -> Go {
        return [k, m](NotesWindowTest& t, DayMonthYear) {
            QWidget* editor = t.Window().Editor().Widget();
            QKeyEvent press(QEvent::KeyPress, k, m);
            QApplication::sendEvent(editor, &press);
            QKeyEvent release(QEvent::KeyRelease, k, m);
            QApplication::sendEvent(editor, &release);
        };
    };
    auto button = [](int command) -> Go { return [command](NotesWindowTest& t, DayMonthYear) { t.Command(command); }; };
    // As the desktop brings the open window to the top: it is activated, and the window system
    // has the whole frame painted where it was covered.
    const Go handOff = [](NotesWindowTest& t, DayMonthYear to) {
        t.HandOver(to.year, to.month, to.day);
        wl::Message activate;
        activate.kind = wl::Msg::Activate;
        activate.id = 1;
        t.Window().Dispatch(activate);
        t.frame->Widget()->repaint();
    };
    // Closed and opened again on another today.
    const Go reopen = [](NotesWindowTest& t, DayMonthYear to) {
        t.Command(CM_NOTES_CLOSE);
        SettleEvents();
        t.services.SetNow(to.year, to.month, to.day);
        t.Open();
        t.Window().SetFocus();  // out of the editor, as below
        t.frame->Widget()->show();
    };
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier, ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    const struct Way {
        const char* how;
        Go go;
        DayMonthYear ontoNoted;  // where it starts to reach 10 March
        DayMonthYear fromNoted;  // where it goes from 10 March
    } ways[] = {
        {"back a day", button(CM_BACK_DAY), {11, 3, 1998}, {9, 3, 1998}},
        {"forward a day", button(CM_FORWARD_DAY), {9, 3, 1998}, {11, 3, 1998}},
        {"back a month", button(CM_BACK_MONTH), {10, 4, 1998}, {10, 2, 1998}},
        {"forward a month", button(CM_FORWARD_MONTH), {10, 2, 1998}, {10, 4, 1998}},
        {"Ctrl+Page Up", key(Qt::Key_PageUp, ctrl), {11, 3, 1998}, {9, 3, 1998}},
        {"Ctrl+Page Down", key(Qt::Key_PageDown, ctrl), {9, 3, 1998}, {11, 3, 1998}},
        {"Ctrl+Shift+Page Up", key(Qt::Key_PageUp, ctrlShift), {10, 4, 1998}, {10, 2, 1998}},
        {"Ctrl+Shift+Page Down", key(Qt::Key_PageDown, ctrlShift), {10, 2, 1998}, {10, 4, 1998}},
        {"calendar hand-off", handOff, {27, 1, 1998}, {12, 3, 1998}},
        {"reopened", reopen, {12, 3, 1998}, {9, 3, 1998}},
    };
    Open();
    frame->Widget()->show();
    for (const Way& way : ways)
        for (const auto& [from, to] : {std::pair{way.ontoNoted, noted}, std::pair{noted, way.fromNoted}}) {
            const std::string stored = to == noted ? note : "";
            SCOPED_TRACE(std::string(way.how) + (stored.empty() ? ", onto a day without a note" : ", onto a day with one"));
            ASSERT_TRUE(Window().GoToDay(from));
            // The caret blinks: the focus is kept out of the editor, so that its pixels can be
            // held against an editor that has none.
            Window().SetFocus();
            SettleEvents();
            way.go(*this, to);
            SettleEvents();
            ASSERT_EQ(Shown(), std::make_tuple(to.day, to.month, to.year));
            EXPECT_EQ(EditorText(), stored);
            QWidget& editor = *Window().Editor().Widget();
            EXPECT_TRUE(OnScreen(editor) == FreshEditorShowing(editor, stored))
                << "the screen shows other than a fresh editor holding the stored note";
        }
}

// Typing on 9 March, then the day or the window about to go: each way asks the same question,
// and each answer does what it says.
TEST_F(NotesWindowTest, UnsavedTypingIsAskedAboutBeforeTheDayOrTheWindowGoes) {
    struct Way {
        const char* name;
        std::function<void(NotesWindowTest&)> go;
        bool closes;
    };
    const Way ways[] = {
        {"forward a day", [](NotesWindowTest& t) { t.Command(CM_FORWARD_DAY); }, false},
        {"back a month", [](NotesWindowTest& t) { t.Command(CM_BACK_MONTH); }, false},
        {"calendar hand-off",
         [](NotesWindowTest& t) {
             t.HandOver(1998, 3, 20);
             wl::Message take;
             take.kind = wl::Msg::User;
             take.id = kNotesTakeHandOff;
             wl::PostMessage(Program().notes, take);
             SettleEvents();
         },
         false},
        {"Ctrl+W", [](NotesWindowTest& t) { t.Command(CM_NOTES_CLOSE); }, true},
        {"close box", [](NotesWindowTest& t) { t.frame->CloseWindow(); }, true},
    };
    const int answers[] = {wl::IDYES, wl::IDNO, 2 /* Cancel */};
    for (const Way& way : ways)
        for (int answer : answers) {
            SCOPED_TRACE(std::string(way.name) + " answered " + std::to_string(answer));
            std::filesystem::remove("velds0.tnf");
            ASSERT_TRUE(CreateSampleNotes(10, 3, 1998));
            HandOver(1998, 3, 9);
            Open();
            FocusEditor();
            Window().Editor().Type("Dentist");
            services.boxes.clear();
            services.boxAnswers = {answer};
            const std::string before = ReadFileBytes("velds0.tnf");
            way.go(*this);
            SettleEvents();
            ASSERT_EQ(services.boxes.size(), 1u);
            EXPECT_EQ(services.boxes[0].text, "Save the changes to the note for Monday 9 March 1998?");
            EXPECT_EQ(services.boxes[0].caption, "Notes for a Date");
            EXPECT_EQ(services.boxes[0].flags, unsigned(wl::MB_YESNOCANCEL | wl::MB_ICONQUESTION));
            const std::string after = ReadFileBytes("velds0.tnf");
            if (answer == wl::IDYES) {
                ASSERT_EQ(after.size(), before.size() + 550);
                EXPECT_EQ(after.substr(21 * 550 + 40, 8), std::string("Dentist\0", 8));
                EXPECT_EQ(after[21 * 550 + note::kFlag], note::kPurple);  // the save button's rule
            } else {
                EXPECT_TRUE(after == before);
            }
            const bool stays = answer != wl::IDYES && answer != wl::IDNO;
            EXPECT_EQ(frame->IsCreated(), stays || !way.closes);
            if (stays) {
                EXPECT_EQ(Shown(), std::make_tuple(9, 3, 1998));
                EXPECT_EQ(EditorText(), "Dentist");
                EXPECT_EQ(Program().notesState, kOpen);
            } else if (way.closes) {
                EXPECT_EQ(Program().notesState, kClosed);
            } else {
                EXPECT_NE(Shown(), std::make_tuple(9, 3, 1998));
            }
            // Nothing is asked a second time on the way out.
            services.boxAnswers.clear();
            frame.reset();
            SettleEvents();
            EXPECT_EQ(services.boxes.size(), 1u);
        }
}

TEST_F(NotesWindowTest, SavedTypingOrTypingUndoneAsksNothing) {
    Open();
    FocusEditor();
    Window().Editor().Type("Dentist");
    Command(CM_NOTES_SAVE);
    Command(CM_FORWARD_DAY);
    auto& widget = *static_cast<QPlainTextEdit*>(Window().Editor().Widget());
    Window().Editor().Type("xy");
    widget.undo();
    EXPECT_EQ(EditorText().substr(0, kSampleStart.size()), kSampleStart);
    Command(CM_FORWARD_DAY);
    Command(CM_NOTES_CLOSE);
    EXPECT_TRUE(services.boxes.empty());
    EXPECT_EQ(Program().notesState, kClosed);
}

TEST_F(NotesWindowTest, ACharacterTheNoteCannotHoldBeepsAndTheInfoBoxSaysWhyForTwoSeconds) {
    Open();
    Command(CM_BACK_DAY);
    FocusEditor();
    const QImage dated = Window().Surface().copy();
    auto boxShows = [&] {
        Window().UpdateWindow();
        return Window().Surface().copy(305, 50, 120, 95);
    };
    Window().Editor().Type("a\u03a9b\u2192c");
    EXPECT_EQ(EditorText(), "abc");
    EXPECT_EQ(services.beeps, 2);
    const QImage said = boxShows();
    EXPECT_FALSE(said == dated.copy(305, 50, 120, 95));
    int blue = 0;
    for (int y = 0; y < said.height(); ++y)
        for (int x = 0; x < said.width(); ++x) blue += said.pixel(x, y) == qRgb(0, 0, 255);
    EXPECT_GT(blue, 200);  // four lines of text
    EXPECT_TRUE(Window().HasTimer(1));
    wl::Message expired;
    expired.kind = wl::Msg::Timer;
    expired.id = 1;
    Window().Dispatch(expired);
    EXPECT_TRUE(boxShows() == dated.copy(305, 50, 120, 95));
    EXPECT_FALSE(Window().HasTimer(1));
    // Pasted text keeps its place with "?" for what it cannot hold, and says the same.
    QGuiApplication::clipboard()->setText("x\u03a9y");
    Window().Editor().Paste();
    EXPECT_EQ(EditorText(), "abcx?y");
    EXPECT_TRUE(boxShows() == said);
}

}  // namespace

// The notes book's find box, headless in a frame of its own, over a Notes file of a few notes:
// Return searches and then goes to the chosen day, as a double click does, through the date
// hand-off the calendar uses.

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "shared/base_main.h"
#include "shared/program_values.h"
#include "notes/find_box.h"
#include "notes/notes_file.h"
#include "notes/tests/note_records.h"
#include "platform/frame.h"
#include "tests/fake_services.h"
#include "tests/scoped_work_dir.h"

namespace {

// The desktop as the find box reaches it: it counts the days handed over.
class RecordingDesktop : public TBaseMain {
public:
    RecordingDesktop() : TBaseMain(nullptr) {}
    // The day is not passed as an argument: it is read from the shared hand-off and copied into
    // text at once, without leading zeros ("9.3.2026"), before a later hand-off can replace it.
    void ShowNotesForDate() override {
        const DateHandOff& d = Program().handOff;
        shown.push_back(std::to_string(d.day) + "." + std::to_string(d.month) + "." + std::to_string(d.year));
    }
    std::vector<std::string> shown;
};

// The records stand out of date order, so a newest-first list has to come from the search. Three
// hold the word in differing case, one of them on its second line; the 2024 note lacks it.
void WriteNotes() {
    testdir::WriteBytes(note::kFileName, notetest::FileOf({
        {2026, 3, 9, note::kRed, "Dentist at ten\r\nthen the Market"},
        {2027, 1, 2, note::kBlue, "Market day"},
        {2025, 12, 31, note::kGreen, "Caf\xE9 at the market"},
        {2024, 5, 1, note::kPurple, "nothing here"},
    }));
}

// sendEvent delivers before it returns; whatever the handlers post for later still waits for
// SettleEvents.
void Key(QWidget* w, Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

class FindBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteNotes();
        Program().desktop = desktop.Handle();
        // Program() is shared by the whole process: a day left over from another test must not
        // look like one handed over here.
        Program().handOff = {};
        find = new TFindWindow(nullptr);
        frame = std::make_unique<wl::FrameWindow>(nullptr, kFindCaption, find);
        frame->SetInitialPlacement(570, 60, 328, 262);
        ASSERT_TRUE(frame->Create());
        SettleEvents();
    }
    void TearDown() override {
        // The frame goes while the desktop still exists. The handle is cleared afterwards, because
        // the desktop member is destroyed once TearDown is done.
        frame.reset();
        SettleEvents();
        Program().desktop = 0;
    }
    void Return() {
        Key(find->WordLine().Widget(), Qt::Key_Return);
        SettleEvents();
    }
    wl::Message At(wl::Msg kind, int row) {
        wl::Message m;
        m.kind = kind;
        // Aims 8 pixels into the row: row 1 gives y = 58 + 17 + 8 = 83.
        m.point = {40, 58 + row * 17 + 8};
        return m;
    }

    FakeServices services;
    TempDirectory dir;
    RecordingDesktop desktop;
    TFindWindow* find = nullptr;
    std::unique_ptr<wl::FrameWindow> frame;
};

TEST_F(FindBoxTest, ReturnListsTheDaysNewestFirstAndThenGoesToTheChosenOne) {
    find->WordLine().Type("MARKET");
    Return();
    EXPECT_EQ(find->ShownLines(), (std::vector<std::string>{"Saturday 2 January 2027  Blue  Market day",
                                                            "Monday 9 March 2026  Red  then the Market",
                                                            "Wednesday 31 December 2025  Green  Caf\xC3\xA9 at the market"}));
    EXPECT_EQ(find->Status(), "3 days, newest first:");
    // The search chooses the newest day itself, and the first Return stops there.
    EXPECT_EQ(find->Chosen(), 0);
    EXPECT_TRUE(desktop.shown.empty());

    // Down twice moves the choice from row 0 to row 2, 31 December 2025. The word is unchanged, so
    // the next Return goes to that day instead of searching.
    Key(find->WordLine().Widget(), Qt::Key_Down);
    Key(find->WordLine().Widget(), Qt::Key_Down);
    Return();
    find->Dispatch(At(wl::Msg::LButtonDown, 1));
    find->Dispatch(At(wl::Msg::LButtonDblClk, 1));
    EXPECT_EQ(desktop.shown, (std::vector<std::string>{"31.12.2025", "9.3.2026"}));

    // A changed word is searched for first.
    find->WordLine().Type(" day");
    // The line now reads "MARKET day", which one note holds. The count of hand-offs stays at two,
    // so this Return searched and went nowhere.
    Return();
    EXPECT_EQ(find->ShownLines(), std::vector<std::string>{"Saturday 2 January 2027  Blue  Market day"});
    EXPECT_EQ(desktop.shown.size(), 2u);
    // The capital É in UTF-8 has to find the é that the file stores as the single byte E9.
    find->WordLine().SetText("caf\xC3\x89");
    Return();
    EXPECT_EQ(find->ShownLines(), std::vector<std::string>{"Wednesday 31 December 2025  Green  Caf\xC3\xA9 at the market"});
    find->WordLine().SetText("cafe");
    Return();
    EXPECT_TRUE(find->ShownLines().empty());
    EXPECT_EQ(find->Status(), "No note holds \"cafe\".");
    // With no row to choose, Return on the same word hands nothing over.
    Return();
    EXPECT_EQ(desktop.shown.size(), 2u);
}

TEST_F(FindBoxTest, EscapeClosesTheBox) {
    Key(find->WordLine().Widget(), Qt::Key_Escape);
    SettleEvents();
    EXPECT_FALSE(frame->IsCreated());
}

}  // namespace

TEST(FindBoxPlace, BesideTheNotesBookWhereTheScreenHasRoom) {
    // On the right the box starts 4 pixels past the book, at 569, and ends at 957: within 1024 but
    // not within 800. On the left it needs 20 - 4 - 388 = -372. Failing both it goes to 800 - 388
    // = 412; at a width of 300 that would be -88, so the screen's left edge wins.
    const wl::Rect book{20, 60, 565, 340};
    const wl::Size box{388, 262};
    const struct {
        wl::Rect screen;
        wl::Point at;
    } cases[] = {
        {{0, 0, 1024, 768}, {569, 60}},       // on its right
        {{-600, 0, 800, 600}, {-372, 60}},    // on its left, on a screen that reaches there
        {{0, 0, 800, 600}, {412, 60}},        // neither: at the screen's right edge
        {{0, 0, 300, 600}, {0, 60}},
    };
    for (const auto& c : cases) {
        const wl::Point at = FindBoxPlace(book, c.screen, box);
        EXPECT_EQ(std::make_pair(at.x, at.y), std::make_pair(c.at.x, c.at.y)) << c.screen.right;
    }
}

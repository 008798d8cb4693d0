// The puzzle window, headless, in its frame with the vertical bar, the clock fixed: the picture
// at the first paint, presses on the finished picture, a drag that exchanges two cells, save and
// get back with the Parameter file present, deleted or short, the computer's re-shuffling, the
// user's own pictures through a scripted file dialog, the default picture back, and closing.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

#include "shared/parameter_file.h"
#include "shared/program_values.h"
#include "shared/velmora_frames.h"
#include "platform/cursor.h"
#include "platform/cursor_clip.h"
#include "platform/dib.h"
#include "puzzle/puzzle_commands.h"
#include "puzzle/puzzle_window.h"
#include "puzzle/tests/bmp_corpus.h"
#include "puzzle/tests/puzzle_driver.h"
#include "puzzle/tests/picture_messages.h"
#include "tests/fake_services.h"
#include "tests/scoped_work_dir.h"

namespace {

using bmpcorpus::Shape;

// qRgb() sets the alpha to 255, and pixel() on the window's opaque picture gives the same, so the
// two values can be compared whole.
constexpr QRgb kBlue = qRgb(0, 0, 255);

// BOLT IN shows this before the file dialog, so it is box 0 even when the dialog is then
// cancelled. The text is compared whole, double spaces included.
constexpr const char* kGuidelines =
    "The file you nominate needs to be a Windows bitmap file (.bmp) AND it needs to be 256 colors or less.  "
    "Ideally you should make it a size of 440 x 440 pixels.  This can be easily done with some readily available "
    "image programs on the internet.";

// Only the code tells one failure of a save from another: pz102 for no file, pz103 for a short
// one, pz104 for a failed write. The last has the system's reason appended by the test itself.
std::string ErrorText(const char* code) {
    return std::string("This message should not occur, there has been an error accessing one of the files.  If you "
                       "wish to report this error quote error ") +
           code + ".  Quit this application and then restart.";
}

// Callers pass absolute paths, so parent_path() is never empty here. The stream is a temporary
// that closes at the end of its statement, so the bytes are in the file before the path is handed
// to the window.
std::string WriteFile(const std::string& path, const bmpcorpus::Bytes& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return path;
}

// The default picture as the window draws it.
const QImage& DefaultPicture() {
    // Built at the first call and kept for the whole test program. Going through DeviceBitmap
    // gives the pixels the same conversion as the window's own, so the images can be compared
    // exactly.
    static const QImage picture = wl::DeviceBitmap(wl::Dib::FromResource(kDefaultPicture)).Image();
    return picture;
}

// Each test gets its own directory with a new Parameter file, scripted services and an open puzzle
// window. Commands go in through the frame and mouse messages and ticks straight to the window;
// results are read from the board, the window's surface, the recorded boxes and the Parameter
// file.
class PuzzleWindowTest : public ::testing::Test {
protected:
    // The record has to exist before the window opens, because the first paint looks in it for the
    // path of a stored picture. If either step fails fatally, the test body does not run.
    void SetUp() override {
        param::Record record;
        ASSERT_TRUE(param::CreateAtStartup(record));
        Open();
    }
    // The frame goes while the services and the directory still exist, and the events its closing
    // leaves behind are run here, not in the next test.
    void TearDown() override {
        frame.reset();
        SettleEvents();
    }

    // Also called by tests that close the frame and open it again, so it replaces both raw
    // pointers. They are set before the check, which leaves them in step with the frame even when
    // creation failed.
    void Open() {
        puzzletest::FramedPuzzle open = puzzletest::OpenFramed();
        puzzle = open.puzzle;
        bar = open.bar;
        frame = std::move(open.frame);
        ASSERT_TRUE(open.created);
    }
    void Settle() { puzzletest::Settle(*puzzle); }
    // Settling after the command lets the repainting finish, so a test can compare pixels on its
    // next line.
    void Command(int id) {
        frame->RouteCommand(id);
        Settle();
    }
    // Unlike Command(), this adds no Settle() of its own; a test that needs the redraw after a
    // drop asks for it.
    void Mouse(wl::Msg kind, int x, int y) { puzzletest::Mouse(*puzzle, kind, x, y); }
    void Tick(int timerId) { puzzletest::Tick(*puzzle, timerId); }
    const puzzle::PuzzleBoard& Board() const { return puzzle->Board(); }
    // What the window shows of the picture area it has: the frame leaves it 440 x 436, every
    // column and all but the bottom four rows.
    QImage Shown() const { return puzzle->Surface().copy(0, 0, 440, 436); }
    // Not to be confused with puzzle::ShownArea(board, cell). This one copies pixels from a place
    // in the window; that one tells which area of the picture a cell is showing.
    QImage ShownArea(puzzle::Area a) const { return puzzle->Surface().copy(a.x, a.y, a.width, a.height); }
    static QImage Part(const QImage& picture, puzzle::Area a) { return picture.copy(a.x, a.y, a.width, a.height); }
    std::vector<std::string> Captions() const {
        std::vector<std::string> captions;
        for (const RecordedBox& box : services.boxes) captions.push_back(box.caption);
        return captions;
    }
    bool Captured() const { return QWidget::mouseGrabber() == puzzle->Widget(); }

    // Members are destroyed in reverse order, so the services and the directory outlast the frame
    // even if TearDown() did not get to reset it.
    FakeServices services;
    TempDirectory dir;
    // Neither pointer is deleted here. After frame.reset() both are stale until Open() sets them
    // again.
    TPuzzleWin* puzzle = nullptr;
    VelmoraControlBarV* bar = nullptr;
    std::unique_ptr<VelmoraFrame> frame;
};

TEST_F(PuzzleWindowTest, OpensWithTheDefaultPictureWholeAndAPressOnItDoesNothing) {
    EXPECT_EQ(Program().puzzleOpen, kOpen);
    EXPECT_EQ(bar->Placement().Width(), 61);
    // The numbers are left, top, right and bottom: 61 is the width of the bar, and 61 + 440 = 501
    // gives the picture its full width. The height of 436 is four rows short of the picture's 440.
    EXPECT_EQ(puzzle->Placement(), (wl::Rect{61, 0, 501, 436}));
    EXPECT_EQ(Shown(), DefaultPicture().copy(0, 0, 440, 436));
    EXPECT_EQ(Board().inPlay, 0);
    EXPECT_EQ(Board().pictureWidth, 440);
    // The program's values hold the palette only weakly, so lock() gives null once its owner lets
    // go. The check must stop the test, as the next line follows the pointer.
    ASSERT_NE(Program().puzzlePalette.lock(), nullptr);
    EXPECT_EQ(Program().puzzlePalette.lock()->entries, wl::Dib::FromResource(kDefaultPicture).ColorTable());
    EXPECT_TRUE(services.boxes.empty());

    // Taken before the press, because a real grab moves the pointer and narrows the clip; both
    // must be found unchanged afterwards.
    const wl::Point pointer = wl::GetCursorPos();
    const wl::Rect clip = wl::GetClipCursor();
    Mouse(wl::Msg::LButtonDown, 100, 100);
    Mouse(wl::Msg::MouseMove, 200, 200);
    EXPECT_FALSE(puzzle->Dragging());
    EXPECT_FALSE(Captured());
    EXPECT_TRUE(wl::GetCursor().IsArrow());
    EXPECT_EQ(wl::GetCursorPos(), pointer);
    EXPECT_EQ(wl::GetClipCursor(), clip);
    Mouse(wl::Msg::LButtonUp, 200, 200);
    EXPECT_EQ(Board().inPlay, 0);
    EXPECT_EQ(Shown(), DefaultPicture().copy(0, 0, 440, 436));
}

TEST_F(PuzzleWindowTest, DragExchangesTwoCellsAndRedrawsTheBoard) {
    Command(CM_EASY);
    ASSERT_EQ(Board().inPlay, 1);
    const wl::Rect freeClip = wl::GetClipCursor();
    // Both areas are read before the drag, since the drop exchanges them. Cells are numbered down
    // the columns, four to a column on the easy board: cell 9 is column 9 / 4 = 2, row 9 % 4 = 1,
    // so it stands at (220, 110).
    const puzzle::Area grabbed = puzzle::ShownArea(Board(), 0), target = puzzle::ShownArea(Board(), 9);
    const QImage backBefore = puzzle->BackBuffer()->Image();

    // Grab cell 0 at (20, 30): the cursor jumps 3 pixels left, becomes the drag cursor and is
    // kept inside the picture area.
    const wl::Rect window = puzzle->GetWindowRect();
    Mouse(wl::Msg::LButtonDown, 20, 30);
    EXPECT_TRUE(puzzle->Dragging());
    EXPECT_TRUE(Captured());
    EXPECT_EQ(wl::GetCursor().ResourceId(), TPuzzleWin::kDragCursorId);
    EXPECT_EQ(wl::GetCursorPos(), (wl::Point{window.left + 17, window.top + 30}));
    // 435 is the picture's width less 5, the same edge at which the dragged piece is cut off
    // below; 432 is the visible height of 436 less 4.
    EXPECT_EQ(wl::GetClipCursor(), (wl::Rect{window.left, window.top, window.left + 435, window.top + 432}));

    // The piece follows 5 pixels right of the grip, on the window only, leaving a trail.
    Mouse(wl::Msg::MouseMove, 100, 60);
    Mouse(wl::Msg::MouseMove, 250, 140);
    // The grip was at (20, 30) in a cell that starts at (0, 0). The piece's left edge is the
    // pointer less 20 plus 5, its top the pointer less 30: (100, 60) gives (85, 30), and (250,
    // 140) gives (235, 110).
    EXPECT_EQ(ShownArea({85, 30, 110, 110}), Part(DefaultPicture(), grabbed));
    // The two positions do not overlap, as the first piece ends at column 195 and this one begins
    // at 235. The first could therefore be checked after the second move.
    EXPECT_EQ(ShownArea({235, 110, 110, 110}), Part(DefaultPicture(), grabbed));
    EXPECT_EQ(puzzle->BackBuffer()->Image(), backBefore);
    // Cut off 5 pixels short of the right edge.
    Mouse(wl::Msg::MouseMove, 380, 60);
    // The left edge is 380 - 20 + 5 = 365, and 435 - 365 leaves 70 of the 110 columns.
    EXPECT_EQ(ShownArea({365, 30, 70, 110}), Part(DefaultPicture(), {grabbed.x, grabbed.y, 70, 110}));

    // Dropped on cell 9 (column 2, row 1): the two exchange, the board is drawn again and the
    // trail is gone.
    Mouse(wl::Msg::LButtonUp, 250, 140);
    Settle();
    EXPECT_FALSE(puzzle->Dragging());
    EXPECT_FALSE(Captured());
    EXPECT_TRUE(wl::GetCursor().IsArrow());
    EXPECT_EQ(wl::GetClipCursor(), freeClip);
    EXPECT_EQ(Board().inPlay, 1);
    EXPECT_EQ(puzzle::ShownArea(Board(), 9), grabbed);
    EXPECT_EQ(puzzle::ShownArea(Board(), 0), target);
    EXPECT_EQ(ShownArea({220, 110, 110, 110}), Part(DefaultPicture(), grabbed));
    EXPECT_EQ(ShownArea({0, 0, 110, 110}), Part(DefaultPicture(), target));
    // The moves drew on the window alone, so equality with the back buffer shows that no part of
    // the trail is left anywhere.
    EXPECT_EQ(ShownArea({0, 0, 440, 436}), puzzle->BackBuffer()->Image().copy(0, 0, 440, 436));
}

TEST_F(PuzzleWindowTest, SaveOnlyWhileInPlayAndItsErrorBoxes) {
    // The bytes are kept so that a save outside play can be shown to leave the file untouched as
    // well as to show no box.
    const std::string whole = ReadFileBytes(param::kFileName);
    Command(CM_PUZZLE_SAVE);  // the finished picture shows
    EXPECT_TRUE(services.boxes.empty());
    EXPECT_EQ(ReadFileBytes(param::kFileName), whole);

    Command(CM_HARD);
    Command(CM_PUZZLE_SAVE);
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].text, "Puzzle Saved.");
    EXPECT_EQ(services.boxes[0].caption, "Saved");
    EXPECT_EQ(services.boxes[0].flags, wl::MB_OK | wl::MB_ICONINFORMATION);
    EXPECT_EQ(services.boxes[0].owner, puzzle);
    param::Record saved{};
    ASSERT_EQ(param::ReadRecord(saved), param::ReadStatus::Ok);
    EXPECT_EQ(param::GetInt(saved, param::kPuzzleMode), puzzle::kHard);
    // The cells are stored as consecutive 4-byte integers, so entry 63 lies 4 * 63 = 252 bytes
    // after the first. Checking one this far in shows that more than the start of the array was
    // written.
    EXPECT_EQ(param::GetInt(saved, param::kColumnSources + 4 * 63), Board().columnSource[63]);

    struct Case {
        const char* name;
        bool keepFile;  // a file cut to 100 bytes, or none at all
        const char* code;
    };
    for (const Case c : {Case{"no file", false, "pz102"}, Case{"short file", true, "pz103"}}) {
        SCOPED_TRACE(c.name);
        services.boxes.clear();
        // The first round has a whole file to remove. In the second it is already gone, which
        // remove() reports without throwing.
        std::filesystem::remove(param::kFileName);
        if (c.keepFile) WriteFile((std::filesystem::current_path() / param::kFileName).string(), bmpcorpus::Bytes(100, 7));
        Command(CM_PUZZLE_SAVE);
        ASSERT_EQ(services.boxes.size(), 1u);
        EXPECT_EQ(services.boxes[0].text, ErrorText(c.code));
        EXPECT_EQ(services.boxes[0].caption, "Error");
        EXPECT_EQ(services.boxes[0].flags, wl::MB_OK | wl::MB_ICONERROR);
        // A refused save neither makes a file nor mends the short one: the missing file reads as
        // no bytes, and the other keeps its 100.
        EXPECT_EQ(ReadFileBytes(param::kFileName).size(), c.keepFile ? 100u : 0u);
    }

    // A record that cannot be written back says why.
    services.boxes.clear();
    // The 100-byte file of the last round is still there and has to go before a whole record is
    // made.
    std::filesystem::remove(param::kFileName);
    param::Record fresh;
    ASSERT_TRUE(param::CreateAtStartup(fresh));
    {
        // The limit starts only after the fresh record is complete, so it is the save that fails,
        // and the block ends it before the checks. The system's words for the error are part of
        // the expected text.
        testdir::FileSizeLimit full(1024);
        Command(CM_PUZZLE_SAVE);
    }
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].text, ErrorText("pz104") + "  The system says: cannot write velds0.set: File too large.");
}

TEST_F(PuzzleWindowTest, GetBackBringsTheSavedBoardAndWithTheFileGoneSaysSoAndMakesNoFile) {
    Command(CM_EASY);
    Command(CM_PUZZLE_SAVE);
    const puzzle::PuzzleBoard saved = Board();
    // The clock stands still unless a test moves it. It is moved on before the next shuffle, and
    // the ASSERT_NE below makes sure that there is a different board for getting back to replace.
    services.calendarTime += 10;
    Command(CM_VERY_HARD);
    ASSERT_NE(Board().columnSource, saved.columnSource);

    services.boxes.clear();
    Command(CM_PUZZLE_GET);
    EXPECT_TRUE(services.boxes.empty());
    EXPECT_EQ(Board().puzzleMode, puzzle::kEasy);
    EXPECT_EQ(Board().columnSource, saved.columnSource);
    EXPECT_EQ(Board().inPlay, 1);
    // Cell 5 stands at (110, 110) and cell 15 at (330, 330). Only 100 x 100 pixels are compared
    // because the bottom row of cells would end at 440, while the window stops at 436.
    for (int cell : {0, 5, 15}) EXPECT_EQ(ShownArea({(cell / 4) * 110, (cell % 4) * 110, 110, 110}).copy(0, 0, 100, 100),
                                          Part(DefaultPicture(), puzzle::ShownArea(saved, cell)).copy(0, 0, 100, 100));

    std::filesystem::remove(param::kFileName);
    Command(CM_PUZZLE_GET);
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].text, "creating parameter file");
    EXPECT_EQ(services.boxes[0].caption, "New parameter file will be created");
    EXPECT_EQ(services.boxes[0].flags, wl::MB_OK | wl::MB_ICONINFORMATION);
    // No empty file is left that nothing could read.
    EXPECT_FALSE(FileExists(param::kFileName));
    // The board comes from the window's copy of the record, as last read.
    EXPECT_EQ(Board().columnSource, saved.columnSource);
    EXPECT_EQ(Board().inPlay, 1);
}

TEST_F(PuzzleWindowTest, AutoTwiceStartsOneTimerAndParkStopsIt) {
    // Pressed on the bar, not routed through the frame, so that the button's own down state is
    // tested along with the command.
    bar->Press(CM_RANDOM_MOVES);
    Settle();
    EXPECT_TRUE(puzzle->HasTimer(puzzle::kRandomMovesTimer));
    EXPECT_TRUE(bar->IsDown(CM_RANDOM_MOVES));
    EXPECT_EQ(Board().puzzleMode, puzzle::kEasy);
    EXPECT_EQ(Board().inPlay, 1);
    const puzzle::CellArray first = Board().columnSource;

    // A second AUTO neither shuffles nor starts another timer; a tick of timer 8 does shuffle.
    services.calendarTime += 7;
    Command(CM_RANDOM_MOVES);
    EXPECT_EQ(Board().columnSource, first);
    // Some other timer's number: the window must look at which timer ticked before it shuffles.
    Tick(3);
    EXPECT_EQ(Board().columnSource, first);
    Tick(puzzle::kRandomMovesTimer);
    EXPECT_NE(Board().columnSource, first);

    bar->Press(CM_STOP_RANDOM_MOVES);
    Settle();
    EXPECT_FALSE(puzzle->HasTimer(puzzle::kRandomMovesTimer));
    EXPECT_EQ(Board().randomMovesOn, 0);
    EXPECT_TRUE(bar->IsDown(CM_STOP_RANDOM_MOVES));
    EXPECT_FALSE(bar->IsDown(CM_RANDOM_MOVES));
}

// For a refused picture the size is that of the default one, 440 x 440. The cancelled case ends
// before its size is looked at.
struct BoltInCase {
    const char* name;
    std::string file;                   // relative to the test directory; empty: the dialog is cancelled
    Shape shape;                        // what is written there
    std::vector<std::string> captions;  // the boxes after the guidelines
    int width, height;                  // the picture used
    bool stored;                        // its path in the Parameter record
};

TEST_F(PuzzleWindowTest, BoltInTakesPicturesWithAColourTableAndRefusesOthers) {
    // With the folder "pictures/" and "/x.bmp" this makes 105 characters even before the test
    // directory's own path, more than the record takes. The picture is still shown; only its path
    // is not kept.
    const std::string longFolder = "pictures/" + std::string(90, 'p');
    const BoltInCase cases[] = {
        {"8-bit 100 x 80", "pictures/small.bmp", {.width = 100, .height = 80, .bits = 8}, {}, 100, 80, true},
        {"8-bit 640 x 480", "pictures/large.bmp", {.width = 640, .height = 480, .bits = 8}, {}, 440, 440, true},
        {"24-bit", "pictures/deep.bmp", {.width = 50, .height = 50, .bits = 24}, {"Something is Wrong"}, 440, 440, false},
        {"cancelled", "", {}, {}, 440, 440, false},
        {"path too long", longFolder + "/x.bmp", {.width = 30, .height = 20, .bits = 4}, {"Picture not remembered"}, 30, 20, false},
    };
    for (const BoltInCase& c : cases) {
        SCOPED_TRACE(c.name);
        services.boxes.clear();
        param::Record record{};
        // Earlier cases store a path. Without clearing it, a case that must store nothing would
        // find the one left by the case before.
        ASSERT_EQ(param::ReadModifyWrite(record, [](param::Record& r) { param::SetPicturePath(r, ""); }),
                  param::ReadStatus::Ok);
        // Left without a value, this is the scripted form of cancelling the dialog.
        std::optional<std::string> answer;
        if (!c.file.empty()) answer = WriteFile((std::filesystem::current_path() / c.file).string(), bmpcorpus::Make(c.shape));
        services.fileAnswers.push_back(answer);
        // Puts the board in play first, so that the cases can be told apart: cancelling leaves the
        // game running, while a picture taken or refused ends it.
        Command(CM_EASY);
        Command(CM_BOLT_IN);

        ASSERT_EQ(services.boxes.size(), 1 + c.captions.size());
        EXPECT_EQ(services.boxes[0].caption, "Guidelines for loading your own picture");
        EXPECT_EQ(services.boxes[0].text, kGuidelines);
        EXPECT_EQ(services.boxes[0].flags, wl::MB_OK | wl::MB_ICONINFORMATION);
        for (size_t i = 0; i < c.captions.size(); ++i) {
            EXPECT_EQ(services.boxes[i + 1].caption, c.captions[i]);
            EXPECT_EQ(services.boxes[i + 1].flags, wl::MB_OK);
        }
        ASSERT_EQ(param::ReadRecord(record), param::ReadStatus::Ok);
        // The answer is only followed for stored cases, and those have a file, so it holds a value
        // there.
        EXPECT_EQ(param::GetPicturePath(record), c.stored ? *answer : "");
        if (c.file.empty()) {
            EXPECT_EQ(Board().inPlay, 1);
            continue;
        }
        // The picture shows whole on blue, not in play.
        EXPECT_EQ(Board().inPlay, 0);
        EXPECT_EQ(Board().pictureWidth, c.width);
        EXPECT_EQ(Board().pictureHeight, c.height);
        if (c.captions.empty() || c.captions[0] == "Picture not remembered") {
            // The last visible pixel of the picture, found at its own coordinates: (99, 79) for
            // 100 x 80, and (435, 435) for 640 x 480. The second shows that a large picture is cut
            // to size, not scaled down.
            const int x = std::min(c.width, 436) - 1, y = std::min(c.height, 436) - 1;
            // Pixel() gives an index into the picture's colour table and TableColour() its colour;
            // the alpha is put in to match the opaque surface.
            const QRgb want = 0xff000000 | bmpcorpus::TableColour(c.shape, static_cast<int>(bmpcorpus::Pixel(c.shape, x, y)));
            EXPECT_EQ(puzzle->Surface().pixel(x, y), want);
            if (c.width < 436) {
                EXPECT_EQ(puzzle->Surface().pixel(c.width, 0), kBlue);
            }
            // The palette has one entry for each value a pixel can take: 16 with 4 bits, 256 with
            // 8.
            EXPECT_EQ(Program().puzzlePalette.lock()->entries.size(), static_cast<size_t>(c.shape.bits == 4 ? 16 : 256));
        } else {
            EXPECT_EQ(services.boxes[1].text, kSomethingIncorrect);
            // The case before left the 640 x 480 picture in the window, so a refusal brings the
            // default picture back and does not keep the current one.
            EXPECT_EQ(Shown(), DefaultPicture().copy(0, 0, 440, 436));
        }
    }
    // The dialog starts where the last choice was made.
    ASSERT_EQ(services.fileRequests.size(), std::size(cases));
    EXPECT_EQ(services.fileRequests[0].initialDir, "");
    EXPECT_EQ(services.fileRequests[1].initialDir, (std::filesystem::current_path() / "pictures").string());
    EXPECT_EQ(services.fileRequests[1].filter, "Bitmap Files (*.bmp *.BMP)");
}

TEST_F(PuzzleWindowTest, OriginalPictureAfterAskingClearsTheStoredPath) {
    const std::string file = WriteFile((std::filesystem::current_path() / "own.bmp").string(),
                                       bmpcorpus::Make({.width = 200, .height = 150, .bits = 8}));
    services.fileAnswers.push_back(file);
    Command(CM_BOLT_IN);
    ASSERT_EQ(Board().pictureWidth, 200);

    services.boxes.clear();
    // Answering No has to leave both the board's picture and the stored path alone; Yes, further
    // down, has to reset both.
    services.boxAnswers = {wl::IDNO};
    Command(CM_ORIGINAL_PICTURE);
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].caption, "Reset to default picture");
    EXPECT_EQ(services.boxes[0].text,
              "If you have specified a custom picture, this will reset the puzzle picture to the original default "
              "picture.  Is this what you want?");
    EXPECT_EQ(services.boxes[0].flags, wl::MB_YESNO | wl::MB_ICONQUESTION);
    EXPECT_EQ(Board().pictureWidth, 200);
    param::Record record{};
    ASSERT_EQ(param::ReadRecord(record), param::ReadStatus::Ok);
    EXPECT_EQ(param::GetPicturePath(record), file);

    services.boxAnswers = {wl::IDYES};
    Command(CM_ORIGINAL_PICTURE);
    EXPECT_EQ(Board().pictureWidth, 440);
    EXPECT_EQ(Shown(), DefaultPicture().copy(0, 0, 440, 436));
    ASSERT_EQ(param::ReadRecord(record), param::ReadStatus::Ok);
    EXPECT_EQ(param::GetPicturePath(record), "");
}

TEST_F(PuzzleWindowTest, FirstPaintLoadsTheStoredPictureOrTellsAndFallsBack) {
    const std::string good = WriteFile((std::filesystem::current_path() / "good.bmp").string(),
                                       bmpcorpus::Make({.width = 120, .height = 90, .bits = 8}));
    struct Case {
        const char* name;
        std::string path;
        const char* text;  // the box, if any
        int width;
    };
    const Case cases[] = {
        {"a picture that loads", good, nullptr, 120},
        {"a file that is gone", (std::filesystem::current_path() / "gone.bmp").string(), kUnableToOpen, 440},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp() has already opened a window and had its first paint. It is closed, and the path
        // is changed while no window is open, so that the next Open() meets the new path at its
        // first paint.
        frame.reset();
        SettleEvents();
        param::Record record{};
        ASSERT_EQ(param::ReadModifyWrite(record, [&](param::Record& r) { param::SetPicturePath(r, c.path); }),
                  param::ReadStatus::Ok);
        // Cleared just before opening, so that a box found afterwards comes from the first paint.
        services.boxes.clear();
        Open();
        EXPECT_EQ(Board().pictureWidth, c.width);
        ASSERT_EQ(services.boxes.size(), c.text ? 1u : 0u);
        if (c.text) {
            EXPECT_EQ(services.boxes[0].caption, "Something is wrong");
            EXPECT_EQ(services.boxes[0].text, c.text);
            EXPECT_EQ(Shown(), DefaultPicture().copy(0, 0, 440, 436));
        }
        // The path stays stored whatever became of its file.
        ASSERT_EQ(param::ReadRecord(record), param::ReadStatus::Ok);
        EXPECT_EQ(param::GetPicturePath(record), c.path);
    }
}

long PeakMemoryKiB() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    // This is a high-water mark, in KiB on Linux, and it never falls. One reading after all the
    // cases therefore covers the largest of them, even if its memory was given back at once.
    return usage.ru_maxrss;
}

// Files that would make a careless reader wait, read without end or allocate without bound,
// bolted in and then remembered: each is refused at once with its box, the default picture
// stays, and the program's peak memory does not grow beyond twice what it was.
TEST_F(PuzzleWindowTest, HostilePicturesAreRefusedAtOnceBoltedInOrRemembered) {
    const std::string here = std::filesystem::current_path().string();
    bmpcorpus::Bytes huge = bmpcorpus::Make({.width = 8, .height = 8, .bits = 8});
    // The file was made as 8 x 8, so it holds 64 pixels, while its header now claims 65535 x
    // 65535: about 4 GiB at one byte a pixel. A reader has to refuse it before allocating by the
    // header.
    bmpcorpus::Set32(huge, bmpcorpus::kWidthField, 65535);
    bmpcorpus::Set32(huge, bmpcorpus::kHeightField, 65535);
    struct Case {
        const char* name;
        std::string path;
        // Makes the file, or is null where there is nothing to do: /dev/zero exists already, and
        // huge.bmp is written separately. A plain function pointer allows no captures, so the path
        // comes in as an argument.
        bool (*make)(const std::string& path);
        // The captions differ in one capital: "wrong" when the file could not be opened, "Wrong"
        // when its contents were refused. The comparison is exact.
        const char* caption;
        const char* text;
    };
    const Case cases[] = {
        {"a FIFO", here + "/fifo.bmp", [](const std::string& p) { return ::mkfifo(p.c_str(), 0600) == 0; },
         "Something is wrong", kUnableToOpen},
        {"/dev/zero", "/dev/zero", nullptr, "Something is wrong", kUnableToOpen},
        {"a link to /dev/zero", here + "/zero.bmp",
         [](const std::string& p) { return ::symlink("/dev/zero", p.c_str()) == 0; }, "Something is wrong",
         kUnableToOpen},
        {"a directory", here + "/folder.bmp", [](const std::string& p) { return ::mkdir(p.c_str(), 0700) == 0; },
         "Something is wrong", kUnableToOpen},
        {"a link loop", here + "/loop.bmp", [](const std::string& p) { return ::symlink(p.c_str(), p.c_str()) == 0; },
         "Something is wrong", kUnableToOpen},
        {"a 2 GB sparse file", here + "/sparse.bmp",
         [](const std::string& p) {
             // truncate() needs a file that exists, and this makes an empty one. The braces
             // matter: with round brackets the statement would declare a new variable p.
             std::ofstream{p};
             // 2 << 30 is 2147483648, one more than a 32-bit int can hold, hence the 64-bit
             // operand. Lengthening a file this way stores no data, so it takes next to no disk
             // space.
             return ::truncate(p.c_str(), std::int64_t{2} << 30) == 0;
         },
         "Something is wrong", kUnableToOpen},
        {"a 2 GB sparse file that begins as a bitmap", here + "/sparse-bm.bmp",
         [](const std::string& p) {
             // The stream closes at the end of the statement, so both letters are in the file
             // before it is lengthened. They get it past the opening step, which is why this case
             // expects the box about the contents.
             std::ofstream(p) << "BM";
             return ::truncate(p.c_str(), std::int64_t{2} << 30) == 0;
         },
         "Something is Wrong", kSomethingIncorrect},
        {"a picture claiming 65535 x 65535 pixels", here + "/huge.bmp", nullptr, "Something is Wrong",
         kSomethingIncorrect},
    };
    WriteFile(here + "/huge.bmp", huge);
    for (const Case& c : cases) {
        if (c.make) {
            ASSERT_TRUE(c.make(c.path)) << c.name;
        }
    }

    // Read after the files are made, so that making them does not count as growth caused by
    // loading them.
    const long before = PeakMemoryKiB();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only a guard: a read that waits on the FIFO ends the test program instead of hanging it.
        ::alarm(20);
        services.boxes.clear();
        services.fileAnswers.push_back(c.path);
        Command(CM_BOLT_IN);
        // The guidelines come first, then the refusal, which is why the checks look at box 1. At
        // the opening further down there are no guidelines, and the refusal is box 0.
        ASSERT_EQ(services.boxes.size(), 2u);
        EXPECT_EQ(services.boxes[1].caption, c.caption);
        EXPECT_EQ(services.boxes[1].text, c.text);
        EXPECT_EQ(Shown(), DefaultPicture().copy(0, 0, 440, 436));
        param::Record record{};
        ASSERT_EQ(param::ReadRecord(record), param::ReadStatus::Ok);
        EXPECT_EQ(param::GetPicturePath(record), "");

        // The same file remembered from an earlier run: the box at every opening, and the
        // puzzle opens with the default picture.
        frame.reset();
        SettleEvents();
        ASSERT_EQ(param::ReadModifyWrite(record, [&](param::Record& r) { param::SetPicturePath(r, c.path); }),
                  param::ReadStatus::Ok);
        services.boxes.clear();
        Open();
        ::alarm(0);
        ASSERT_EQ(services.boxes.size(), 1u);
        EXPECT_EQ(services.boxes[0].text, c.text);
        EXPECT_EQ(Board().pictureWidth, 440);
        EXPECT_EQ(Shown(), DefaultPicture().copy(0, 0, 440, 436));
        // Clears the path with the new window already open, so that the next round, which bolts
        // into this window, can show that a refused file leaves the stored path empty.
        ASSERT_EQ(param::ReadModifyWrite(record, [](param::Record& r) { param::SetPicturePath(r, ""); }),
                  param::ReadStatus::Ok);
    }
#ifndef __SANITIZE_ADDRESS__
    // Measured as built: the address sanitizer keeps freed memory aside, and every window
    // opened and closed here makes its figure climb whatever the pictures are.
    EXPECT_LT(PeakMemoryKiB(), 2 * before);
#else
    (void)before;
#endif
}

TEST_F(PuzzleWindowTest, ShutDownInTheMiddleOfADragFreesThePointerAndThePalette) {
    const wl::Rect freeClip = wl::GetClipCursor();
    Command(CM_HARD);
    Mouse(wl::Msg::LButtonDown, 60, 60);
    ASSERT_TRUE(puzzle->Dragging());
    // No button release is sent, so closing alone has to end the drag and give back the clip, the
    // cursor and the mouse grab.
    Command(CM_PUZZLE_EXIT);
    EXPECT_EQ(Program().puzzleOpen, kClosed);
    // The weak pointer finds nothing, which shows that closing let go of the last owner of the
    // palette.
    EXPECT_EQ(Program().puzzlePalette.lock(), nullptr);
    EXPECT_EQ(wl::GetClipCursor(), freeClip);
    EXPECT_TRUE(wl::GetCursor().IsArrow());
    // Stricter than Captured() being false: no widget of the program may still hold the mouse.
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_FALSE(frame->IsCreated());
}

}  // namespace

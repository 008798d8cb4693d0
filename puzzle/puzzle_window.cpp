/*
 * Connects the puzzle's commands, mouse, keys and timer to the board model and carries out its
 * answers. The drawing handlers let a puzzle function fill a DrawList from the shared board, and
 * Perform plays that list on the window and the back buffer; Paint copies the back buffer and adds
 * the keyboard's marks. SetupWindow has to come before the first paint, which posts the message
 * that loads the picture. A non-null dragDC_ marks a drag in progress, and EndDrag undoes what the
 * press set up.
 */
#include "puzzle/puzzle_window.h"

#include <string_view>

#include "shared/parameter_box.h"
#include "shared/program_values.h"
#include "shared/tooltip_step.h"
#include "platform/cursor_clip.h"
#include "platform/services.h"
#include "puzzle/board_file.h"
#include "puzzle/puzzle_commands.h"
#include "platform/keyboard.h"

namespace {

constexpr wl::Point kDragCursorHotSpot{0, 0};

// The window's own message that loads the picture of the first paint (see Paint).
constexpr int kFirstPaintLoadMessage = 1;

constexpr const char* kInfoCaption = "Puzzle";
constexpr const char* kInfoText =
    "Click either the EASY, HARD or VERY HARD button and then move the pieces around and try to put the puzzle "
    "back together.  You can save as many times as you like, The get button brings back what you last saved.";
constexpr const char* kSavedCaption = "Saved";
constexpr const char* kSavedText = "Puzzle Saved.";
constexpr const char* kFileErrorCaption = "Error";

// The box of a file error, with the code the user quotes: pz102 the Parameter file could not be
// opened, pz103 its record could not be read, pz104 it could not be written back (with the
// system's reason, since only the system knows why).
std::string FileErrorText(const char* code) {
    return std::string("This message should not occur, there has been an error accessing one of the files.  If you "
                       "wish to report this error quote error ") +
           code + ".  Quit this application and then restart.";
}

// Passed as a function to Shuffle, StartRandomMoves and OnTimer, which take the time through it.
std::int64_t CalendarSeconds() { return wl::Sys().CalendarTime(); }

// Unpacks red from the high byte: 0xFF8000 gives 255, 128, 0. The shifts bind tighter than the
// masks.
wl::Color ColourOf(std::uint32_t rgb) { return wl::Rgb(rgb >> 16 & 0xff, rgb >> 8 & 0xff, rgb & 0xff); }

}  // namespace

// Built at the first call and kept until the process ends, so every window works on the same
// board. The initialiser of pictures_ already calls this while a window is being constructed.
PuzzleProcessValues& PuzzleValues() {
    static PuzzleProcessValues values;
    return values;
}

TPuzzleWin::TPuzzleWin(wl::Window* parent) : TBasePuzzle(parent) {}

TPuzzleWin::~TPuzzleWin() {
    // A window deleted without its close clean-up leaves nothing of its own in force; the
    // pictures withdraw their palette themselves.
    EndDrag();
}

const wl::ResponseTableBase* TPuzzleWin::Responses() const {
    // Built once for all windows of this class; it holds member pointers and no window.
    static const wl::ResponseTable<TPuzzleWin> table(nullptr, {
        wl::OnMouse(wl::Msg::LButtonDown, &TPuzzleWin::EvLButtonDown),
        wl::OnMouse(wl::Msg::MouseMove, &TPuzzleWin::EvMouseMove),
        wl::OnMouse(wl::Msg::LButtonUp, &TPuzzleWin::EvLButtonUp),
        wl::OnTimer(&TPuzzleWin::EvTimer),
        wl::OnCommand(CM_EASY, &TPuzzleWin::CmEasy),
        wl::OnCommand(CM_HARD, &TPuzzleWin::CmHard),
        wl::OnCommand(CM_VERY_HARD, &TPuzzleWin::CmVeryHard),
        wl::OnCommand(CM_FINISHED_PICTURE, &TPuzzleWin::CmFinishedPicture),
        wl::OnCommand(CM_RANDOM_MOVES, &TPuzzleWin::CmRandomMoves),
        wl::OnCommand(CM_STOP_RANDOM_MOVES, &TPuzzleWin::CmStopRandomMoves),
        wl::OnCommand(CM_PUZZLE_SAVE, &TPuzzleWin::CmSave),
        wl::OnCommand(CM_PUZZLE_GET, &TPuzzleWin::CmGetBack),
        wl::OnCommand(CM_BOLT_IN, &TPuzzleWin::CmBoltIn),
        wl::OnCommand(CM_ORIGINAL_PICTURE, &TPuzzleWin::CmOriginalPicture),
        wl::OnCommand(CM_PUZZLE_INFO, &TPuzzleWin::CmInfo),
        wl::OnCommand(CM_PUZZLE_EXIT, &TPuzzleWin::CmShutDown),
        wl::OnMessage(wl::Msg::User, &TPuzzleWin::EvFirstPaintLoad, kFirstPaintLoadMessage),
        wl::OnKey(&TPuzzleWin::EvKey),
        wl::OnMessage(wl::Msg::SetFocus, &TPuzzleWin::EvFocus),
        wl::OnMessage(wl::Msg::KillFocus, &TPuzzleWin::EvFocus),
    });
    return &table;
}

void TPuzzleWin::SetupWindow() {
    TBasePuzzle::SetupWindow();
    UseKeys(*this, kPuzzleKeys);
    // SetCursor hands back the cursor it replaces. The first call therefore yields the cursor in
    // force until now, and the second yields the drag cursor just set, leaving the arrow showing.
    // Swapping the two lines would swap what the members hold.
    normalCursor_ = wl::SetCursor(wl::Cursor::FromResource(kDragCursorId, kDragCursorHotSpot));
    dragCursor_ = wl::SetCursor(wl::Cursor::Arrow());
    PuzzleProcessValues& values = PuzzleValues();
    values.pictureSource = kDefaultPicture;
    // Remembered now because BoltIn makes this directory current again after the file dialog.
    values.programDirectory = puzzle::ProgramDirectory::Current();
    backBuffer_ = std::make_unique<wl::Bitmap>(puzzle::kBackBufferSide, puzzle::kBackBufferSide);
    {
        wl::MemoryDC back(*backBuffer_);
        // A repaint that comes before the picture is drawn copies this plain background.
        back.FillRect({0, 0, puzzle::kPictureArea, puzzle::kPictureArea}, wl::Brush{ColourOf(puzzle::kFinishedBackground)});
    }
    dragDC_.reset();
    Program().puzzleOpen = kOpen;
    firstPaint_ = 1;
    pictures_.Release();
    // The board outlives a window but the window's timer does not, so a flag left on by an earlier
    // window is cleared here.
    values.board.randomMovesOn = 0;
    values.board.inPlay = 0;
    // EndDrag restores this rectangle, so it has to be read before any press confines the pointer.
    savedClip_ = wl::GetClipCursor();
    keyCursor_ = {};
    // The board may still have the mode of an earlier window. Column 0, row 0 lies on a board of
    // any size, so the cursor needs no clamping here.
    keyCursorMode_ = values.board.puzzleMode;
    SetTabFocus(true);
    wl::DescribeToReaders(*this, "Puzzle board", wl::ContentRole::Panel);
    TooltipStep(tooltipFlag_);
}

void TPuzzleWin::Paint(wl::DC& dc, bool, const wl::Rect&) {
    if (firstPaint_ == 1) {
        // Cleared before the message is posted, so another paint arriving ahead of the load does
        // not post a second one.
        firstPaint_ = 0;
        // The load may have to tell the user about the stored picture, and a message box must
        // not be shown from inside a paint: the load follows the paint at once.
        wl::Message load;
        load.kind = wl::Msg::User;
        load.id = kFirstPaintLoadMessage;
        wl::PostMessage(Handle(), load);
        return;
    }
    // CanClose drops the back buffer; a paint after that has nothing to copy.
    if (!backBuffer_) return;
    {
        wl::MemoryDC back(*backBuffer_);
        dc.BitBlt(0, 0, puzzle::kPictureArea, puzzle::kPictureArea, back, 0, 0);
    }
    // The marks go on the window alone and never into the back buffer, so the next copy from it
    // wipes them.
    if (ShowsFocusMark()) DrawKeyMarks(dc);
}

void TPuzzleWin::DrawPicture() {
    puzzle::DrawList steps;
    puzzle::DrawPicture(PuzzleValues().board, steps);
    Perform(steps);
}

void TPuzzleWin::Perform(const puzzle::DrawList& steps) {
    {
        // The inner block gives the window's DC back before readers are told and a repaint is
        // asked for.
        wl::ClientDC window(*this);
        Perform(steps, window);
    }
    const puzzle::PuzzleBoard& board = PuzzleValues().board;
    // The steps may come from a change of mode. KeptOnBoard compares the mode the cursor was last
    // kept on with the board's present one, so keyCursorMode_ may be updated only after this call.
    keyCursor_ = puzzle::KeptOnBoard(board, keyCursor_, keyCursorMode_);
    keyCursorMode_ = board.puzzleMode;
    wl::ContentChanged(*this);
    // The board was drawn over the marks of the keys: they are drawn again.
    if (ShowsFocusMark()) Invalidate(false);
}

void TPuzzleWin::Perform(const puzzle::DrawList& steps, wl::DC& window) {
    wl::MemoryDC back, picture;
    if (backBuffer_) back.SelectBitmap(*backBuffer_);
    // There is no picture bitmap before the first load or after Release, so the pointer is tested
    // first.
    if (wl::Bitmap* pictureBitmap = pictures_.Bitmap()) picture.SelectBitmap(*pictureBitmap);
    auto on = [&](puzzle::Surface s) -> wl::DC& {
        switch (s) {
            case puzzle::Surface::Window: return window;
            case puzzle::Surface::BackBuffer: return back;
            case puzzle::Surface::Picture: break;
        }
        return picture;
    };
    // The steps run in list order, so a step can copy from a surface that an earlier one has
    // written.
    for (const puzzle::DrawStep& step : steps) {
        const puzzle::Area& a = step.area;
        // For a fill, the area is the place painted on the target. For a copy it is the part read
        // from the source, and destX and destY say where it lands.
        if (step.kind == puzzle::StepKind::Fill)
            on(step.to).FillRect(wl::Rect::FromXYWH(a.x, a.y, a.width, a.height), wl::Brush{ColourOf(step.rgb)});
        else
            on(step.to).BitBlt(step.destX, step.destY, a.width, a.height, on(step.from), a.x, a.y, wl::Rop::SrcCopy);
    }
}

// ---- The board ----------------------------------------------------------------------------

void TPuzzleWin::Shuffle(std::int32_t mode) {
    puzzle::DrawList steps;
    puzzle::Shuffle(PuzzleValues().board, mode, CalendarSeconds, steps);
    Perform(steps);
}

void TPuzzleWin::ShowFinishedPicture() {
    puzzle::DrawList steps;
    puzzle::ShowFinishedPicture(PuzzleValues().board, steps);
    Perform(steps);
}

void TPuzzleWin::DrawBoard() {
    puzzle::DrawList steps;
    puzzle::DrawBoard(PuzzleValues().board, steps);
    Perform(steps);
}

void TPuzzleWin::CmEasy() { Shuffle(puzzle::kEasy); }
void TPuzzleWin::CmHard() { Shuffle(puzzle::kHard); }
void TPuzzleWin::CmVeryHard() { Shuffle(puzzle::kVeryHard); }
void TPuzzleWin::CmFinishedPicture() { ShowFinishedPicture(); }

void TPuzzleWin::CmRandomMoves() {
    puzzle::DrawList steps;
    // The timer starts only when the model says so, but the steps are performed either way.
    if (puzzle::StartRandomMoves(PuzzleValues().board, CalendarSeconds, steps))
        SetTimer(puzzle::kRandomMovesTimer, puzzle::kRandomMovesInterval);
    Perform(steps);
}

void TPuzzleWin::CmStopRandomMoves() {
    if (puzzle::StopRandomMoves(PuzzleValues().board)) KillTimer(puzzle::kRandomMovesTimer);
}

void TPuzzleWin::EvTimer(int timerId) {
    puzzle::DrawList steps;
    // The model judges the timer's number itself; on false the window, the cursor and the readers
    // are left alone.
    if (puzzle::OnTimer(PuzzleValues().board, timerId, CalendarSeconds, steps)) Perform(steps);
}

// ---- Moving a piece -----------------------------------------------------------------------

void TPuzzleWin::EvLButtonDown(wl::Point p) {
    puzzle::PuzzleBoard& board = PuzzleValues().board;
    if (board.inPlay != 1) return;
    const wl::Rect window = GetWindowRect();
    // The window's corner turns the confinement into screen coordinates, which ClipCursor expects.
    const puzzle::ScreenBox box = puzzle::DragConfinement(board, window.left, window.top);
    wl::ClipCursor({box.left, box.top, box.right, box.bottom});
    // A second press during a drag renews the confinement but keeps the piece first grabbed.
    if (dragDC_) return;
    // The pointer jumps left by kPressCursorShift, while the grab below still uses p, the point
    // that was pressed.
    wl::SetCursorPos(window.left + p.x - puzzle::kPressCursorShift, window.top + p.y);
    wl::SetCursor(dragCursor_);
    // With the capture, the release reaches this window wherever the pointer is, and the release
    // is what normally ends the drag.
    SetCapture();
    dragDC_ = std::make_unique<wl::ClientDC>(*this);
    lastX_ = p.x;
    lastY_ = p.y;
    grab_ = puzzle::GrabAt(board, p.x, p.y);
}

void TPuzzleWin::EvMouseMove(wl::Point p) {
    const puzzle::PuzzleBoard& board = PuzzleValues().board;
    // A press that hit no cell still starts a drag, with its cursor and capture, but nothing is
    // drawn for it.
    if (board.inPlay != 1 || !dragDC_ || grab_.cell == puzzle::kNoCell) return;
    lastX_ = p.x;
    lastY_ = p.y;
    // DragPiece gets a const board, so the exchange waits for the drop. The overload used here
    // draws on the drag's own DC and skips the cursor upkeep and reader notice that a full Perform
    // does on each call.
    if (const std::optional<puzzle::DrawStep> piece = puzzle::DragPiece(board, grab_, p.x, p.y))
        Perform({*piece}, *dragDC_);
}

void TPuzzleWin::EvLButtonUp(wl::Point p) {
    if (!dragDC_) return;
    // The pointer is freed before the board is redrawn. EndDrag leaves grab_ as it is, so the drop
    // below can still use it.
    EndDrag();
    lastX_ = p.x;
    lastY_ = p.y;
    puzzle::DrawList steps;
    puzzle::DropPiece(PuzzleValues().board, grab_, p.x, p.y, steps);
    Perform(steps);
}

void TPuzzleWin::EndDrag() {
    // Called from the release, CanClose and the destructor. Without this test, closing a window
    // that is not dragging would reset the pointer's confinement and release the capture for
    // nothing.
    if (!dragDC_) return;
    wl::ClipCursor(savedClip_);
    wl::SetCursor(normalCursor_);
    ReleaseCapture();
    dragDC_.reset();
}

// ---- The keyboard -------------------------------------------------------------------------

void TPuzzleWin::EvKey(int key, unsigned) {
    // The mouse's drag goes first.
    if (dragDC_) return;
    puzzle::PuzzleBoard& board = PuzzleValues().board;
    switch (key) {
        case wl::VK_LEFT: keyCursor_ = puzzle::MoveBy(board, keyCursor_, -1, 0); break;
        case wl::VK_RIGHT: keyCursor_ = puzzle::MoveBy(board, keyCursor_, 1, 0); break;
        case wl::VK_UP: keyCursor_ = puzzle::MoveBy(board, keyCursor_, 0, -1); break;
        case wl::VK_DOWN: keyCursor_ = puzzle::MoveBy(board, keyCursor_, 0, 1); break;
        case wl::VK_SPACE:
        case wl::VK_RETURN: {
            puzzle::DrawList steps;
            // Taking a piece draws no board and returns false; the repaint below is enough to show
            // its marks.
            if (puzzle::TakeOrExchange(board, keyCursor_, steps)) Perform(steps);
            break;
        }
        // Only the hold is given up; the board has not changed since the piece was taken.
        case wl::VK_ESCAPE: keyCursor_.taken = puzzle::kNoCell; break;
        // Other keys leave at once, without a repaint or a notice to readers.
        default: return;
    }
    // The repaint copies the back buffer over the old marks before drawing the new ones, so no
    // erasing is needed.
    Invalidate(false);
    wl::ContentCursorMoved(*this);
}

// The marks depend on ShowsFocusMark, so both gaining and losing the focus repaint.
void TPuzzleWin::EvFocus(const wl::Message&) { Invalidate(false); }

// The cell indexes the board's arrays directly: it must be a cell of the current board, never
// kNoCell.
wl::Rect TPuzzleWin::CellRect(std::int32_t cell) const {
    const puzzle::PuzzleBoard& board = PuzzleValues().board;
    const puzzle::PieceSize piece = puzzle::PieceSizeOf(board);
    return wl::Rect::FromXYWH(board.cellLeft[cell], board.cellTop[cell], piece.width, piece.height);
}

// The cursor's dotted rectangle just inside its cell; a held piece has two more inside it.
void TPuzzleWin::DrawKeyMarks(wl::DC& dc) {
    const puzzle::PuzzleBoard& board = PuzzleValues().board;
    const wl::Rect cursor = CellRect(puzzle::CellUnder(board, keyCursor_));
    dc.DrawFocusRect({cursor.left + 1, cursor.top + 1, cursor.right - 1, cursor.bottom - 1});
    if (keyCursor_.taken == puzzle::kNoCell) return;
    const wl::Rect held = CellRect(keyCursor_.taken);
    // These insets differ from the cursor's 1, so all three rectangles stay apart when the cursor
    // stands on the held cell. In a cell 100 wide they are 98, 92 and 88 wide.
    for (int inset : {4, 6}) dc.DrawFocusRect({held.left + inset, held.top + inset, held.right - inset, held.bottom - inset});
}

std::vector<wl::AccessiblePart> TPuzzleWin::DescribeContent() const {
    const puzzle::PuzzleBoard& board = PuzzleValues().board;
    const int n = puzzle::ModeFor(board.puzzleMode).n;
    wl::AccessiblePart table{wl::AccessiblePart::Kind::Table, "Puzzle pieces",
                             wl::Rect::FromXYWH(0, 0, board.pictureWidth, board.pictureHeight), n, {}};
    const std::int32_t cursor = puzzle::CellUnder(board, keyCursor_);
    // Row by row, as a table is read.
    for (int row = 0; row < n; ++row)
        for (int column = 0; column < n; ++column) {
            // The same numbering as CellUnder: with n = 3, the first row read is cells 0, 3 and 6.
            const std::int32_t cell = column * n + row;
            std::string name = puzzle::CellName(board, cell);
            if (cell == keyCursor_.taken) name += ", taken";
            table.cells.push_back({std::move(name), CellRect(cell), cell == cursor});
        }
    return {table};
}

// ---- Save and get back --------------------------------------------------------------------

void TPuzzleWin::CmSave() {
    // Each outcome below either returns or sets a code. A new outcome needs its own case, since
    // FileErrorText cannot build a string from null.
    const char* errorCode = nullptr;
    switch (puzzle::SaveBoardToFile(PuzzleValues().board, paramRecord_)) {
        // With no board in play the command ends without a box.
        case puzzle::SaveOutcome::NotInPlay: return;
        case puzzle::SaveOutcome::Saved:
            wl::Sys().MessageBox(this, kSavedText, kSavedCaption, wl::MB_OK | wl::MB_ICONINFORMATION);
            return;
        case puzzle::SaveOutcome::CannotOpen: errorCode = "pz102"; break;
        case puzzle::SaveOutcome::CannotRead: errorCode = "pz103"; break;
        case puzzle::SaveOutcome::WriteFailed: errorCode = "pz104"; break;
    }
    std::string text = FileErrorText(errorCode);
    // The string_view makes this compare the characters; two plain pointers would compare
    // addresses.
    if (std::string_view(errorCode) == "pz104") text += "  The system says: " + param::LastFailure() + ".";
    wl::Sys().MessageBox(this, text, kFileErrorCaption, wl::MB_OK | wl::MB_ICONERROR);
}

void TPuzzleWin::CmGetBack() {
    puzzle::DrawList steps;
    // Only a new file is announced; for each outcome the listed steps are then performed.
    if (puzzle::GetBoardBack(PuzzleValues().board, paramRecord_, steps) == puzzle::GetBackOutcome::NewFile)
        ShowNewParameterFileBox(this);
    Perform(steps);
}

// ---- Pictures ----------------------------------------------------------------------------

void TPuzzleWin::CmBoltIn() {
    // BoltIn also returns true when the chosen file failed and the default picture was loaded
    // instead, so the window is redrawn then too.
    if (pictures_.BoltIn()) ShowFinishedPicture();
}

void TPuzzleWin::CmOriginalPicture() {
    if (pictures_.BackToOriginal()) ShowFinishedPicture();
}

void TPuzzleWin::EvFirstPaintLoad(const wl::Message&) {
    // The window may have been closed between the posting and the arrival of this message. Loading
    // then would publish a palette again after CanClose had withdrawn it.
    if (!backBuffer_) return;
    pictures_.LoadStored();
    DrawPicture();
}

// ---- The rest -----------------------------------------------------------------------------

void TPuzzleWin::CmInfo() { wl::Sys().MessageBox(this, kInfoText, kInfoCaption, wl::MB_OK | wl::MB_ICONINFORMATION); }

void TPuzzleWin::CmShutDown() {
    // Called for its clean-up; its answer is always true, so it is not looked at.
    CanClose();
    // The frame closes itself once its client is gone.
    Destroy();
}

// More than a question: it tears down the picture, the back buffer and any drag, so after it the
// window paints nothing until SetupWindow runs again.
bool TPuzzleWin::CanClose() {
    pictures_.Release();
    Program().puzzleOpen = kClosed;
    backBuffer_.reset();
    // Closing in the middle of a drag must not leave the pointer confined to where the picture was.
    EndDrag();
    // The base class's answer is dropped, as the clean-up is already done and the puzzle does not
    // refuse to close.
    TBasePuzzle::CanClose();
    return true;
}

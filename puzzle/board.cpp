/*
 * Keeps the scrambled board as two source arrays and turns it into draw steps for the window to
 * carry out. The mode selects the grid, grid and picture size give the piece size, and LayOutCells
 * turns both into the corner positions that FindCell, ShownArea and DrawBoard read. After a change
 * of mode or picture size the cells must therefore be laid out again before they are searched or
 * drawn: Shuffle and RestoreBoard do so themselves, SetPictureSize does not. Steps are appended to
 * the caller's list, and later ones paint over earlier ones.
 */
#include "puzzle/board.h"

#include <algorithm>

#include "puzzle/library_random.h"

namespace puzzle {
namespace {

static_assert(kSavedEntries == static_cast<int>(param::kSourceCount));
// Each source takes 4 bytes, so the row sources must start right behind the column sources: 400 +
// 4 * 100 = 800. SaveBoard and RestoreBoard compute their offsets on this basis.
static_assert(param::kColumnSources + 4 * kSavedEntries == param::kRowSources);

// Bounds the arrays, not the board: index 50 is a slot even in easy mode, where IsCellOf accepts
// only 0 .. 15.
bool IsSlot(std::int32_t index) { return index >= 0 && index < kCellSlots; }

bool IsCellOf(const ModeInfo& mode, std::int32_t index) { return index >= 0 && index < mode.cells; }

// Fills source[0 .. N - 1] with a permutation of 0 .. N - 1: each position draws until it gets
// a value none of the earlier positions holds. This ends: over its period the generator gives
// every value 0 .. 32767, so every remainder mod N turns up.
void FillPermutation(CellArray& source, int cells, LibraryRandom& random) {
    for (int i = 0; i < cells;) {
        const std::int32_t v = random.Next() % cells;
        // Only the entries before i are searched, so old values further on never count as
        // duplicates. i advances only when a value is accepted.
        if (std::find(source.begin(), source.begin() + i, v) == source.begin() + i) source[i++] = v;
    }
}

// Both surfaces get the same copy, so that a later repaint from the back buffer matches what was
// drawn straight on the window.
void AppendCopy(DrawList& steps, Area area, int destX, int destY) {
    steps.push_back(DrawStep::Copy(Surface::Picture, area, Surface::Window, destX, destY));
    steps.push_back(DrawStep::Copy(Surface::Picture, area, Surface::BackBuffer, destX, destY));
}

}  // namespace

// Rows are picked by position, so kModes must stay in this order. A restored value such as 7 or -1
// ends at the last row, which also keeps n nonzero for the divisions in PieceSizeOf.
const ModeInfo& ModeFor(std::int32_t puzzleMode) {
    if (puzzleMode == kEasy) return kModes[0];
    if (puzzleMode == kHard) return kModes[1];
    return kModes[2];
}

PieceSize PieceSizeOf(const PuzzleBoard& board) {
    const int n = ModeFor(board.puzzleMode).n;
    // Integer division drops the remainder: in hard mode a side of 439 gives pieces of 54, and 439
    // - 8 * 54 = 7 pixels belong to no cell.
    return {board.pictureWidth / n, board.pictureHeight / n};
}

void SetPictureSize(PuzzleBoard& board, int width, int height) {
    board.pictureWidth = std::clamp(width, 0, kPictureArea);
    board.pictureHeight = std::clamp(height, 0, kPictureArea);
}

void LayOutCells(PuzzleBoard& board) {
    const ModeInfo& mode = ModeFor(board.puzzleMode);
    const PieceSize piece = PieceSizeOf(board);
    for (int k = 0; k < mode.cells; ++k) {
        // For a 440 x 440 picture in easy mode, cell 6 has column 6 / 4 = 1 and row 6 % 4 = 2, so
        // its corner is (110, 220).
        board.cellLeft[k] = (k / mode.n) * piece.width;
        board.cellTop[k] = (k % mode.n) * piece.height;
    }
}

std::int32_t FindCell(const PuzzleBoard& board, int x, int y) {
    const ModeInfo& mode = ModeFor(board.puzzleMode);
    const PieceSize piece = PieceSizeOf(board);
    for (int k = 0; k < mode.cells; ++k) {
        const int left = board.cellLeft[k], top = board.cellTop[k];
        if (left <= x && x <= left + piece.width && top <= y && y <= top + piece.height) return k;
    }
    return kNoCell;
}

void SwapCells(PuzzleBoard& board, std::int32_t a, std::int32_t b) {
    if (!IsSlot(a) || !IsSlot(b)) return;
    // A shown piece is the pair of both sources, so the two arrays must be exchanged together;
    // swapping one alone would make other pieces appear.
    std::swap(board.columnSource[a], board.columnSource[b]);
    std::swap(board.rowSource[a], board.rowSource[b]);
}

Area ShownArea(const PuzzleBoard& board, std::int32_t cell) {
    if (!IsSlot(cell)) return {};
    const ModeInfo& mode = ModeFor(board.puzzleMode);
    const PieceSize piece = PieceSizeOf(board);
    // Sources are cell numbers, not column or row numbers. In easy mode with 110-pixel pieces,
    // column source 6 and row source 3 give cellLeft[6] = 110 and cellTop[3] = 330.
    std::int32_t column = board.columnSource[cell], row = board.rowSource[cell];
    // A cell whose sources point outside the board shows its own piece.
    if (!IsCellOf(mode, column) || !IsCellOf(mode, row)) column = row = cell;
    return {board.cellLeft[column], board.cellTop[row], piece.width, piece.height};
}

void DrawBoard(PuzzleBoard& board, DrawList& steps) {
    const ModeInfo& mode = ModeFor(board.puzzleMode);
    for (int k = 0; k < mode.cells; ++k) AppendCopy(steps, ShownArea(board, k), board.cellLeft[k], board.cellTop[k]);
    board.inPlay = 1;
}

void ShowFinishedPicture(PuzzleBoard& board, DrawList& steps) {
    const Area area{0, 0, kPictureArea, kPictureArea};
    // The blue goes down first on both surfaces and the picture follows; in the other order the
    // fill would cover the picture.
    steps.push_back(DrawStep::Fill(Surface::BackBuffer, area, kFinishedBackground));
    steps.push_back(DrawStep::Copy(Surface::BackBuffer, area, Surface::Window, 0, 0));
    AppendCopy(steps, {0, 0, board.pictureWidth, board.pictureHeight}, 0, 0);
    board.inPlay = 0;
}

void DrawPicture(const PuzzleBoard& board, DrawList& steps) {
    steps.push_back(DrawStep::Copy(Surface::Picture, {0, 0, board.pictureWidth, board.pictureHeight},
                                   Surface::BackBuffer, 0, 0));
    steps.push_back(DrawStep::Copy(Surface::BackBuffer, {0, 0, kPictureArea, kPictureArea}, Surface::Window, 0, 0));
}

void Shuffle(PuzzleBoard& board, std::int32_t mode, const SecondsClock& clock, DrawList& steps) {
    // The generator is seeded with the calendar time as the C library's srand takes it.
    LibraryRandom random(static_cast<std::uint32_t>(clock()));
    board.puzzleMode = mode;
    // This clears inPlay, and DrawBoard at the end sets it again.
    ShowFinishedPicture(board, steps);
    const ModeInfo& info = ModeFor(mode);
    // In easy mode entries 0 .. 39 become -1 and the permutation then fills 0 .. 15, so 16 .. 39
    // stay -1 and are saved that way.
    std::fill_n(board.columnSource.begin(), info.resetCount, -1);
    std::fill_n(board.rowSource.begin(), info.resetCount, -1);
    FillPermutation(board.columnSource, info.cells, random);
    random.Seed(static_cast<std::uint32_t>(clock()));
    FillPermutation(board.rowSource, info.cells, random);
    LayOutCells(board);
    DrawBoard(board, steps);
}

bool StartRandomMoves(PuzzleBoard& board, const SecondsClock& clock, DrawList& steps) {
    if (board.randomMovesOn == 1) return false;
    // Whatever mode was being played, the board becomes an easy one and remains so after
    // StopRandomMoves.
    Shuffle(board, kEasy, clock, steps);
    board.randomMovesOn = 1;
    return true;
}

bool StopRandomMoves(PuzzleBoard& board) {
    if (board.randomMovesOn != 1) return false;
    board.randomMovesOn = 0;
    return true;
}

bool OnTimer(PuzzleBoard& board, int timerId, const SecondsClock& clock, DrawList& steps) {
    if (timerId != kRandomMovesTimer) return false;
    Shuffle(board, kEasy, clock, steps);
    return true;
}

void SaveBoard(const PuzzleBoard& board, param::Record& record) {
    param::SetInt(record, param::kPuzzleMode, board.puzzleMode);
    for (int i = 0; i < kSavedEntries; ++i) {
        param::SetInt(record, param::kColumnSources + 4 * i, board.columnSource[i]);
        param::SetInt(record, param::kRowSources + 4 * i, board.rowSource[i]);
    }
}

void RestoreBoard(PuzzleBoard& board, const param::Record& record, DrawList& steps) {
    board.puzzleMode = param::GetInt(record, param::kPuzzleMode);
    for (int i = 0; i < kSavedEntries; ++i) {
        board.columnSource[i] = param::GetInt(record, param::kColumnSources + 4 * i);
        board.rowSource[i] = param::GetInt(record, param::kRowSources + 4 * i);
    }
    const ModeInfo& mode = ModeFor(board.puzzleMode);
    // Only the first N cells are checked, since entries beyond them may rightly hold -1 or
    // leftovers. Repairing the arrays here, not just in ShownArea, means later swaps and saves
    // work with valid sources.
    for (int k = 0; k < mode.cells; ++k)
        if (!IsCellOf(mode, board.columnSource[k]) || !IsCellOf(mode, board.rowSource[k]))
            board.columnSource[k] = board.rowSource[k] = k;
    // The record fields read here hold no positions, so the corners come from the picture size now
    // set in the board.
    LayOutCells(board);
    DrawBoard(board, steps);
}

}  // namespace puzzle

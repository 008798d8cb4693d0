#pragma once
// The puzzle board: a picture of at most 440 x 440 pixels cut into n x n equal pieces, the two
// per-cell source arrays that say which piece each cell shows, the shuffle, the exchange of
// two cells, the cell under a point, and the board's image in the Parameter record. Drawing
// operations return the copies the window must make (draw_steps.h); no pixels are touched
// here.
//
// Cells are numbered column by column: cell k lies in column k / n and row k % n. Cell k shows
// the picture rectangle at (cellLeft[columnSource[k]], cellTop[rowSource[k]]), pw x ph.

#include <array>
#include <cstdint>
#include <functional>

#include "shared/parameter_file.h"
#include "puzzle/draw_steps.h"

namespace puzzle {

enum PuzzleModeValue : std::int32_t { kEasy = 0, kHard = 1, kVeryHard = 2 };

// One row per mode; every mode value other than 0 and 1 is handled as very hard.
struct ModeInfo {
    std::int32_t mode;
    int command;     // the bar button that starts a board of this mode
    int n;           // pieces per side
    int cells;       // N = n x n
    int resetCount;  // source entries set to -1 before a shuffle
};
inline constexpr ModeInfo kModes[] = {
    {kEasy, 122, 4, 16, 40},
    {kHard, 189, 8, 64, 64},
    {kVeryHard, 146, 10, 100, 100},
};
const ModeInfo& ModeFor(std::int32_t puzzleMode);

inline constexpr int kCellSlots = 110;          // entries of each cell array
inline constexpr int kSavedEntries = 100;       // entries of each source array in the record
inline constexpr std::int32_t kNoCell = 999;
inline constexpr int kPictureArea = 440;        // the shown picture area, and the largest picture side
inline constexpr int kBackBufferSide = 450;
inline constexpr std::uint32_t kFinishedBackground = 0x0000ff;  // pure blue around a small picture
inline constexpr int kRandomMovesTimer = 8;
inline constexpr int kRandomMovesInterval = 2000;  // ms

using CellArray = std::array<std::int32_t, kCellSlots>;

// The board and its picture size. The window keeps one for the whole process, so the array
// entries past the current mode's N keep what was last written there and are saved with the
// others.
struct PuzzleBoard {
    std::int32_t puzzleMode = kEasy;
    std::int32_t pictureWidth = 0;
    std::int32_t pictureHeight = 0;
    CellArray cellLeft{};
    CellArray cellTop{};
    CellArray columnSource{};
    CellArray rowSource{};
    std::int32_t inPlay = 0;         // 1 while a scrambled or restored board can be played
    std::int32_t randomMovesOn = 0;  // 1 while timer 8 re-shuffles
};

// Piece size for the board's mode and picture: pw = width / n, ph = height / n.
struct PieceSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const PieceSize&, const PieceSize&) = default;
};
PieceSize PieceSizeOf(const PuzzleBoard& board);

// The picture size the board works with: each side clamped to 440, so a larger picture is
// cut to its top-left 440 x 440 pixels. Negative sides count as 0.
void SetPictureSize(PuzzleBoard& board, int width, int height);

// Fills cellLeft and cellTop for cells 0 .. N - 1; the entries from N on are not touched.
void LayOutCells(PuzzleBoard& board);

// The first cell whose rectangle, right and bottom edges included, holds the point, so a
// point on the line between two cells belongs to the lower-numbered one; kNoCell if none.
std::int32_t FindCell(const PuzzleBoard& board, int x, int y);

// Exchanges what cells a and b show. Indexes outside the arrays change nothing.
void SwapCells(PuzzleBoard& board, std::int32_t a, std::int32_t b);

// The picture rectangle a cell shows: (cellLeft[columnSource[cell]], cellTop[rowSource[cell]]),
// pw x ph. A cell whose sources lie outside 0 .. N - 1 shows its own piece; an index outside
// the arrays gives an empty area.
Area ShownArea(const PuzzleBoard& board, std::int32_t cell);

// Every cell's picture rectangle to the window and then to the back buffer, in cell order;
// sets inPlay. The remainder strips and the area outside the board are left as they are.
void DrawBoard(PuzzleBoard& board, DrawList& steps);

// The picture whole on a blue 440 x 440 area, on the window and in the back buffer; clears
// inPlay.
void ShowFinishedPicture(PuzzleBoard& board, DrawList& steps);

// The picture into the back buffer and the back buffer's picture area to the window, as the
// first paint shows it; inPlay is not changed.
void DrawPicture(const PuzzleBoard& board, DrawList& steps);

// The calendar time in whole seconds, read through the program's clock.
using SecondsClock = std::function<std::int64_t()>;

// A new scrambled board of the mode. The column sources and the row sources are each a
// permutation drawn from a generator seeded with the clock; the clock is read once for each,
// so when both readings fall in the same second the two arrays are equal and every cell shows
// one whole piece. Appends the finished picture, then the new board.
void Shuffle(PuzzleBoard& board, std::int32_t mode, const SecondsClock& clock, DrawList& steps);

// The computer's re-shuffling in easy mode. StartRandomMoves shuffles at once and returns true
// when the caller must start timer 8 (false when it already runs); StopRandomMoves returns true
// when the caller must stop the timer. OnTimer shuffles an easy board on a tick of timer 8 and
// returns whether it did.
bool StartRandomMoves(PuzzleBoard& board, const SecondsClock& clock, DrawList& steps);
bool StopRandomMoves(PuzzleBoard& board);
bool OnTimer(PuzzleBoard& board, int timerId, const SecondsClock& clock, DrawList& steps);

// The board's fields of the Parameter record: the mode at 396, the 100 column sources at 400
// and the 100 row sources at 800, all written whatever the mode.
void SaveBoard(const PuzzleBoard& board, param::Record& record);

// Takes the mode and the arrays from the record, lays the cells out for the current picture
// and draws the board. A cell whose saved sources fall outside 0 .. N - 1 (a damaged or
// foreign record) is set to show its own piece.
void RestoreBoard(PuzzleBoard& board, const param::Record& record, DrawList& steps);

}  // namespace puzzle

/*
 * Checks the board's geometry, shuffling, drawing, saving and dragging without a window:
 * operations append DrawSteps to a list, and the tests compare those steps. A cell's number is
 * column * n + row, and two arrays say which piece gives a cell its left edge and which its top
 * edge. The usual path is to set mode and picture size, lay out the cells, fill the sources by
 * hand or by shuffle, then draw. Time comes in as a clock function, so a shuffle can be repeated
 * exactly.
 */
#include "puzzle/board.h"
#include "puzzle/drag.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

using puzzle::Area;
using puzzle::DrawList;
using puzzle::DrawStep;
using puzzle::kNoCell;
using puzzle::PuzzleBoard;
using puzzle::Surface;

// Mode and picture size must both be set before the layout, because the cell positions are
// multiples of a piece size derived from the two. The source arrays are left as a new board has
// them.
PuzzleBoard Board(std::int32_t mode, int width, int height) {
    PuzzleBoard board;
    board.puzzleMode = mode;
    puzzle::SetPictureSize(board, width, height);
    puzzle::LayOutCells(board);
    return board;
}

// A board in its finished arrangement: every cell shows its own piece.
PuzzleBoard Finished(std::int32_t mode, int width, int height) {
    PuzzleBoard board = Board(mode, width, height);
    std::iota(board.columnSource.begin(), board.columnSource.end(), 0);
    std::iota(board.rowSource.begin(), board.rowSource.end(), 0);
    return board;
}

// However often the shuffle reads this clock it gets the same second, which makes its column and
// row permutations equal.
puzzle::SecondsClock Fixed(std::int64_t seconds) {
    return [seconds] { return seconds; };
}

// A clock that moves on one second at every reading.
puzzle::SecondsClock Ticking(std::int64_t start) {
    // The first reading returns start itself and the second start + 1; the lambda is mutable
    // because it carries the count between calls.
    return [t = start]() mutable { return t++; };
}

// Sorting the first n entries and comparing them with 0 to n - 1 catches a duplicate, a gap and a
// leftover -1 or 55 alike. Entries from n on are not looked at.
bool IsPermutation(const puzzle::CellArray& a, int n) {
    std::vector<std::int32_t> first(a.begin(), a.begin() + n), expected(n);
    std::iota(expected.begin(), expected.end(), 0);
    std::sort(first.begin(), first.end());
    return first == expected;
}

TEST(PuzzleBoard, PieceSizesAndCellsFollowModeAndPicture) {
    struct Row {
        std::int32_t mode;
        int width, height;
        int pw, ph;
        int n, cells;
    } rows[] = {
        {0, 440, 440, 110, 110, 4, 16},
        {1, 300, 200, 37, 25, 8, 64},
        {2, 440, 440, 44, 44, 10, 100},
        {7, 440, 440, 44, 44, 10, 100},  // any other mode is very hard
        {2, 9, 200, 0, 20, 10, 100},     // narrower than n pixels: pieces of width 0
        {0, 3, 3, 0, 0, 4, 16},
        {0, 1000, 600, 110, 110, 4, 16},  // clamped to 440
    };
    // Piece sizes are whole divisions: 300 / 8 gives 37 with 4 pixels left over, and 9 / 10 gives
    // 0. A picture larger than 440 is clamped first, so 1000 x 600 in easy mode still has pieces
    // of 440 / 4 = 110.
    for (const Row& r : rows) {
        PuzzleBoard board = Board(r.mode, r.width, r.height);
        EXPECT_EQ(puzzle::PieceSizeOf(board), (puzzle::PieceSize{r.pw, r.ph})) << r.mode << " " << r.width;
        EXPECT_EQ(puzzle::ModeFor(r.mode).n, r.n);
        EXPECT_EQ(puzzle::ModeFor(r.mode).cells, r.cells);
        // Column by column: cell 1 lies below cell 0, cell n to its right.
        EXPECT_EQ(board.cellLeft[1], 0);
        // With a piece height of 0 this still holds: the cells then lie on top of each other.
        EXPECT_EQ(board.cellTop[1], r.ph);
        EXPECT_EQ(board.cellLeft[r.n], r.pw);
        EXPECT_EQ(board.cellTop[r.n], 0);
        EXPECT_EQ(board.cellLeft[r.cells - 1], (r.n - 1) * r.pw);
        EXPECT_EQ(board.cellTop[r.cells - 1], (r.n - 1) * r.ph);
    }
}

TEST(PuzzleBoard, HardBoardOf300By200LeavesTheFourPixelStripAlone) {
    PuzzleBoard board = Finished(1, 300, 200);
    DrawList steps;
    puzzle::DrawBoard(board, steps);
    ASSERT_EQ(steps.size(), 128u);
    int right = 0, bottom = 0;
    for (const DrawStep& s : steps) {
        EXPECT_EQ(s.area.width, 37);
        EXPECT_EQ(s.area.height, 25);
        // Takes in both the source area in the picture and the place it is drawn at, so neither
        // reading nor drawing may enter the strip.
        right = std::max({right, s.destX + s.area.width, s.area.x + s.area.width});
        bottom = std::max({bottom, s.destY + s.area.height, s.area.y + s.area.height});
    }
    // 8 pieces of 37 pixels reach 296 of the 300, while 8 of 25 fill the height of 200 exactly.
    EXPECT_EQ(right, 296);
    EXPECT_EQ(bottom, 200);
}

TEST(PuzzleBoard, LayOutLeavesEntriesPastTheModeAlone) {
    PuzzleBoard board = Board(2, 440, 440);
    // Going from 100 cells to 16 rewrites entries 0 to 15 and leaves the rest stale, so code that
    // walks the cells has to stop at the mode's own count.
    board.puzzleMode = 0;
    puzzle::LayOutCells(board);
    EXPECT_EQ(board.cellLeft[16], 44);  // still the very hard layout: column 1
    EXPECT_EQ(board.cellLeft[15], 3 * 110);
}

TEST(PuzzleBoard, FindCellIncludesBothEdgesAndPrefersTheLowerCell) {
    // Edges are shared: x = 37 is the right edge of cell 0 and the left edge of cell 8, and the
    // lower number wins. Cell 63 starts at (259, 175) and so ends at (296, 200), which still
    // counts as inside.
    const PuzzleBoard board = Board(1, 300, 200);  // pieces 37 x 25
    struct Row {
        int x, y;
        std::int32_t cell;
    } rows[] = {
        {0, 0, 0},     {36, 24, 0},   {37, 10, 0},  // the line between cells 0 and 8 belongs to 0
        {38, 10, 8},   {10, 25, 0},                 // ... and the line between 0 and 1 to 0
        {10, 26, 1},   {296, 200, 63},              // the last cell's far corner
        {297, 10, kNoCell},                         // the strip beyond the board
        {10, 201, kNoCell}, {-1, 0, kNoCell},       {0, -1, kNoCell},
    };
    for (const Row& r : rows) EXPECT_EQ(puzzle::FindCell(board, r.x, r.y), r.cell) << r.x << "," << r.y;
}

TEST(PuzzleBoard, SwapExchangesBothSources) {
    PuzzleBoard board = Finished(1, 440, 440);
    const PuzzleBoard before = board;
    // Swapping a cell with itself must not disturb it.
    puzzle::SwapCells(board, 5, 5);
    EXPECT_EQ(board.columnSource, before.columnSource);
    EXPECT_EQ(board.rowSource, before.rowSource);

    puzzle::SwapCells(board, 0, 63);
    EXPECT_EQ(board.columnSource[0], 63);
    EXPECT_EQ(board.rowSource[0], 63);
    EXPECT_EQ(board.columnSource[63], 0);
    EXPECT_EQ(board.rowSource[63], 0);
    // Cell 0 now shows piece 63, which lies in column 7 and row 7, with pieces of 440 / 8 = 55
    // pixels.
    EXPECT_EQ(puzzle::ShownArea(board, 0), (Area{7 * 55, 7 * 55, 55, 55}));

    // A missing cell on either side makes the swap do nothing; callers can pass on a failed cell
    // search without testing it first.
    puzzle::SwapCells(board, 0, kNoCell);
    puzzle::SwapCells(board, -1, 3);
    EXPECT_EQ(board.columnSource[0], 63);
    EXPECT_EQ(board.columnSource[3], 3);
}

TEST(PuzzleBoard, ShuffleGivesPermutationsAndResetsTheModesEntries) {
    // Each mode's pieces per side, cells and source entries set to -1 before the shuffle.
    const struct {
        std::int32_t mode;
        int n, cells, resetCount;
    } modes[] = {{puzzle::kEasy, 4, 16, 40}, {puzzle::kHard, 8, 64, 64}, {puzzle::kVeryHard, 10, 100, 100}};
    for (const auto& mode : modes) {
        PuzzleBoard board = Board(0, 440, 440);
        // 55 marks entries the shuffle did not touch, and it differs from the -1 the shuffle
        // resets with.
        board.columnSource.fill(55);
        board.rowSource.fill(55);
        DrawList steps;
        puzzle::Shuffle(board, mode.mode, Fixed(1'000'000'000), steps);
        EXPECT_EQ(board.puzzleMode, mode.mode);
        EXPECT_TRUE(IsPermutation(board.columnSource, mode.cells)) << mode.n;
        EXPECT_EQ(board.rowSource, board.columnSource) << "one second, one permutation";
        // Easy resets 40 entries although it has 16 cells: entries 16 to 39 hold -1 and those from
        // 40 on keep 55. The other two modes reset just as many entries as they have cells.
        for (int i = mode.cells; i < puzzle::kCellSlots; ++i)
            EXPECT_EQ(board.columnSource[i], i < mode.resetCount ? -1 : 55) << mode.n << " " << i;
        EXPECT_EQ(board.inPlay, 1);
        // The finished picture first (a fill and three copies), then the new board.
        ASSERT_EQ(steps.size(), 4u + 2u * mode.cells);
        EXPECT_EQ(steps[0].kind, puzzle::StepKind::Fill);
        // The board was laid out for easy beforehand, so this shows that the shuffle lays the
        // cells out again for the new mode, for example at 440 / 8 = 55.
        EXPECT_EQ(board.cellLeft[mode.n], 440 / mode.n);
    }
}

TEST(PuzzleBoard, ShufflesInOneSecondAreAlikeAndTheNextSecondDiffers) {
    // All three start as the same board, so a difference afterwards can come from the clock alone.
    PuzzleBoard first = Board(0, 440, 440), second = first, later = first;
    DrawList steps;
    puzzle::Shuffle(first, 2, Fixed(1'700'000'000), steps);
    puzzle::Shuffle(second, 2, Fixed(1'700'000'000), steps);
    puzzle::Shuffle(later, 2, Fixed(1'700'000'001), steps);
    EXPECT_EQ(first.columnSource, second.columnSource);
    EXPECT_NE(first.columnSource, later.columnSource);

    // Readings a second apart give two different permutations: pieces are then mixed.
    PuzzleBoard split = Board(0, 440, 440);
    puzzle::Shuffle(split, 2, Ticking(1'700'000'000), steps);
    // The column permutation is drawn from the first clock reading and the row permutation from
    // the second. An extra reading, or the two drawn in the other order, would break this pair of
    // checks.
    EXPECT_EQ(split.columnSource, first.columnSource);
    EXPECT_EQ(split.rowSource, later.columnSource);
    EXPECT_TRUE(IsPermutation(split.rowSource, 100));
}

TEST(PuzzleBoard, DrawBoardCopiesEachShownPieceToWindowThenBackBuffer) {
    PuzzleBoard board = Finished(0, 100, 80);  // pieces 25 x 20
    // Cell 1 lies at (0, 20) and now shows piece 4 from column 1, row 0, whose area starts at (25,
    // 0). Cell k owns steps 2k and 2k + 1, so cell 1 is at 2 and 3, and cell 15 starts at 30.
    puzzle::SwapCells(board, 1, 4);
    DrawList steps;
    puzzle::DrawBoard(board, steps);
    ASSERT_EQ(steps.size(), 32u);
    EXPECT_EQ(steps[2], DrawStep::Copy(Surface::Picture, {25, 0, 25, 20}, Surface::Window, 0, 20));
    EXPECT_EQ(steps[3], DrawStep::Copy(Surface::Picture, {25, 0, 25, 20}, Surface::BackBuffer, 0, 20));
    EXPECT_EQ(steps[30], DrawStep::Copy(Surface::Picture, {75, 60, 25, 20}, Surface::Window, 75, 60));
    EXPECT_EQ(board.inPlay, 1);
}

TEST(PuzzleBoard, FinishedPictureLiesOnBlue) {
    PuzzleBoard board = Finished(0, 100, 80);
    board.inPlay = 1;
    DrawList steps;
    puzzle::ShowFinishedPicture(board, steps);
    // The order matters: the blue is filled in the back buffer, copied to the window, and then the
    // picture is laid over both. Copying the blue later would cover the picture in the window.
    const DrawList expected = {
        DrawStep::Fill(Surface::BackBuffer, {0, 0, 440, 440}, 0x0000ff),
        DrawStep::Copy(Surface::BackBuffer, {0, 0, 440, 440}, Surface::Window, 0, 0),
        DrawStep::Copy(Surface::Picture, {0, 0, 100, 80}, Surface::Window, 0, 0),
        DrawStep::Copy(Surface::Picture, {0, 0, 100, 80}, Surface::BackBuffer, 0, 0),
    };
    EXPECT_EQ(steps, expected);
    // Showing the finished picture takes the board out of play, while drawing the board puts it in
    // play.
    EXPECT_EQ(board.inPlay, 0);
}

TEST(PuzzleBoard, RandomMovesRunOnceAndOnlyOnTimerEight) {
    PuzzleBoard board = Board(2, 440, 440);
    DrawList steps;
    EXPECT_FALSE(puzzle::StopRandomMoves(board)) << "not running: nothing to stop";
    EXPECT_TRUE(puzzle::StartRandomMoves(board, Fixed(5), steps));
    // Starting already shuffles an easy board, without waiting for the first tick, though the
    // board was very hard.
    EXPECT_EQ(board.puzzleMode, 0);
    EXPECT_EQ(board.inPlay, 1);
    EXPECT_FALSE(puzzle::StartRandomMoves(board, Fixed(5), steps)) << "a second start starts no second timer";

    board.puzzleMode = 2;  // a very hard board chosen meanwhile ...
    // A tick of another timer is reported as not handled and changes nothing.
    EXPECT_FALSE(puzzle::OnTimer(board, 3, Fixed(6), steps));
    EXPECT_EQ(board.puzzleMode, 2);
    EXPECT_TRUE(puzzle::OnTimer(board, puzzle::kRandomMovesTimer, Fixed(6), steps));
    EXPECT_EQ(board.puzzleMode, 0);  // ... gives way to an easy one at the next tick

    EXPECT_TRUE(puzzle::StopRandomMoves(board));
    EXPECT_EQ(board.randomMovesOn, 0);
}

TEST(PuzzleBoard, SaveWritesModeAndAllHundredEntriesOnly) {
    PuzzleBoard board = Finished(0, 440, 440);
    // Values from 1000 up cannot be mistaken for the column entries 0 to 99, so a mix-up of the
    // two arrays shows. They also lie outside the board, so the save is seen to write entries as
    // they are, without checking them.
    for (int i = 0; i < puzzle::kCellSlots; ++i) board.rowSource[i] = 1000 + i;
    param::Record record;
    record.fill(0xAB);
    puzzle::SaveBoard(board, record);
    EXPECT_EQ(param::GetInt(record, 396), 0);
    EXPECT_EQ(param::GetInt(record, 400), 0);
    EXPECT_EQ(param::GetInt(record, 400 + 4 * 99), 99);
    EXPECT_EQ(param::GetInt(record, 800), 1000);
    EXPECT_EQ(param::GetInt(record, 800 + 4 * 99), 1099);
    for (std::size_t i = 0; i < record.size(); ++i) {
        // The mode takes 4 bytes at 396, the columns 400 bytes from 400 and the rows 400 bytes
        // from 800, so the board ends just before 1200.
        if (i >= 396 && i < 1200) continue;
        ASSERT_EQ(record[i], 0xAB) << i;
    }
}

TEST(PuzzleBoard, RestoreFromAllZeroRecordShowsTheTopLeftPieceEverywhere) {
    PuzzleBoard board = Finished(2, 440, 440);
    DrawList steps;
    // Zero is a valid source, so these entries are not replaced: all 16 cells take both edges from
    // piece 0.
    puzzle::RestoreBoard(board, param::Record{}, steps);
    EXPECT_EQ(board.puzzleMode, 0);
    EXPECT_EQ(board.inPlay, 1);
    ASSERT_EQ(steps.size(), 32u);
    for (const DrawStep& s : steps) EXPECT_EQ(s.area, (Area{0, 0, 110, 110}));
}

TEST(PuzzleBoard, BoardSavedEasyComesBackEasyAfterVeryHard) {
    PuzzleBoard board = Board(0, 440, 440);
    DrawList steps;
    puzzle::Shuffle(board, 0, Fixed(42), steps);
    const PuzzleBoard saved = board;
    param::Record record{};
    puzzle::SaveBoard(board, record);

    // A very hard shuffle overwrites the mode, the layout and 100 source entries, so what is
    // checked below must come from the record.
    puzzle::Shuffle(board, 2, Fixed(43), steps);
    // The shuffles appended their steps to the same list; without this the count below would
    // include them.
    steps.clear();
    puzzle::RestoreBoard(board, record, steps);
    EXPECT_EQ(board.puzzleMode, 0);
    EXPECT_EQ(steps.size(), 32u);
    // Cell 4 is the top of the second column on an easy board but lies in the first column, at 0,
    // on a very hard one, so this catches a layout that was not redone.
    EXPECT_EQ(board.cellLeft[4], 110);
    // Goes past the 16 cells on purpose: the entries of -1 that the easy shuffle leaves behind
    // them must come back unchanged, not be replaced like bad indexes inside the board.
    for (int i = 0; i < puzzle::kSavedEntries; ++i) {
        EXPECT_EQ(board.columnSource[i], saved.columnSource[i]) << i;
        EXPECT_EQ(board.rowSource[i], saved.rowSource[i]) << i;
    }
}

TEST(PuzzleBoard, RestoredIndexesOutsideTheBoardShowTheirOwnPiece) {
    PuzzleBoard board = Finished(0, 440, 440);
    puzzle::SwapCells(board, 0, 1);
    param::Record record{};
    puzzle::SaveBoard(board, record);
    // Entry k of the columns is at 400 + 4k and of the rows at 800 + 4k. 16 is the first index
    // past the easy board, so it tests the limit itself.
    param::SetInt(record, 400 + 4 * 3, 16);   // column of cell 3: past the easy board
    param::SetInt(record, 800 + 4 * 5, -1);   // row of cell 5
    param::SetInt(record, 400 + 4 * 7, 999);  // column of cell 7
    param::SetInt(record, 800 + 4 * 9, 1 << 30);
    DrawList steps;
    puzzle::RestoreBoard(board, record, steps);
    for (std::int32_t k : {3, 5, 7, 9}) {
        EXPECT_EQ(board.columnSource[k], k);
        EXPECT_EQ(board.rowSource[k], k);
        EXPECT_EQ(puzzle::ShownArea(board, k), (Area{board.cellLeft[k], board.cellTop[k], 110, 110}));
    }
    EXPECT_EQ(board.columnSource[0], 1);  // the sound cells keep what was saved
    EXPECT_EQ(board.columnSource[1], 0);
}

TEST(PuzzleBoard, AShownCellWithEitherSourceOutsideTheBoardShowsItsOwnPiece) {
    // Straight on the board, as a shuffle or a drag leaves it, without a restore to clean it.
    const struct {
        std::int32_t column, row;
        bool ownPiece;
    } cases[] = {{16, 2, true}, {2, 16, true}, {-1, 16, true}, {2, -1, true}, {3, 2, false}};
    // One bad source is enough to drop both: {16, 2} gives cell 5 its own area at (110, 110), not
    // a mix with row 2. The sound pair {3, 2} takes its left edge 0 from piece 3 and its top 220
    // from piece 2.
    for (const auto& c : cases) {
        PuzzleBoard board = Finished(0, 440, 440);
        board.columnSource[5] = c.column;
        board.rowSource[5] = c.row;
        const Area expected = c.ownPiece ? Area{board.cellLeft[5], board.cellTop[5], 110, 110}
                                         : Area{board.cellLeft[c.column], board.cellTop[c.row], 110, 110};
        EXPECT_EQ(puzzle::ShownArea(board, 5), expected) << c.column << "," << c.row;
    }
}

TEST(PuzzleDrag, PressDragAndDrop) {
    PuzzleBoard board = Finished(0, 100, 80);  // pieces 25 x 20
    board.inPlay = 1;
    // 30 / 25 is column 1 and 45 / 20 is row 2, so the cell is 1 * 4 + 2 = 6. Its corner is (25,
    // 40), which leaves a grip of (5, 5).
    const puzzle::Grab grab = puzzle::GrabAt(board, 30, 45);  // cell 6: column 1, row 2
    EXPECT_EQ(grab, (puzzle::Grab{6, 5, 5}));
    EXPECT_EQ(puzzle::GrabAt(board, 200, 45).cell, kNoCell);
    EXPECT_EQ(puzzle::DragConfinement(board, 1000, 500), (puzzle::ScreenBox{1000, 500, 1095, 572}));

    // The piece is drawn 5 pixels right of the grip, cut at the picture's right and bottom.
    struct Row {
        int x, y;
        std::optional<DrawStep> step;
    } rows[] = {
        {30, 45, DrawStep::Copy(Surface::Picture, {25, 40, 25, 20}, Surface::Window, 30, 40)},
        {75, 45, DrawStep::Copy(Surface::Picture, {25, 40, 25, 20}, Surface::Window, 75, 40)},
        {80, 45, DrawStep::Copy(Surface::Picture, {25, 40, 20, 20}, Surface::Window, 80, 40)},
        {80, 70, DrawStep::Copy(Surface::Picture, {25, 40, 20, 15}, Surface::Window, 80, 65)},
        {100, 45, std::nullopt},  // nothing left inside the picture
        {30, 85, std::nullopt},
    };
    // Vertically the grip is subtracted: y = 70 puts the top at 65, and 15 of the 20 rows fit
    // above 80. At x = 80 there is room for 20 of the 25 columns; at x = 100 or y = 85 nothing is
    // left to draw.
    for (const Row& r : rows) EXPECT_EQ(puzzle::DragPiece(board, grab, r.x, r.y), r.step) << r.x << "," << r.y;
    // A default Grab holds no cell, so moving the pointer without a piece draws nothing.
    EXPECT_EQ(puzzle::DragPiece(board, puzzle::Grab{}, 30, 45), std::nullopt);

    DrawList steps;
    puzzle::DropPiece(board, grab, 300, 300, steps);  // outside every cell: nothing exchanged
    EXPECT_EQ(board.columnSource[6], 6);
    // The board is redrawn even when nothing was exchanged, which also paints over the piece drawn
    // in the window during the drag.
    EXPECT_EQ(steps.size(), 32u);
    steps.clear();
    // 90 / 25 is column 3 and 5 / 20 is row 0, which makes 3 * 4 + 0 = 12.
    puzzle::DropPiece(board, grab, 90, 5, steps);  // onto cell 12
    EXPECT_EQ(board.columnSource[6], 12);
    EXPECT_EQ(board.columnSource[12], 6);
    EXPECT_EQ(steps.size(), 32u);
}

}  // namespace

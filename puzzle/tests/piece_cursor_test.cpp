// Playing by keyboard: the cursor stays on the board, Space takes a piece and Space on another
// exchanges the two as a drop does, and each cell is named by its place and whether its piece
// is home.

#include "puzzle/piece_cursor.h"

#include <gtest/gtest.h>

#include <numeric>

#include "puzzle/drag.h"

namespace {

using puzzle::kNoCell;
using puzzle::PieceCursor;
using puzzle::PuzzleBoard;

// An easy board of 440 x 440 in its finished arrangement, in play.
PuzzleBoard FinishedEasyBoard() {
    PuzzleBoard board;
    board.puzzleMode = puzzle::kEasy;
    puzzle::SetPictureSize(board, 440, 440);
    puzzle::LayOutCells(board);
    std::iota(board.columnSource.begin(), board.columnSource.end(), 0);
    std::iota(board.rowSource.begin(), board.rowSource.end(), 0);
    board.inPlay = 1;
    return board;
}

TEST(PieceCursor, MovesStopAtTheEdgesAndAHeldPieceGoesWithAChangeOfSize) {
    PuzzleBoard board = FinishedEasyBoard();
    const struct {
        int columns, rows;
        int column, row;
    } moves[] = {{-1, 0, 0, 0}, {0, -1, 0, 0}, {3, 2, 3, 2}, {1, 1, 3, 3}, {-2, 0, 1, 3}};
    PieceCursor cursor;
    for (const auto& m : moves) {
        cursor = puzzle::MoveBy(board, cursor, m.columns, m.rows);
        EXPECT_EQ(cursor.column, m.column);
        EXPECT_EQ(cursor.row, m.row);
    }
    EXPECT_EQ(puzzle::CellUnder(board, cursor), 1 * 4 + 3) << "cells count column by column";
    cursor.taken = 5;
    EXPECT_EQ(puzzle::KeptOnBoard(board, cursor, puzzle::kEasy).taken, 5);
    cursor.column = 7;
    board.puzzleMode = puzzle::kEasy;
    const PieceCursor kept = puzzle::KeptOnBoard(board, cursor, puzzle::kHard);
    EXPECT_EQ(kept.taken, kNoCell);
    EXPECT_EQ(kept.column, 3);
}

TEST(PieceCursor, SpaceTakesAPieceAndSpaceOnAnotherExchangesThemAsADropDoes) {
    PuzzleBoard byKeys = FinishedEasyBoard(), byMouse = FinishedEasyBoard();
    PieceCursor cursor{0, 1};  // cell 1
    puzzle::DrawList steps;
    EXPECT_FALSE(puzzle::TakeOrExchange(byKeys, cursor, steps));
    EXPECT_EQ(cursor.taken, 1);
    EXPECT_TRUE(steps.empty());
    cursor = puzzle::MoveBy(byKeys, cursor, 2, 1);  // cell 2 * 4 + 2 = 10
    EXPECT_TRUE(puzzle::TakeOrExchange(byKeys, cursor, steps));
    EXPECT_EQ(cursor.taken, kNoCell);

    puzzle::DrawList dropped;
    puzzle::DropPiece(byMouse, puzzle::GrabAt(byMouse, 20, 130), 240, 240, dropped);
    EXPECT_EQ(byKeys.columnSource, byMouse.columnSource);
    EXPECT_EQ(byKeys.rowSource, byMouse.rowSource);
    EXPECT_EQ(steps.size(), dropped.size());
    EXPECT_EQ(byKeys.columnSource[10], 1);

    // Nothing is taken while the finished picture is shown.
    byKeys.inPlay = 0;
    EXPECT_FALSE(puzzle::TakeOrExchange(byKeys, cursor, steps));
    EXPECT_EQ(cursor.taken, kNoCell);
}

TEST(PieceCursor, ACellIsNamedByItsPlaceAndWhetherItsPieceIsHome) {
    PuzzleBoard board = FinishedEasyBoard();
    EXPECT_EQ(puzzle::CellName(board, 2 * 4 + 1), "row 2, column 3, in place");
    puzzle::SwapCells(board, 0, 2 * 4 + 1);
    EXPECT_EQ(puzzle::CellName(board, 2 * 4 + 1), "row 2, column 3, not in place, piece from row 1, column 1");
    EXPECT_EQ(puzzle::CellName(board, 0), "row 1, column 1, not in place, piece from row 2, column 3");
}

}  // namespace

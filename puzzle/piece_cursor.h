#pragma once
// Playing the puzzle by keyboard: a cursor over the cells, the piece it has taken, and the
// names a screen reader hears for the cells. The exchange itself is the drop's (drag.h), so
// the keys and the mouse move pieces alike.

#include <cstdint>
#include <string>

#include "puzzle/board.h"

namespace puzzle {

struct PieceCursor {
    int column = 0;
    int row = 0;
    std::int32_t taken = kNoCell;  // the cell whose piece the keys hold
};

// The cell under the cursor (cells are numbered column by column).
std::int32_t CellUnder(const PuzzleBoard& board, const PieceCursor& cursor);
// The cursor moved by whole cells, stopping at the board's edges.
PieceCursor MoveBy(const PuzzleBoard& board, PieceCursor cursor, int columns, int rows);
// The cursor kept on the board after its mode changed; a piece held on another board is let go.
PieceCursor KeptOnBoard(const PuzzleBoard& board, PieceCursor cursor, std::int32_t modeBefore);

// Space on a cell: takes its piece when none is held; otherwise drops the held piece there as
// a drag would (exchanging the two and drawing the board). Nothing while the board is not in
// play. True when the board was drawn.
bool TakeOrExchange(PuzzleBoard& board, PieceCursor& cursor, DrawList& steps);

// "row 2, column 3, in place", or with the place its piece comes from: "row 2, column 3, not in
// place, piece from row 1, column 4".
std::string CellName(const PuzzleBoard& board, std::int32_t cell);

}  // namespace puzzle

/*
 * Moves a keyboard cursor over the board's cells and turns two presses into one exchange: the
 * first call of TakeOrExchange notes a cell, the second hands it to DropPiece as a grab. Cell
 * numbers depend on the current mode, so after a mode change a cursor must pass through
 * KeptOnBoard before it is used.
 */
#include "puzzle/piece_cursor.h"

#include <algorithm>

#include "puzzle/drag.h"

namespace puzzle {

std::int32_t CellUnder(const PuzzleBoard& board, const PieceCursor& cursor) {
    // With n = 4, column 2 and row 1 give cell 2 * 4 + 1 = 9; CellName undoes this with 9 % 4 and
    // 9 / 4.
    return cursor.column * ModeFor(board.puzzleMode).n + cursor.row;
}

PieceCursor MoveBy(const PuzzleBoard& board, PieceCursor cursor, int columns, int rows) {
    const int last = ModeFor(board.puzzleMode).n - 1;
    cursor.column = std::clamp(cursor.column + columns, 0, last);
    cursor.row = std::clamp(cursor.row + rows, 0, last);
    return cursor;
}

PieceCursor KeptOnBoard(const PuzzleBoard& board, PieceCursor cursor, std::int32_t modeBefore) {
    if (ModeFor(modeBefore).n != ModeFor(board.puzzleMode).n) cursor.taken = kNoCell;
    // A move by nothing still clamps: column 5 becomes 3 when n is 4.
    return MoveBy(board, cursor, 0, 0);
}

bool TakeOrExchange(PuzzleBoard& board, PieceCursor& cursor, DrawList& steps) {
    if (board.inPlay != 1) return false;
    const std::int32_t cell = CellUnder(board, cursor);
    if (cursor.taken == kNoCell) {
        cursor.taken = cell;
        return false;
    }
    const Grab grab{cursor.taken, 0, 0};
    cursor.taken = kNoCell;
    const PieceSize piece = PieceSizeOf(board);
    // The drop point is the middle of the target cell.
    DropPiece(board, grab, board.cellLeft[cell] + piece.width / 2, board.cellTop[cell] + piece.height / 2, steps);
    return true;
}

std::string CellName(const PuzzleBoard& board, std::int32_t cell) {
    const int n = ModeFor(board.puzzleMode).n;
    auto place = [](int row, int column) {
        return "row " + std::to_string(row + 1) + ", column " + std::to_string(column + 1);
    };
    std::string name = place(cell % n, cell / n);
    const Area shown = ShownArea(board, cell);
    const PieceSize piece = PieceSizeOf(board);
    if (shown.x == board.cellLeft[cell] && shown.y == board.cellTop[cell]) return name + ", in place";
    // Keeps the divisions below from dividing by zero.
    if (piece.width <= 0 || piece.height <= 0) return name;
    return name + ", not in place, piece from " + place(shown.y / piece.height, shown.x / piece.width);
}

}  // namespace puzzle

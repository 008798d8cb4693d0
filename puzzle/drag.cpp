/*
 * Follows a drag from press to drop: GrabAt records the cell and the grip within it, DragPiece
 * uses that Grab for each pointer position without changing the board, and DropPiece makes the
 * exchange. The cells must keep their layout in between, because the grip is relative to a cell
 * corner.
 */
#include "puzzle/drag.h"

namespace puzzle {

Grab GrabAt(const PuzzleBoard& board, int x, int y) {
    const std::int32_t cell = FindCell(board, x, y);
    if (cell == kNoCell) return {};
    return {cell, x - board.cellLeft[cell], y - board.cellTop[cell]};
}

ScreenBox DragConfinement(const PuzzleBoard& board, int windowLeft, int windowTop) {
    return {windowLeft, windowTop, windowLeft + board.pictureWidth - kConfineRightMargin,
            windowTop + board.pictureHeight - kConfineBottomMargin};
}

std::optional<DrawStep> DragPiece(const PuzzleBoard& board, const Grab& grab, int x, int y) {
    if (grab.cell == kNoCell) return std::nullopt;
    Area source = ShownArea(board, grab.cell);
    const int left = x - grab.offsetX, top = y - grab.offsetY;
    // With a 440-pixel picture, a 110-pixel piece and left = 350, 350 + 110 + 5 exceeds 440, so
    // the width becomes 440 - 350 - 5 = 85.
    if (left + source.width + kDragPieceShift > board.pictureWidth)
        source.width = board.pictureWidth - left - kDragPieceShift;
    if (top + source.height > board.pictureHeight) source.height = board.pictureHeight - top;
    // Past the edges the width or height goes negative; such a copy has nothing to show.
    if (source.width <= 0 || source.height <= 0) return std::nullopt;
    return DrawStep::Copy(Surface::Picture, source, Surface::Window, left + kDragPieceShift, top);
}

void DropPiece(PuzzleBoard& board, const Grab& grab, int x, int y, DrawList& steps) {
    const std::int32_t target = FindCell(board, x, y);
    if (target != kNoCell && grab.cell != kNoCell) SwapCells(board, target, grab.cell);
    // Needed even without an exchange: it paints the cells over the piece DragPiece drew on the
    // window.
    DrawBoard(board, steps);
}

}  // namespace puzzle

#pragma once
// Moving a piece with the mouse: what a press grabs, where the cursor may go while a piece is
// dragged, the piece drawn beside the pointer, and the exchange at the drop. The window turns
// mouse messages into these calls and performs the returned copies.

#include <cstdint>
#include <optional>

#include "puzzle/board.h"

namespace puzzle {

// What a press took hold of: the cell under the press (kNoCell for none) and the press point
// relative to that cell's top-left corner.
struct Grab {
    std::int32_t cell = kNoCell;
    int offsetX = 0;
    int offsetY = 0;
    friend bool operator==(const Grab&, const Grab&) = default;
};
Grab GrabAt(const PuzzleBoard& board, int x, int y);

// The screen rectangle the cursor is confined to while dragging, right and bottom edges
// excluded: from the window's top-left to 5 pixels short of the picture's right edge and 8
// short of its bottom edge.
struct ScreenBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend bool operator==(const ScreenBox&, const ScreenBox&) = default;
};
inline constexpr int kConfineRightMargin = 5;
inline constexpr int kConfineBottomMargin = 8;
ScreenBox DragConfinement(const PuzzleBoard& board, int windowLeft, int windowTop);

// The press moves the cursor this far to the left.
inline constexpr int kPressCursorShift = 3;
// The dragged piece is drawn this far to the right of the grip.
inline constexpr int kDragPieceShift = 5;

// The grabbed piece drawn straight on the window at the pointer (x, y), cut off at the
// picture's right and bottom edges. Nothing when the press grabbed no cell or nothing of the
// piece is left to draw.
std::optional<DrawStep> DragPiece(const PuzzleBoard& board, const Grab& grab, int x, int y);

// The drop at (x, y): exchanges the grabbed cell with the cell under the point when both exist,
// then draws the board (which puts it in play) in any case.
void DropPiece(PuzzleBoard& board, const Grab& grab, int x, int y, DrawList& steps);

}  // namespace puzzle

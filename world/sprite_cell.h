#pragma once
// What one step of the plane or the boat asks of the window. The sprites are drawn straight
// onto the window, never into the back buffer: the cell's area of the back buffer is copied
// into the scratch bitmap, the picture is laid over it through its mask, and the scratch goes
// to the window. Erasing leaves out the picture.

#include "platform/geometry.h"

enum class CellAction {
    None,   // nothing to draw
    Erase,  // show the back buffer's pixels in the cell
    Draw,   // show the background with the picture laid over it
};

struct SpriteCell {
    CellAction action = CellAction::None;
    wl::Rect cell;    // in window coordinates
    int picture = 0;  // bitmap resources, when drawn: AND the mask, then OR the picture
    int mask = 0;
    friend bool operator==(const SpriteCell&, const SpriteCell&) = default;
};

// The running flags of both animations.
inline constexpr int kAnimationRunning = 77;
inline constexpr int kAnimationNotRunning = 0;

// Sprite positions are map coordinates; the cell's top-left is at window (x + 25, y).
inline constexpr int kSpriteMapLeft = 25;

inline constexpr wl::Rect SpriteCellAt(int x, int y, int size) {
    return wl::Rect::FromXYWH(x + kSpriteMapLeft, y, size, size);
}

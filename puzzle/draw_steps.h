#pragma once
// What the puzzle's drawing operations do, as a list of steps over the window's three
// surfaces: the board decides which rectangles move where, the window performs the copies.
// Every copy is a plain pixel copy; every fill is a solid colour.

#include <cstdint>
#include <vector>

namespace puzzle {

enum class Surface {
    Window,      // the client area of the puzzle window
    BackBuffer,  // the 450 x 450 bitmap the window repaints its picture area from
    Picture,     // the puzzle picture, PictureWidth x PictureHeight
};

struct Area {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const Area&, const Area&) = default;
};

enum class StepKind { Copy, Fill };

struct DrawStep {
    StepKind kind = StepKind::Copy;
    Surface from = Surface::Picture;  // Copy only
    Surface to = Surface::Window;
    Area area;                        // Copy: the area of `from`; Fill: the area of `to`
    int destX = 0;                    // Copy only: where the area's top-left lands on `to`
    int destY = 0;
    std::uint32_t rgb = 0;            // Fill only, as 0xRRGGBB

    static DrawStep Copy(Surface from, Area area, Surface to, int destX, int destY) {
        return {StepKind::Copy, from, to, area, destX, destY, 0};
    }
    static DrawStep Fill(Surface to, Area area, std::uint32_t rgb) {
        return {StepKind::Fill, Surface::Picture, to, area, 0, 0, rgb};
    }
    friend bool operator==(const DrawStep&, const DrawStep&) = default;
};

// Steps in the order they must be carried out.
using DrawList = std::vector<DrawStep>;

}  // namespace puzzle

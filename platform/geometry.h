#pragma once
// Points, sizes, rectangles and colours as the drawing code thinks of them: integer pixels,
// rectangles from (left, top) up to but not including (right, bottom).

#include <algorithm>
#include <cstdint>

namespace wl {

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int cx = 0;
    int cy = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    static constexpr Rect FromXYWH(int x, int y, int w, int h) { return {x, y, x + w, y + h}; }
    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
    constexpr Point TopLeft() const { return {left, top}; }
    constexpr Rect Intersect(const Rect& o) const {
        return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// A colour as 0x00RRGGBB.
struct Color {
    std::uint32_t rgb = 0;
    constexpr int R() const { return (rgb >> 16) & 0xff; }
    constexpr int G() const { return (rgb >> 8) & 0xff; }
    constexpr int B() const { return rgb & 0xff; }
    friend bool operator==(const Color&, const Color&) = default;
};

constexpr Color Rgb(int r, int g, int b) {
    return Color{(std::uint32_t(r & 0xff) << 16) | (std::uint32_t(g & 0xff) << 8) | std::uint32_t(b & 0xff)};
}

}  // namespace wl

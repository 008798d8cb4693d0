/*
 * Turns shapes, sprites and text into single pixels of a small image. A Mask is a yes/no grid that
 * shape calls add to or clear, each returning the mask so that calls can be chained; Canvas then
 * paints it, asking it for edge pixels when an outline is wanted. Mask changes end in Mask::Pixel
 * and Canvas drawing calls in Canvas::Set, and both ignore positions outside the grid, so shapes
 * may hang over the border. Round and slanted shapes take a pixel when its centre, at half
 * coordinates, lies inside them.
 */
#include "pixel_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>

namespace pictures {
namespace {

// The text code takes the length of the first row as the glyph's width, so all seven rows must be
// equally long. Width may differ between glyphs, as with I.
struct Glyph {
    char character;
    const char* rows[7];
};

// Capitals in the spirit of the small screen fonts of classic desktops.
constexpr Glyph kGlyphs[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {"###", ".#.", ".#.", ".#.", ".#.", ".#.", "###"}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "##..#", "#.#.#", "#.#.#", "#..##", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'?', {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."}},
    {'.', {".", ".", ".", ".", ".", ".", "#"}},
    {':', {".", ".", "#", ".", ".", "#", "."}},
    {'-', {"...", "...", "...", "###", "...", "...", "..."}},
    {' ', {"..", "..", "..", "..", "..", "..", ".."}},
};

const Glyph* FindGlyph(char c) {
    for (const Glyph& g : kGlyphs)
        if (g.character == c) return &g;
    return nullptr;
}

constexpr const char* kDigits[10][5] = {
    {"###", "#.#", "#.#", "#.#", "###"}, {".#.", "##.", ".#.", ".#.", "###"},
    {"###", "..#", "###", "#..", "###"}, {"###", "..#", "###", "..#", "###"},
    {"#.#", "#.#", "###", "..#", "..#"}, {"###", "#..", "###", "..#", "###"},
    {"###", "#..", "###", "#.#", "###"}, {"###", "..#", "..#", "..#", "..#"},
    {"###", "#.#", "###", "#.#", "###"}, {"###", "#.#", "###", "..#", "###"},
};

// Even-odd test of a point against a closed polygon.
bool Inside(const std::vector<QPointF>& poly, double px, double py) {
    bool inside = false;
    // For an empty polygon size() - 1 wraps round, but the loop doesn't run, so j is not used and
    // the result is false.
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const QPointF& a = poly[i];
        const QPointF& b = poly[j];
        // Testing both ends with the same strict comparison keeps a corner shared by two edges
        // from being counted wrongly. It also skips level edges, so the division below can't have
        // a zero divisor.
        if ((a.y() > py) != (b.y() > py)) {
            const double cross = a.x() + (py - a.y()) * (b.x() - a.x()) / (b.y() - a.y());
            // Only crossings to the right count. In a square from 0 to 4 the point (2, 2) has one,
            // at 4, and is inside; (-1, 2) has two and is outside.
            if (px < cross) inside = !inside;
        }
    }
    return inside;
}

double DistanceToSegment(QPointF p, QPointF a, QPointF b) {
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double len2 = dx * dx + dy * dy;
    double t = len2 == 0 ? 0 : ((p.x() - a.x()) * dx + (p.y() - a.y()) * dy) / len2;
    // Clamping picks an end of the segment when the nearest point of the full line lies beyond it.
    // From (0, 0) to (4, 0), the point (7, 4) has t = 1.75, cut to 1, and distance 5.
    t = std::clamp(t, 0.0, 1.0);
    const double cx = a.x() + t * dx - p.x(), cy = a.y() + t * dy - p.y();
    return std::sqrt(cx * cx + cy * cy);
}

}  // namespace

// Case matters: g is grey and G is green. Any other character returns false and leaves *colour
// untouched, which is how a dot stays transparent in a sprite.
bool SpriteColour(char c, QRgb* colour) {
    switch (c) {
        case 'k': *colour = kBlack; return true;
        case 'm': *colour = kMaroon; return true;
        case 'G': *colour = kGreen; return true;
        case 'o': *colour = kOlive; return true;
        case 'n': *colour = kNavy; return true;
        case 'p': *colour = kPurple; return true;
        case 't': *colour = kTeal; return true;
        case 's': *colour = kSilver; return true;
        case 'g': *colour = kGrey; return true;
        case 'r': *colour = kRed; return true;
        case 'l': *colour = kLime; return true;
        case 'y': *colour = kYellow; return true;
        case 'b': *colour = kBlue; return true;
        case 'f': *colour = kFuchsia; return true;
        case 'c': *colour = kAqua; return true;
        case 'w': *colour = kWhite; return true;
        case 'B': *colour = kBrown; return true;
        case 'd': *colour = kDarkGrey; return true;
        default: return false;
    }
}

Mask::Mask(int width, int height)
    : width_(width), height_(height), bits_(static_cast<size_t>(width * height), false) {}

Mask& Mask::Pixel(int x, int y, bool on) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_) bits_[static_cast<size_t>(y * width_ + x)] = on;
    return *this;
}

Mask& Mask::Art(int x, int y, std::initializer_list<std::string_view> rows) {
    int j = y;
    for (std::string_view row : rows) {
        for (size_t i = 0; i < row.size(); ++i)
            if (row[i] == '#') Pixel(x + static_cast<int>(i), j);
        ++j;
    }
    return *this;
}

Mask& Mask::Rect(int x, int y, int w, int h, bool on) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) Pixel(i, j, on);
    return *this;
}

Mask& Mask::Ellipse(double x, double y, double w, double h, bool on) {
    const double cx = x + w / 2, cy = y + h / 2, rx = w / 2, ry = h / 2;
    for (int j = 0; j < height_; ++j)
        for (int i = 0; i < width_; ++i) {
            // Offsets are scaled so that the rim is at distance 1, and the small allowance below
            // keeps rim pixels despite rounding. In a 4 x 4 circle a corner pixel gives 0.5625 +
            // 0.5625 = 1.125 and is left out.
            const double dx = (i + 0.5 - cx) / rx, dy = (j + 0.5 - cy) / ry;
            if (dx * dx + dy * dy <= 1.0 + 1e-9) Pixel(i, j, on);
        }
    return *this;
}

Mask& Mask::Polygon(std::initializer_list<QPointF> points, bool on) {
    return Polygon(std::vector<QPointF>(points), on);
}

Mask& Mask::Polygon(const std::vector<QPointF>& points, bool on) {
    // Pixels are set or cleared, not flipped, so overlapping polygons from separate calls join in
    // the mask. Only edges crossing within one polygon leave holes.
    for (int j = 0; j < height_; ++j)
        for (int i = 0; i < width_; ++i)
            if (Inside(points, i + 0.5, j + 0.5)) Pixel(i, j, on);
    return *this;
}

// Measuring the distance to the segment gives round ends that reach half the width past from and
// to; equal ends give a dot.
Mask& Mask::Stroke(QPointF from, QPointF to, double width, bool on) {
    for (int j = 0; j < height_; ++j)
        for (int i = 0; i < width_; ++i)
            if (DistanceToSegment(QPointF(i + 0.5, j + 0.5), from, to) <= width / 2 + 1e-9)
                Pixel(i, j, on);
    return *this;
}

Mask& Mask::Arc(QPointF centre, double innerRadius, double outerRadius, double startDeg,
                double endDeg, bool on) {
    for (int j = 0; j < height_; ++j)
        for (int i = 0; i < width_; ++i) {
            const double dx = i + 0.5 - centre.x(), dy = centre.y() - (j + 0.5);
            const double r = std::sqrt(dx * dx + dy * dy);
            if (r < innerRadius || r > outerRadius) continue;
            // atan2 gives -180 to 180, so the angle is raised by full turns until it reaches
            // startDeg. For an arc from 215 to 345, six o'clock comes as -90, becomes 270 and is
            // in. Angles are never lowered, so startDeg must be at least -180 and not above
            // endDeg.
            double a = std::atan2(dy, dx) * 180 / std::numbers::pi;
            while (a < startDeg) a += 360;
            if (a <= endDeg) Pixel(i, j, on);
        }
    return *this;
}

bool Mask::At(int x, int y) const {
    return x >= 0 && y >= 0 && x < width_ && y < height_ && bits_[static_cast<size_t>(y * width_ + x)];
}

// Looks at the four direct neighbours, not the diagonals. At returns false outside the mask, so a
// shape cut off by the border gets an outline there too.
bool Mask::IsEdge(int x, int y) const {
    return At(x, y) && (!At(x - 1, y) || !At(x + 1, y) || !At(x, y - 1) || !At(x, y + 1));
}

Canvas::Canvas(int width, int height, QRgb background)
    : image_(width, height, QImage::Format_RGB32) {
    image_.fill(background);
}

void Canvas::Set(int x, int y, QRgb colour) {
    if (x >= 0 && y >= 0 && x < Width() && y < Height()) image_.setPixel(x, y, colour);
}

// Unlike Set, this makes no range check of its own: x and y must lie inside the image.
QRgb Canvas::Get(int x, int y) const { return image_.pixel(x, y); }

void Canvas::Fill(int x, int y, int w, int h, QRgb colour) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) Set(i, j, colour);
}

void Canvas::Frame(int x, int y, int w, int h, QRgb colour) {
    HLine(x, x + w - 1, y, colour);
    HLine(x, x + w - 1, y + h - 1, colour);
    VLine(x, y, y + h - 1, colour);
    VLine(x + w - 1, y, y + h - 1, colour);
}

// Both ends are included and may come in either order, so a line has at least one pixel. Fill, by
// contrast, draws nothing for a width or height of zero or less.
void Canvas::HLine(int x0, int x1, int y, QRgb colour) {
    for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) Set(x, y, colour);
}

void Canvas::VLine(int x, int y0, int y1, QRgb colour) {
    for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y) Set(x, y, colour);
}

void Canvas::Line(int x0, int y0, int x1, int y1, QRgb colour) {
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        Set(x0, y0, colour);
        if (x0 == x1 && y0 == y1) break;
        // Taken before err changes, so both tests see the same state and a step can be diagonal.
        // From (0, 0) to (3, 1) the pixels are (0, 0), (1, 0), (2, 1) and (3, 1).
        const int e2 = 2 * err;
        if (e2 >= dy) { err += dy; x0 += sx; }
        if (e2 <= dx) { err += dx; y0 += sy; }
    }
}

void Canvas::Bevel(int x, int y, int w, int h, bool raised) {
    const QRgb light = raised ? kWhite : kGrey;
    const QRgb dark = raised ? kGrey : kWhite;
    HLine(x, x + w - 2, y, light);
    VLine(x, y, y + h - 2, light);
    HLine(x, x + w - 1, y + h - 1, dark);
    VLine(x + w - 1, y, y + h - 1, dark);
}

void Canvas::Paint(const Mask& mask, QRgb fill) {
    for (int j = 0; j < Height(); ++j)
        for (int i = 0; i < Width(); ++i)
            if (mask.At(i, j)) Set(i, j, fill);
}

// The outline replaces pixels inside the shape and adds none around it, so a part one or two
// pixels wide shows no fill.
void Canvas::Paint(const Mask& mask, QRgb fill, QRgb outline) {
    for (int j = 0; j < Height(); ++j)
        for (int i = 0; i < Width(); ++i)
            if (mask.At(i, j)) Set(i, j, mask.IsEdge(i, j) ? outline : fill);
}

void Canvas::Sprite(int x, int y, std::initializer_list<std::string_view> rows) {
    int j = y;
    for (std::string_view row : rows) {
        for (size_t i = 0; i < row.size(); ++i) {
            QRgb c;
            if (SpriteColour(row[i], &c)) Set(x + static_cast<int>(i), j, c);
        }
        ++j;
    }
}

int Canvas::Text(int x, int y, std::string_view text, QRgb colour) {
    int pen = x;
    for (size_t n = 0; n < text.size(); ++n) {
        const Glyph* g = FindGlyph(text[n]);
        if (!g) continue;
        const int w = static_cast<int>(std::string_view(g->rows[0]).size());
        for (int j = 0; j < 7; ++j)
            for (int i = 0; i < w; ++i)
                if (g->rows[j][i] == '#') Set(pen + i, y + j, colour);
        // A gap follows each drawn character except at the end of the string: IT is 3 + 1 + 5 = 9
        // wide. TextWidth repeats this rule, and the two must agree or centred text shifts.
        pen += w + (n + 1 < text.size() ? 1 : 0);
    }
    return pen - x;
}

int Canvas::TextWidth(std::string_view text) {
    int width = 0;
    for (size_t n = 0; n < text.size(); ++n) {
        const Glyph* g = FindGlyph(text[n]);
        if (!g) continue;
        width += static_cast<int>(std::string_view(g->rows[0]).size()) + (n + 1 < text.size() ? 1 : 0);
    }
    return width;
}

void Canvas::CentredText(int y, std::string_view text, QRgb colour) {
    Text((Width() - TextWidth(text)) / 2, y, text, colour);
}

int SmallNumberWidth(int number, int scale) {
    // A digit takes 3 cells plus a gap of 1, and the last gap is taken off: 12 at scale 2 is 2 * 4
    // * 2 - 2 = 14 wide.
    return static_cast<int>(std::to_string(number).size()) * 4 * scale - scale;
}

void DrawSmallNumber(QImage& image, int x, int y, int number, int scale, QRgb colour) {
    const std::string digits = std::to_string(number);
    for (size_t n = 0; n < digits.size(); ++n) {
        // The digit's value is the index into the table, so number must not be negative: a minus
        // sign would index outside it.
        const auto& glyph = kDigits[digits[n] - '0'];
        for (int j = 0; j < 5; ++j)
            for (int i = 0; i < 3; ++i)
                if (glyph[j][i] == '#')
                    for (int sy = 0; sy < scale; ++sy)
                        for (int sx = 0; sx < scale; ++sx) {
                            const int px = x + (static_cast<int>(n) * 4 + i) * scale + sx;
                            const int py = y + j * scale + sy;
                            if (image.rect().contains(px, py)) image.setPixel(px, py, colour);
                        }
    }
}

}  // namespace pictures

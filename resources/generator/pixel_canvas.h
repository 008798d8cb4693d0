#pragma once
// A tiny pixel-art toolkit for the picture generator: a canvas with hard-edged primitives,
// pixel masks that can be filled and outlined, character-grid sprites and a 5 x 7 font.
// Nothing here antialiases, so every picture comes out crisp and identical on every run.

#include <initializer_list>
#include <string_view>
#include <vector>

#include <QImage>
#include <QPointF>

namespace pictures {

// The classic sixteen desktop colours, plus a few shades the pictures need.
inline constexpr QRgb kBlack = 0xff000000;
inline constexpr QRgb kMaroon = 0xff800000;
inline constexpr QRgb kGreen = 0xff008000;
inline constexpr QRgb kOlive = 0xff808000;
inline constexpr QRgb kNavy = 0xff000080;
inline constexpr QRgb kPurple = 0xff800080;
inline constexpr QRgb kTeal = 0xff008080;
inline constexpr QRgb kSilver = 0xffc0c0c0;
inline constexpr QRgb kGrey = 0xff808080;
inline constexpr QRgb kRed = 0xffff0000;
inline constexpr QRgb kLime = 0xff00ff00;
inline constexpr QRgb kYellow = 0xffffff00;
inline constexpr QRgb kBlue = 0xff0000ff;
inline constexpr QRgb kFuchsia = 0xffff00ff;
inline constexpr QRgb kAqua = 0xff00ffff;
inline constexpr QRgb kWhite = 0xffffffff;
inline constexpr QRgb kBrown = 0xff804000;
inline constexpr QRgb kDarkGrey = 0xff404040;
inline constexpr QRgb kFace = kSilver;  // button face

// The colour of a character in a sprite; '.' and ' ' leave the pixel as it is.
//   k black  m maroon  G green  o olive  n navy  p purple  t teal  s silver  g grey
//   r red    l lime    y yellow b blue   f fuchsia c aqua  w white B brown   d dark grey
bool SpriteColour(char c, QRgb* colour);

// A set of pixels of a canvas-sized area, built from shapes. Coordinates are continuous:
// pixel (x, y) covers [x, x + 1) x [y, y + 1), and a shape holds the pixels whose centres
// it contains.
class Mask {
public:
    Mask(int width, int height);

    Mask& Rect(int x, int y, int w, int h, bool on = true);
    Mask& Ellipse(double x, double y, double w, double h, bool on = true);
    Mask& Polygon(std::initializer_list<QPointF> points, bool on = true);
    Mask& Polygon(const std::vector<QPointF>& points, bool on = true);
    // A stroke of the given width along a segment, with round ends.
    Mask& Stroke(QPointF from, QPointF to, double width, bool on = true);
    // A band between two radii around a centre, limited to angles (degrees, counter-clockwise
    // from three o'clock, y pointing up as on a clock face) from startDeg to endDeg.
    Mask& Arc(QPointF centre, double innerRadius, double outerRadius, double startDeg,
              double endDeg, bool on = true);
    Mask& Pixel(int x, int y, bool on = true);
    // Pixels drawn as '#' in rows of characters, from (x, y).
    Mask& Art(int x, int y, std::initializer_list<std::string_view> rows);

    bool At(int x, int y) const;
    // A pixel of the mask with a 4-neighbour outside it (or at the canvas edge).
    bool IsEdge(int x, int y) const;
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    int width_;
    int height_;
    std::vector<bool> bits_;
};

class Canvas {
public:
    Canvas(int width, int height, QRgb background);

    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    const QImage& Image() const { return image_; }

    void Set(int x, int y, QRgb colour);  // ignores pixels outside the canvas
    QRgb Get(int x, int y) const;
    void Fill(int x, int y, int w, int h, QRgb colour);
    void Frame(int x, int y, int w, int h, QRgb colour);
    void HLine(int x0, int x1, int y, QRgb colour);
    void VLine(int x, int y0, int y1, QRgb colour);
    void Line(int x0, int y0, int x1, int y1, QRgb colour);  // one pixel wide, Bresenham
    // Raised or sunken 3-D edge, one pixel wide, around the given rectangle's inside.
    void Bevel(int x, int y, int w, int h, bool raised);

    void Paint(const Mask& mask, QRgb fill);
    void Paint(const Mask& mask, QRgb fill, QRgb outline);

    void Sprite(int x, int y, std::initializer_list<std::string_view> rows);

    // Text in the 5 x 7 capitals font (digits, capitals, ". ? : -"); returns the width drawn.
    int Text(int x, int y, std::string_view text, QRgb colour);
    static int TextWidth(std::string_view text);
    // Text centred horizontally in the canvas, with its top at y.
    void CentredText(int y, std::string_view text, QRgb colour);

private:
    QImage image_;
};

// Digits 3 x 5, for labels of the contact sheet; scale makes each font pixel a square.
void DrawSmallNumber(QImage& image, int x, int y, int number, int scale, QRgb colour);
int SmallNumberWidth(int number, int scale);

}  // namespace pictures

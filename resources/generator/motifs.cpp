/*
 * Draws small pictures in flat colours on a Canvas. Straight parts go on directly as fills, lines
 * and single pixels; slanted and round parts are first gathered in a Mask as big as the canvas,
 * then painted in one go, often with an outline worked out from the mask. Later drawing covers
 * earlier drawing, so the steps inside a function run from back to front. Larger motifs call
 * smaller ones, such as the house in the framed picture, and nothing is kept between calls.
 */
#include "motifs.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace pictures {
namespace {

constexpr double kDegree = std::numbers::pi / 180;

// Cloth rows start this far below the top of the cloth, column by column, so it waves.
constexpr int kFlagWave[13] = {0, 0, 1, 1, 2, 2, 2, 1, 1, 0, 0, 1, 1};
constexpr int kFlagClothLeft = 8;
constexpr int kFlagClothTop = 2;
constexpr int kFlagClothRows = 8;

// Builds the cloth from thirteen one-pixel columns of equal height, each lowered by its wave
// entry, so it covers rows y + 2 to y + 11. FlagShape and DrawFlag both use it, which keeps their
// cloths alike.
Mask FlagCloth(int canvasWidth, int canvasHeight, int x, int y) {
    Mask cloth(canvasWidth, canvasHeight);
    for (int i = 0; i < 13; ++i)
        cloth.Rect(x + kFlagClothLeft + i, y + kFlagClothTop + kFlagWave[i], 1, kFlagClothRows);
    return cloth;
}

// Screen point at an angle (degrees, counter-clockwise from three o'clock) and radius.
QPointF Polar(QPointF centre, double radius, double degrees) {
    return {centre.x() + radius * std::cos(degrees * kDegree),
            centre.y() - radius * std::sin(degrees * kDegree)};
}

// The head of an arrow running clockwise along a circle, at the given angle.
std::vector<QPointF> ArcHead(QPointF centre, double radius, double halfWidth, double length,
                             double degrees) {
    const QPointF inner = Polar(centre, radius - halfWidth, degrees);
    const QPointF outer = Polar(centre, radius + halfWidth, degrees);
    const QPointF mid = Polar(centre, radius, degrees);
    // Clockwise on screen, where y points down, the tangent is (sin, cos).
    const QPointF tangent(std::sin(degrees * kDegree), std::cos(degrees * kDegree));
    // The base straddles the circle by halfWidth on each side and the tip lies length further
    // along the tangent. At 90 degrees, the top of the circle, the tangent is (1, 0), so the head
    // points right.
    return {inner, outer, mid + tangent * length};
}

}  // namespace

void DrawExit(Canvas& c, int x, int y, int w, int h, int arrowEnd) {
    // Frame open at the floor, dark opening, the door leaf swung in on its left hinge.
    c.Fill(x, y, w, h, kDarkGrey);
    // The height is only one less, not two, so the black runs through to the last row and the
    // frame has no sill.
    c.Fill(x + 1, y + 1, w - 2, h - 1, kBlack);
    const double leafRight = x + 1 + w * 0.42;
    Mask leaf(c.Width(), c.Height());
    leaf.Polygon({{x + 1.0, y + 1.0}, {leafRight, y + 3.0}, {leafRight, y + h - 2.0}, {x + 1.0, y + h + 0.0}});
    c.Paint(leaf, kBrown, kMaroon);
    c.Set(static_cast<int>(leafRight) - 2, y + h / 2 + 1, kYellow);

    const double cy = y + h * 0.55;
    DrawBlockArrow(c, x + w * 0.45, arrowEnd, cy, h * 0.12 + 0.5, h * 0.3, h * 0.33, kLime, kGreen);
}

// Shaft and head are one polygon, so the outline has no line where the two meet. Outline pixels
// are taken from the shape itself, so the shaft must cover at least three rows before any fill
// shows in it.
void DrawBlockArrow(Canvas& c, double x0, double x1, double cy, double shaftHalf, double headHalf,
                    double headLength, QRgb fill, QRgb outline) {
    // The sign lets one list of points serve both directions. From 2 to 12 with a head of 4 the
    // neck is at 8; from 12 to 2 it is at 6.
    const double dir = x1 > x0 ? 1 : -1;
    const double neck = x1 - dir * headLength;
    Mask arrow(c.Width(), c.Height());
    arrow.Polygon({{x0, cy - shaftHalf},
                   {neck, cy - shaftHalf},
                   {neck, cy - headHalf},
                   {x1, cy},
                   {neck, cy + headHalf},
                   {neck, cy + shaftHalf},
                   {x0, cy + shaftHalf}});
    c.Paint(arrow, fill, outline);
}

void DrawTriangle(Canvas& c, double x, double y, double w, double h, bool pointsLeft, QRgb fill,
                  QRgb outline) {
    Mask t(c.Width(), c.Height());
    if (pointsLeft)
        t.Polygon({{x + w, y}, {x + w, y + h}, {x, y + h / 2}});
    else
        t.Polygon({{x, y}, {x, y + h}, {x + w, y + h / 2}});
    c.Paint(t, fill, outline);
}

void DrawStartSign(Canvas& c, int x, int y, int h) {
    DrawTriangle(c, x, y, h * 0.6 + 1, h, false, kLime, kGreen);
}

void DrawStopSign(Canvas& c, int x, int y, int size) {
    c.Fill(x, y, size, size, kMaroon);
    c.Fill(x + 1, y + 1, size - 2, size - 2, kRed);
}

void DrawDisk(Canvas& c, int x, int y, int s) {
    Mask body(c.Width(), c.Height());
    // Clearing the top right pixel cuts the disk's corner. This has to happen before painting,
    // since the outline is read from the mask.
    body.Rect(x, y, s, s).Pixel(x + s - 1, y, false);
    c.Paint(body, kNavy, kBlack);
    c.HLine(x + 1, x + s - 3, y + 1, kBlue);
    c.VLine(x + 1, y + 1, y + s - 2, kBlue);

    // Metal shutter with its window at the top, paper label below.
    const int sx = x + s / 4 + 1, sw = s - 2 * (s / 4) - 1, sh = s * 2 / 5;
    c.Fill(sx, y + 1, sw, sh, kSilver);
    c.VLine(sx + sw - 1, y + 1, y + sh, kGrey);
    c.Fill(sx + sw - 3, y + 2, 2, sh - 2, kNavy);

    // The height is chosen so that ly + lh equals y + s - 1, which keeps the bottom outline row
    // free for odd and even sizes. For s = 16 the label covers rows y + 9 to y + 14.
    const int ly = y + s / 2 + 1, lh = s - 2 - s / 2;
    c.Fill(x + 3, ly, s - 6, lh, kWhite);
    for (int row = ly + 1; row < ly + lh - 1; row += 2) c.HLine(x + 4, x + s - 5, row, kSilver);
}

// Gives the silhouette of what DrawFlag draws at the same place: knob, pole and foot cover the
// same pixels in both. Their numbers are written out twice, so a change in one function needs the
// same change in the other.
Mask FlagShape(int canvasWidth, int canvasHeight, int x, int y) {
    Mask shape = FlagCloth(canvasWidth, canvasHeight, x, y);
    shape.Rect(x + 6, y + 0, 2, 2);   // knob
    shape.Rect(x + 6, y + 2, 2, 16);  // pole
    shape.Rect(x + 5, y + 18, 4, 1);  // foot
    shape.Rect(x + 4, y + 19, 6, 1);
    return shape;
}

void DrawFlag(Canvas& c, int x, int y, FlagColours colours) {
    c.Set(x + 6, y + 0, kYellow);
    c.Set(x + 7, y + 0, kOlive);
    c.Set(x + 6, y + 1, kOlive);
    c.Set(x + 7, y + 1, kOlive);
    c.VLine(x + 6, y + 2, y + 17, kGrey);
    c.VLine(x + 7, y + 2, y + 17, kDarkGrey);
    c.HLine(x + 5, x + 8, y + 18, kGrey);
    c.HLine(x + 4, x + 9, y + 19, kDarkGrey);

    const Mask cloth = FlagCloth(c.Width(), c.Height(), x, y);
    c.Paint(cloth, colours.cloth, colours.shade);
}

void DrawSmallFlag(Canvas& c, int x, int y, FlagColours colours) {
    c.VLine(x, y, y + 11, kDarkGrey);
    c.Fill(x + 1, y, 7, 5, colours.shade);
    c.Fill(x + 1, y + 1, 6, 3, colours.cloth);
}

void DrawInformation(Canvas& c, int x, int y, int size) {
    Mask disc(c.Width(), c.Height());
    disc.Ellipse(x, y, size, size);
    c.Paint(disc, kBlue, kNavy);
    const int cx = x + size / 2;
    const int top = y + size * 2 / 11 + 1;
    c.Fill(cx - 1, top, 3, 2, kWhite);
    // The two empty rows between dot and stem are fixed, and the stem takes up the change in size.
    // For size = 22 the dot is on rows y + 5 and y + 6, the stem on y + 9 to y + 16.
    const int stemTop = top + 4, stemBottom = y + size - size * 2 / 11 - 2;
    c.Fill(cx - 1, stemTop, 3, stemBottom - stemTop + 1, kWhite);
    c.Set(cx - 2, stemTop, kWhite);
    c.HLine(cx - 2, cx + 2, stemBottom, kWhite);
}

void DrawWindow(Canvas& c, int x, int y, int w, int h, QRgb title, QRgb body) {
    const int titleRows = h >= 14 ? 3 : 2;
    c.Fill(x, y, w, h, body);
    c.Fill(x + 1, y + 1, w - 2, titleRows, title);
    c.Frame(x, y, w, h, kBlack);
}

void DrawCalendarPage(Canvas& c, int x, int y, int w, int h, bool markToday) {
    c.Fill(x, y + 1, w, h - 1, kWhite);
    c.Frame(x, y + 1, w, h - 1, kBlack);
    const int band = h >= 18 ? 5 : 4;
    c.Fill(x + 1, y + 2, w - 2, band, kRed);
    c.HLine(x + 1, x + w - 2, y + 2 + band, kMaroon);
    // Binder rings through the top edge.
    for (int rx : {x + w / 4, x + w - 1 - w / 4}) {
        c.VLine(rx, y, y + 2, kDarkGrey);
        c.Set(rx, y + 3, kWhite);
    }
    // Day cells: 3 x 3 pixels with the day as a dark dash, as far as they fit.
    const int gridTop = y + 4 + band;
    // Cells repeat every 3 pixels inside the frame. For w = h = 20 the band is 5 and gridTop is y
    // + 9, which gives 6 columns and 4 rows.
    const int columns = (w - 2) / 3, rows = (y + h - 2 - gridTop) / 3 + 1;
    const int left = x + (w - columns * 3 + 1) / 2;
    for (int r = 0; r < rows; ++r)
        for (int col = 0; col < columns; ++col) {
            const int cx = left + col * 3, cy = gridTop + r * 3;
            // Drops a row whose dashes would sit directly on the bottom frame. In the 20 x 20 case
            // that is the fourth, at y + 18, so rows can be one more than what is drawn.
            if (cy + 1 >= y + h - 1) continue;
            const bool today = markToday && r == rows / 2 && col == columns / 2;
            if (today) c.Fill(cx - 1, cy - 1, 4, 3, kAqua);
            c.HLine(cx, cx + 1, cy, today ? kBlack : kGrey);
        }
}

void DrawClockFace(Canvas& c, int x, int y, int d) {
    Mask face(c.Width(), c.Height());
    face.Ellipse(x, y, d, d);
    Mask inner(c.Width(), c.Height());
    inner.Ellipse(x + 1, y + 1, d - 2, d - 2);
    c.Paint(face, kBlack);
    c.Paint(inner, kWhite);
    const int cx = x + d / 2, cy = y + d / 2;
    const int r = d / 2;
    // Hour marks; small faces keep only the quarters.
    for (int k = 0; k < 12; ++k) {
        if (d < 18 && k % 3 != 0) continue;
        // Falling degrees run clockwise, so k = 0 is twelve and k = 3 is three o'clock. The half
        // pixel puts the centre in the middle of pixel (cx, cy), and the casts below pick the
        // pixel that holds the point.
        const QPointF p = Polar(QPointF(cx + 0.5, cy + 0.5), r - 2.5, 90 - k * 30);
        c.Set(static_cast<int>(p.x()), static_cast<int>(p.y()), k % 3 == 0 ? kBlack : kGrey);
    }
    if (d >= 18) c.Fill(cx, y + 2, 1, 2, kBlack);
    if (d < 12) {
        // Too small for slanted hands: three o'clock.
        c.VLine(cx, y + 2, cy, kBlack);
        c.HLine(cx, x + d - 3, cy, kBlack);
        return;
    }
    // Hour hand towards ten, minute hand towards two.
    const QPointF centre(cx + 0.5, cy + 0.5);
    Mask hands(c.Width(), c.Height());
    hands.Stroke(centre, Polar(centre, r * 0.5, 150), 1.8);
    hands.Stroke(centre, Polar(centre, r * 0.78, 30), 1.2);
    c.Paint(hands, kBlack);
    c.Line(cx, cy, cx, cy + static_cast<int>(r * 0.7), kRed);
    c.Set(cx, cy, kNavy);
}

void DrawHouse(Canvas& c, int x, int y, int w, int h) {
    const int eaves = y + h * 2 / 5;
    c.Fill(x + 2, eaves, w - 4, y + h - eaves, kWhite);
    c.Frame(x + 2, eaves, w - 4, y + h - eaves, kBlack);
    Mask roof(c.Width(), c.Height());
    // The roof's base lies one row below the eaves line, so it covers the top line of the wall
    // frame and must be painted after it.
    roof.Polygon({{x + 0.0, eaves + 1.0}, {x + w / 2.0, y + 0.0}, {x + w + 0.0, eaves + 1.0}});
    c.Paint(roof, kRed, kMaroon);
    const int doorW = std::max(2, w / 5), doorH = std::max(3, (y + h - eaves) * 3 / 5);
    c.Fill(x + w / 2 - doorW / 2 + 1, y + h - 1 - doorH, doorW, doorH, kBrown);
    if (w >= 12) {
        c.Fill(x + 4, eaves + 2, 3, 3, kAqua);
        c.Frame(x + 4, eaves + 2, 3, 3, kNavy);
        c.Fill(x + w - 7, eaves + 2, 3, 3, kAqua);
        c.Frame(x + w - 7, eaves + 2, 3, 3, kNavy);
    }
}

void DrawFramedPicture(Canvas& c, int x, int y, int w, int h) {
    c.Fill(x, y, w, h, kBrown);
    c.Frame(x, y, w, h, kMaroon);
    c.Bevel(x + 1, y + 1, w - 2, h - 2, true);
    const int ix = x + 2, iy = y + 2, iw = w - 4, ih = h - 4;
    const int horizon = iy + ih * 3 / 5;
    c.Fill(ix, iy, iw, horizon - iy, kAqua);
    c.Fill(ix, horizon, iw, iy + ih - horizon, kGreen);
    Mask sun(c.Width(), c.Height());
    sun.Ellipse(ix + iw - 6, iy + 1, 4, 4);
    c.Paint(sun, kYellow);
    // The width limit of 11 stays below the 12 at which DrawHouse adds windows, so the house in
    // the picture has none.
    const int hw = std::min(11, iw / 2), hh = std::min(9, ih - 2);
    DrawHouse(c, ix + iw / 2 - hw / 2 - 2, iy + ih - hh, hw, hh);
}

void DrawCircularArrows(Canvas& c, QPointF centre, double radius, double thickness, QRgb fill,
                        QRgb outline) {
    Mask arrows(c.Width(), c.Height());
    const double half = thickness / 2;
    // Each arc covers 130 degrees, and the second is the first turned by 180. The heads sit at the
    // start angles, because clockwise means falling degrees, and stick out into the gaps between
    // the arcs. Sharing one mask lets the outline go round each whole arrow.
    arrows.Arc(centre, radius - half, radius + half, 35, 165);
    arrows.Arc(centre, radius - half, radius + half, 215, 345);
    const double headHalf = half + thickness * 0.75, headLength = thickness * 1.9;
    arrows.Polygon(ArcHead(centre, radius, headHalf, headLength, 35));
    arrows.Polygon(ArcHead(centre, radius, headHalf, headLength, 215));
    c.Paint(arrows, fill, outline);
}

void DrawCross(Canvas& c, int x, int y, int w, int h) {
    Mask cross(c.Width(), c.Height());
    cross.Stroke(QPointF(x + 1.0, y + 1.0), QPointF(x + w - 1.0, y + h - 1.0), 2.2);
    cross.Stroke(QPointF(x + w - 1.0, y + 1.0), QPointF(x + 1.0, y + h - 1.0), 2.2);
    c.Paint(cross, kRed);
}

void DrawSkyline(Canvas& c, int x, int y, bool lit) {
    struct Tower { int left, top, width; };
    // Each tower starts at the column where the one before it ends, so they don't overlap, and
    // they all stand on row y + 15.
    constexpr Tower kTowers[] = {{0, 7, 4}, {4, 2, 5}, {9, 9, 3}, {12, 4, 4}, {16, 8, 3}};
    const QRgb wall = lit ? kNavy : kGrey;
    const QRgb window = lit ? kYellow : kDarkGrey;
    for (const Tower& t : kTowers) {
        c.Fill(x + t.left, y + t.top, t.width, 16 - t.top, wall);
        c.Frame(x + t.left, y + t.top, t.width, 16 - t.top, kBlack);
        for (int wy = y + t.top + 2; wy < y + 14; wy += 2)
            for (int wx = x + t.left + 1; wx < x + t.left + t.width - 1; wx += 2) c.Set(wx, wy, window);
    }
    c.VLine(x + 6, y, y + 1, kBlack);  // mast on the tall tower
}

void DrawMiniMap(Canvas& c, int x, int y, bool grid) {
    // 23 x 14: the Americas, Europe and Africa, Asia and Australia on a blue sea.
    c.Fill(x, y, 23, 14, kBlue);
    c.Frame(x, y, 23, 14, kBlack);
    // The map is 21 x 12 and exactly fills the inside of the frame. A dot is no sprite colour, so
    // the sea shows through.
    c.Sprite(x + 1, y + 1, {
        ".....................",
        ".llllll...ll.lllllll.",
        "..llllll.llllllllllll",
        "...llll..lllllllllll.",
        "....lll...lllllllll..",
        ".....l....lllll.lll..",
        "......ll..lllll..l...",
        "......lll..lll.......",
        ".......ll..lll...lll.",
        ".......l....l....lll.",
        "......l..............",
        ".....................",
    });
    if (grid)
        for (int gx = x + 3; gx < x + 22; gx += 4) c.VLine(gx, y + 1, y + 12, kBlack);
}

void DrawPlane(Canvas& c, int x, int y) {
    // Fuselage, wings and tail go into one mask so that the outline surrounds the whole plane. The
    // wings mirror about y + 7.5, the middle of the fuselage.
    Mask plane(c.Width(), c.Height());
    plane.Ellipse(x + 1, y + 6, 14.5, 3);
    plane.Polygon({{x + 6.0, y + 7.0}, {x + 8.0, y + 0.0}, {x + 10.5, y + 0.0}, {x + 11.0, y + 7.0}});
    plane.Polygon({{x + 6.0, y + 8.0}, {x + 8.0, y + 15.0}, {x + 10.5, y + 15.0}, {x + 11.0, y + 8.0}});
    plane.Polygon({{x + 1.0, y + 7.0}, {x + 1.5, y + 3.0}, {x + 3.5, y + 3.0}, {x + 4.0, y + 7.0}});
    plane.Polygon({{x + 1.0, y + 8.0}, {x + 1.5, y + 12.0}, {x + 3.5, y + 12.0}, {x + 4.0, y + 8.0}});
    c.Paint(plane, kWhite, kBlack);
    c.Set(x + 12, y + 7, kAqua);
    c.Set(x + 13, y + 7, kAqua);
    c.VLine(x + 16, y + 5, y + 9, kDarkGrey);
}

void DrawBoat(Canvas& c, int x, int y) {
    // The mast is drawn first: the sails leave its column free, and the hull then covers its foot.
    c.VLine(x + 9, y, y + 11, kBlack);
    Mask sail(c.Width(), c.Height());
    sail.Polygon({{x + 8.5, y + 1.0}, {x + 8.5, y + 10.0}, {x + 2.0, y + 10.0}});
    sail.Polygon({{x + 10.0, y + 3.0}, {x + 10.0, y + 10.0}, {x + 15.0, y + 10.0}});
    c.Paint(sail, kWhite, kBlack);
    Mask hull(c.Width(), c.Height());
    hull.Polygon({{x + 0.0, y + 10.0}, {x + 18.0, y + 10.0}, {x + 15.0, y + 14.0}, {x + 3.0, y + 14.0}});
    c.Paint(hull, kRed, kMaroon);
    // Crests fall on columns 1, 5, 9, 13 and 17, one row above the rest. These are odd, so the
    // second loop, which darkens even columns, leaves the gaps under them open.
    for (int i = 0; i < 18; ++i) c.Set(x + i, y + 14 + (i % 4 == 1 ? 0 : 1), kBlue);
    for (int i = 0; i < 18; i += 2) c.Set(x + i, y + 15, kNavy);
}

void DrawLever(Canvas& c, int x, int y, bool down) {
    // A lever thrown down or up from its round hub, with a red ball on its end.
    const QPointF pivot(x + 2.5, y + 7.5);
    const QPointF end(x + 6.5, down ? y + 12.5 : y + 2.5);
    Mask stick(c.Width(), c.Height());
    stick.Stroke(pivot, end, 2);
    c.Paint(stick, kDarkGrey);
    Mask knob(c.Width(), c.Height());
    knob.Ellipse(end.x() - 2.5, end.y() - 2.5, 5, 5);
    c.Paint(knob, kRed, kMaroon);
    c.Set(static_cast<int>(end.x()) - 1, static_cast<int>(end.y()) - 1, kWhite);
    Mask hub(c.Width(), c.Height());
    hub.Ellipse(pivot.x() - 2, pivot.y() - 2, 4, 4);
    // The hub is painted last to hide the rounded end of the stick.
    c.Paint(hub, kGrey, kBlack);
}

void DrawBolt(Canvas& c, int x, int y) {
    Mask head(c.Width(), c.Height());
    head.Polygon({{x + 1.0, y + 0.0}, {x + 4.0, y + 0.0}, {x + 5.0, y + 3.5}, {x + 4.0, y + 7.0},
                  {x + 1.0, y + 7.0}, {x + 0.0, y + 3.5}});
    c.Paint(head, kSilver, kBlack);
    c.HLine(x + 1, x + 3, y + 3, kWhite);
    c.Fill(x + 5, y + 2, 8, 3, kSilver);
    c.HLine(x + 5, x + 12, y + 1, kBlack);
    c.HLine(x + 5, x + 12, y + 5, kBlack);
    c.VLine(x + 13, y + 2, y + 4, kBlack);
    // Each step sets a grey pixel in the shank's top row and another one column further right in
    // its bottom row, which reads as a slanted thread.
    for (int tx = x + 6; tx < x + 13; tx += 2) {
        c.Set(tx, y + 2, kGrey);
        c.Set(tx + 1, y + 4, kGrey);
    }
}

}  // namespace pictures

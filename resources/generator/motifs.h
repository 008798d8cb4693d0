#pragma once
// Drawings that several buttons share: doors, arrows, disks, flags, pages and the like.
// Each takes the place to draw at, so one motif serves bars of different heights.

#include "pixel_canvas.h"

namespace pictures {

struct FlagColours {
    QRgb cloth;
    QRgb shade;  // outline and folds; never pure black, so masked flags keep their edges
};

inline constexpr FlagColours kRedFlag{kRed, kMaroon};
inline constexpr FlagColours kBlueFlag{kBlue, kNavy};
inline constexpr FlagColours kGreenFlag{0xff00a000, 0xff005000};
inline constexpr FlagColours kPurpleFlag{kPurple, 0xff400040};

// An open doorway of the given rectangle with a green arrow leaving it to the right, up to
// arrowEnd (exclusive).
void DrawExit(Canvas& c, int x, int y, int w, int h, int arrowEnd);

// A block arrow along a horizontal line: tail at x0, tip at x1 (either order), centred on cy.
void DrawBlockArrow(Canvas& c, double x0, double x1, double cy, double shaftHalf, double headHalf,
                    double headLength, QRgb fill, QRgb outline);
// A solid triangle pointing left or right in the box.
void DrawTriangle(Canvas& c, double x, double y, double w, double h, bool pointsLeft, QRgb fill,
                  QRgb outline);

// Start and stop signs for the animation buttons: a green triangle and a red square.
void DrawStartSign(Canvas& c, int x, int y, int h);
void DrawStopSign(Canvas& c, int x, int y, int size);

// A 3.5-inch disk, size x size pixels.
void DrawDisk(Canvas& c, int x, int y, int size);

// The notes flag: pole and waving cloth within a 25 x 20 box at (x, y).
Mask FlagShape(int canvasWidth, int canvasHeight, int x, int y);
void DrawFlag(Canvas& c, int x, int y, FlagColours colours);
// A small pennant for tight places: 9 x 12.
void DrawSmallFlag(Canvas& c, int x, int y, FlagColours colours);

// A blue disc with a white "i".
void DrawInformation(Canvas& c, int x, int y, int size);

// A window: black outline, navy title bar, the body in its colour.
void DrawWindow(Canvas& c, int x, int y, int w, int h, QRgb title, QRgb body);

// A calendar page with binder rings, a red month band and a day grid.
void DrawCalendarPage(Canvas& c, int x, int y, int w, int h, bool markToday);

// A round clock face of the given diameter showing ten past ten.
void DrawClockFace(Canvas& c, int x, int y, int diameter);

// A house: red roof, white walls, brown door, blue window.
void DrawHouse(Canvas& c, int x, int y, int w, int h);

// A framed landscape with a house, as the finished puzzle picture.
void DrawFramedPicture(Canvas& c, int x, int y, int w, int h);

// Two arrows chasing round a circle.
void DrawCircularArrows(Canvas& c, QPointF centre, double radius, double thickness, QRgb fill,
                        QRgb outline);

// A red cross of two strokes over the box, for "hide" and "do not show".
void DrawCross(Canvas& c, int x, int y, int w, int h);

// A small skyline of lit or dark buildings.
void DrawSkyline(Canvas& c, int x, int y, bool lit);

// A small map of the world in a 23 x 14 frame, with or without time-zone lines.
void DrawMiniMap(Canvas& c, int x, int y, bool grid);

// A propeller plane seen from above, nose to the right, in a 16 x 15 box.
void DrawPlane(Canvas& c, int x, int y);

// A sailing boat on water, in an 18 x 16 box.
void DrawBoat(Canvas& c, int x, int y);

// A lever on its hub, thrown down or up, in a 9 x 15 box.
void DrawLever(Canvas& c, int x, int y, bool down);

// A hexagon-headed bolt lying on its side, 13 x 7.
void DrawBolt(Canvas& c, int x, int y);

}  // namespace pictures

// Draws every picture of the suite: the button bitmaps of all bars, the calendar's flags,
// mask and month markers, and icon 2. The committed files under bitmaps/ and icons/ are this
// program's output; change a picture here and run it again (see ../README.md).
//
//   make_pictures <resources-dir> [<contact-sheet.png>]
//
// The optional contact sheet shows every bitmap four times enlarged with its number.

#include <cstdio>
#include <string>
#include <vector>

#include <QDir>
#include <QImage>
#include <QString>

#include "intro_pictures.h"
#include "motifs.h"
#include "pixel_canvas.h"
#include "puzzle_pictures.h"
#include "world_pictures.h"

namespace pictures {
namespace {

// ---------------------------------------------------------------- desktop bar (24 high)

void DrawBackground(Canvas& c) {
    // The whole desktop as a backdrop with two small windows lying on it.
    DrawWindow(c, 0, 1, 24, 22, kNavy, kTeal);
    DrawWindow(c, 3, 8, 10, 8, kGrey, kWhite);
    // Drawn after the first window, whose lower right corner it covers at columns 10 to 12 and
    // rows 12 to 15. Swapping the two calls would change which window lies on top.
    DrawWindow(c, 10, 12, 11, 8, kGrey, kWhite);
}

// The shrunken window keeps rows 1 to 8. The rest of the canvas shows the outline it used to fill,
// with the arrow painted last so that its tip at 9.5 sits right under the window.
void DrawShrink(Canvas& c) {
    DrawWindow(c, 1, 1, 22, 8, kNavy, kSilver);
    for (int bx : {3, 8, 13}) {
        c.Fill(bx, 4, 4, 4, kSilver);
        c.Bevel(bx, 4, 4, 4, true);
    }
    // Where the rest of the window was: a dotted outline, and an arrow pulling it up.
    for (int y = 10; y <= 22; y += 2) {
        c.Set(1, y, kGrey);
        c.Set(22, y, kGrey);
    }
    // Odd columns only, so this row ends at 21. The corner pixel at column 22 comes from the loop
    // above, whose last row is also 22.
    for (int x = 1; x <= 22; x += 2) c.Set(x, 22, kGrey);
    Mask arrow(c.Width(), c.Height());
    arrow.Polygon({{12.0, 9.5}, {17.5, 15.0}, {14.0, 15.0}, {14.0, 21.0}, {10.0, 21.0}, {10.0, 15.0}, {6.5, 15.0}});
    c.Paint(arrow, kNavy, kBlack);
}

// The order of the passes matters. The land sprite may overhang the disc, so the next pass resets
// everything outside the disc to the face colour while it lights the rim, and the navy outline
// goes on last, over both land and crescent.
void DrawGlobe(Canvas& c) {
    Mask disc(c.Width(), c.Height());
    disc.Ellipse(1.5, 1.5, 21, 21);
    c.Paint(disc, kBlue);
    c.Sprite(2, 1, {
        ".....................",
        "........GG...........",
        "......GGGGG...GG.....",
        ".....GGGGGG..GGGGG...",
        "....GGGGGG..GGGGGGG..",
        "....GGGGG...GGGGGGGG.",
        ".....GGG...GGGGGGGGG.",
        "......GG...GGGGGGG...",
        ".......G..GGGGGGGG...",
        "..........GGGGGGG....",
        "...........GGGGGG....",
        "...........GGGGG.....",
        "............GGGG.....",
        "............GGG......",
        "...GG.......GGG......",
        "..GGGG.......GG......",
        "..GGGGG.......G......",
        "...GGGG..............",
        "....GG...............",
    });
    // Lit from the upper left: a thin crescent inside the rim.
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            if (!disc.At(x, y)) {
                c.Set(x, y, kFace);
                continue;
            }
            // Offsets run from the pixel's middle to the disc's centre at 12. Pixel (6, 6) gives
            // -5.5 and -5.5: the squares add up to 60.5, above 49, and the sum -11 is below -6, so
            // it is lit. Its opposite (17, 17) is just as far out, but its sum is +11, so it stays
            // plain.
            const double dx = x + 0.5 - 12, dy = y + 0.5 - 12;
            const bool rim = dx * dx + dy * dy > 7.0 * 7.0 && dx + dy < -6;
            // The colour already on the canvas tells sea from land: blue turns to aqua, anything
            // else to lime. The disc and the sprite must therefore be painted before this pass.
            if (rim && !disc.IsEdge(x, y)) c.Set(x, y, c.Get(x, y) == kBlue ? kAqua : kLime);
        }
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x)
            if (disc.IsEdge(x, y)) c.Set(x, y, kNavy);
}

void DrawNotebook(Canvas& c) {
    c.Fill(6, 1, 16, 22, kWhite);
    c.Frame(6, 1, 16, 22, kBlack);
    // A shadow one pixel outside the page, on its right and below it. Row 23 is the last row of
    // the 24-pixel canvas, so the page cannot grow downwards without losing it.
    c.VLine(22, 2, 23, kGrey);
    c.HLine(7, 22, 23, kGrey);
    for (int y = 5; y < 22; y += 3) c.HLine(8, 20, y, kAqua);
    c.VLine(10, 2, 21, kRed);
    // Rings repeat every three rows from row 3 and take two rows each, so they fall between the
    // ruled lines at 5, 8, 11 and so on. Each ring reaches over the page's left edge at column 6,
    // and the grey pixel at column 7 is its hole.
    for (int y = 3; y < 22; y += 3) {
        c.Sprite(3, y, {".kkk", "k..."});
        c.Set(7, y, kGrey);
    }
}

void DrawPuzzlePiece(Canvas& c) {
    // A jigsaw piece: knobs on the top and the right, sockets on the left and the bottom.
    Mask piece(c.Width(), c.Height());
    piece.Art(0, 0, {
        ".........###.............",
        "........#####............",
        ".......#######...........",
        ".......#######...........",
        "........#####............",
        ".........###.............",
        "...###############.......",
        "...###############.......",
        "...###############.......",
        "...###############.......",
        "...###############..##...",
        "...#..############.####..",
        ".......#################.",
        ".......#################.",
        ".......#################.",
        "...#..############.####..",
        "...###############..##...",
        "...#######...#####.......",
        "...######.....####.......",
        "...######.....####.......",
        "...#######...#####.......",
        ".........................",
    });
    Mask shadow(c.Width(), c.Height());
    // A pixel is in shadow when its upper left neighbour belongs to the piece and it does not
    // itself, which moves the shape one pixel down and to the right. For x or y of 0 this asks for
    // coordinate -1, so At has to accept points outside the mask.
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x)
            if (piece.At(x - 1, y - 1) && !piece.At(x, y)) shadow.Pixel(x, y);
    c.Paint(shadow, kGrey);
    c.Paint(piece, kBlue, kNavy);
    c.HLine(4, 16, 7, kAqua);
    // Stops at row 10 because the left socket opens at row 11; a longer line would run across the
    // gap.
    c.VLine(4, 7, 10, kAqua);
    c.Set(9, 2, kAqua);
    c.Set(9, 3, kAqua);
    c.Set(8, 3, kAqua);
}

void DrawCycle(Canvas& c) {
    DrawCircularArrows(c, QPointF(12, 12), 8.5, 3, kLime, kGreen);
    DrawWindow(c, 8, 9, 8, 7, kNavy, kWhite);
}

void DrawStopCycle(Canvas& c) {
    // The ring has the same centre, radius and width as in DrawCycle. Change them in both places
    // to keep the two buttons matching.
    DrawCircularArrows(c, QPointF(12, 12), 8.5, 3, kSilver, kGrey);
    c.Fill(8, 8, 8, 8, kMaroon);
    c.Fill(9, 9, 6, 6, kRed);
}

void DrawTile(Canvas& c) {
    // Windows of 10 pixels at 1 and 13 cover 1 to 10 and 13 to 22, which leaves a two-pixel gap
    // between them and a one-pixel margin all round the 24-pixel canvas.
    for (int y : {1, 13})
        for (int x : {1, 13}) DrawWindow(c, x, y, 10, 10, kNavy, kWhite);
}

void DrawAbout(Canvas& c) {
    DrawInformation(c, 1, 5, 14);
    // The lettering is 33 columns wide and starts at 15, so it ends at column 47 of a picture 49
    // wide.
    c.Sprite(15, 8, {
        "..kkk...kk.......................",
        ".kkkkk..kk....................kk.",
        "kk...kk.kk....................kk.",
        "kk...kk.kkkkk...kkkk..kk..kk.kkkk",
        "kk...kk.kk..kk.kk..kk.kk..kk..kk.",
        "kkkkkkk.kk..kk.kk..kk.kk..kk..kk.",
        "kk...kk.kk..kk.kk..kk.kk..kk..kk.",
        "kk...kk.kk..kk.kk..kk.kk..kk..kk.",
        "kk...kk.kkkkk...kkkk...kkkkk...kk",
    });
}

// Shared by DrawHelp and picture 124. The strings' backing array lives as long as this
// namespace-level object, so handing the list to Sprite is sound. It is 10 wide and 15 high: in
// picture 124, 17 rows high and drawn from row 1, it leaves one row free above and below.
const std::initializer_list<std::string_view> kQuestionMark = {
    "..kkkkk...",
    ".kyyyyyk..",
    "kyyykyyyk.",
    "kyyk.kyyk.",
    ".kk..kyyk.",
    "....kyyyk.",
    "...kyyyk..",
    "..kyyyk...",
    "..kyyk....",
    "..kyyk....",
    "...kk.....",
    "...kk.....",
    "..kyyk....",
    "..kyyk....",
    "...kk.....",
};

void DrawHelp(Canvas& c) {
    // A closed book standing up, and a question mark beside it.
    c.Fill(2, 2, 14, 20, kWhite);
    c.Frame(2, 2, 14, 20, kBlack);
    // The cover is two columns narrower and one row shorter than the block beneath it. What stays
    // visible is the white column 14 as the page edges, with the black frame at column 15 and row
    // 21.
    c.Fill(2, 2, 12, 19, kBlue);
    c.Frame(2, 2, 12, 19, kNavy);
    c.VLine(4, 3, 19, kNavy);
    c.Fill(6, 5, 6, 3, kYellow);
    c.HLine(6, 11, 10, kAqua);
    c.HLine(6, 11, 12, kAqua);
    c.Sprite(17, 4, kQuestionMark);
}

// ---------------------------------------------------------------- notes bar (20 high)

void DrawPage(Canvas& c, int x, int y, int w, int h) {
    // The corner is cleared to the face colour, not to what lay under the page, so the top right
    // four columns must not overlap other drawing. DrawCopy keeps to this: its first page ends at
    // column 14 and the second page's fold begins at column 18.
    c.Fill(x, y, w, h, kWhite);
    c.Frame(x, y, w, h, kBlack);
    // Folded corner.
    for (int i = 0; i < 3; ++i) c.HLine(x + w - 4 + i, x + w - 1, y + i, kFace);
    c.Line(x + w - 4, y, x + w - 1, y + 3, kBlack);
    c.HLine(x + w - 4, x + w - 2, y + 3, kBlack);
    c.VLine(x + w - 4, y, y + 3, kBlack);
    // Text lines start two rows below the fold and stop short of the bottom edge. For a page at y
    // 1 with height 14 they fall on rows 6, 8, 10 and 12.
    for (int ly = y + 5; ly < y + h - 2; ly += 2) c.HLine(x + 2, x + w - 3, ly, kGrey);
}

void DrawSave(Canvas& c) {
    DrawDisk(c, 3, 2, 16);
    DrawSmallFlag(c, 23, 4, kRedFlag);
}

void DrawScissors(Canvas& c) {
    // Both blades share one mask, so the black outline follows the joined shape and does not cut
    // through the crossing.
    Mask blades(c.Width(), c.Height());
    blades.Stroke(QPointF(10.0, 12.5), QPointF(17.0, 1.5), 2.6);
    blades.Stroke(QPointF(15.0, 12.5), QPointF(8.0, 1.5), 2.6);
    c.Paint(blades, kSilver, kBlack);
    Mask handles(c.Width(), c.Height());
    handles.Ellipse(3.5, 11.5, 8, 8).Ellipse(13.5, 11.5, 8, 8);
    // Concentric with the 8-pixel discs, these 4-pixel ones leave rings two pixels thick. Each
    // hole has to come after its disc.
    handles.Ellipse(5.5, 13.5, 4, 4, false).Ellipse(15.5, 13.5, 4, 4, false);
    c.Paint(handles, kRed);
    // The pivot, close to where the two strokes cross at about (12.5, 8.6). Move it along with the
    // blades.
    c.Set(12, 9, kDarkGrey);
}

void DrawCopy(Canvas& c) {
    DrawPage(c, 3, 1, 12, 14);
    DrawPage(c, 10, 5, 12, 14);
}

void DrawPaste(Canvas& c) {
    c.Fill(3, 2, 14, 17, kBrown);
    c.Frame(3, 2, 14, 17, kBlack);
    c.Fill(5, 5, 10, 12, kWhite);
    // The clip is drawn after board and paper because it covers the board's top edge; the page
    // comes last and hides the board's lower right part.
    c.Fill(7, 1, 6, 3, kSilver);
    c.Frame(7, 1, 6, 3, kBlack);
    DrawPage(c, 12, 7, 10, 12);
}

// The two flags select among four buttons: back is handed on to DrawTriangle, and month draws two
// triangles where a day step has one.
void DrawDayArrow(Canvas& c, bool back, bool month) {
    const double w = 7, h = 12, y = 4;
    if (!month) {
        DrawTriangle(c, 9, y, w + 1, h, back, kNavy, kBlack);
    } else {
        // The triangles are 8 wide but only 7 apart, so they share column 12. Together they fill
        // columns 5 to 19, with five free on either side of the 25-pixel canvas.
        DrawTriangle(c, 5, y, w + 1, h, back, kNavy, kBlack);
        DrawTriangle(c, 12, y, w + 1, h, back, kNavy, kBlack);
    }
}

void DrawTrash(Canvas& c) {
    Mask can(c.Width(), c.Height());
    can.Polygon({{6.0, 6.0}, {19.0, 6.0}, {18.0, 19.0}, {7.0, 19.0}});
    c.Paint(can, kGrey, kBlack);
    for (int x : {9, 12, 15}) c.VLine(x, 8, 17, kSilver);
    c.Fill(4, 3, 17, 3, kSilver);
    c.Frame(4, 3, 17, 3, kBlack);
    // The handle's bottom row is the lid's top row, 3, so the two join without a double line.
    c.Frame(10, 1, 5, 3, kBlack);
}

// ---------------------------------------------------------------- calendar bar (20 high)

void DrawCentre(Canvas& c) {
    // Laid out symmetrically on 25 columns: the page takes 7 to 17, the triangles 1 to 4 and 20 to
    // 23, each two columns away from the page.
    DrawCalendarPage(c, 7, 1, 11, 18, true);
    DrawTriangle(c, 1, 6, 4, 8, false, kNavy, kNavy);
    DrawTriangle(c, 20, 6, 4, 8, true, kNavy, kNavy);
}

// ---------------------------------------------------------------- puzzle bar (55 x 17)

// The pieces of a puzzle button, laid out side by side and centred.
void DrawLabelled(Canvas& c, std::string_view text, int pictureWidth,
                  void (*picture)(Canvas&, int x), bool pictureFirst) {
    // No gap is kept when no width is asked for, so plain text would still be centred.
    const int gap = pictureWidth > 0 ? 3 : 0;
    const int textWidth = Canvas::TextWidth(text);
    // With a text 23 wide and a picture 20 wide on 55 columns, left is (55 - 23 - 3 - 20) / 2 = 4;
    // picture first, that puts the picture at 4 and the text at 27. The division drops an odd
    // pixel, which ends up on the right. Contents wider than the canvas could make left negative.
    const int left = (c.Width() - textWidth - gap - pictureWidth) / 2;
    const int textX = pictureFirst ? left + pictureWidth + gap : left;
    // Letters are 7 pixels high, so row 5 centres them in a bar picture of 17 rows.
    c.Text(textX, 5, text, kBlack);
    if (picture) picture(c, pictureFirst ? left : left + textWidth + gap);
}

// ---------------------------------------------------------------- icon 2

QImage DrawIcon(int size) {
    // The drawing is made on an opaque canvas of the face colour and then copied here pixel by
    // pixel. Pixels skipped by the copy keep the transparency of this first fill.
    QImage icon(size, size, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    Canvas c(size, size, kFace);
    if (size >= 32) {
        DrawWindow(c, 0, 2, 32, 28, kNavy, kTeal);
        c.Set(29, 3, kSilver);
        c.Set(30, 3, kSilver);
        DrawCalendarPage(c, 3, 8, 13, 18, true);
        DrawClockFace(c, 16, 11, 15);
    } else if (size >= 22) {
        // The 32-pixel icon's page and clock without the window behind them.
        const int inset = size - 22;
        // At size 22 the inset is 0: the page is 13 by 16 at (1, 1) and the clock 13 wide at (8,
        // 8). At 24 the inset is 2: the page is 14 by 17 at (1, 2) and the clock 14 wide at (10,
        // 10), ending at column 23.
        DrawCalendarPage(c, 1, 1 + inset / 2, 13 + inset / 2, 16 + inset / 2, true);
        DrawClockFace(c, 8 + inset, 8 + inset, 13 + inset / 2);
    } else {
        DrawCalendarPage(c, 0, 0, 12, 15, false);
        DrawClockFace(c, 7, 7, 9);
    }
    // Everything the drawing left at the face colour becomes transparent.
    const QImage& drawn = c.Image();
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const QRgb p = drawn.pixel(x, y);
            // The large icon's window fills rows 2 to 29 over the full width, so face-coloured
            // pixels there belong to it and stay opaque. In the smaller sizes such a pixel turns
            // transparent even within the page or the clock.
            const bool inside = size >= 32 ? (y >= 2 && y < 30) : false;
            if (p != kFace || inside) icon.setPixel(x, y, p | 0xff000000);
        }
    return icon;
}

// ---------------------------------------------------------------- the table

enum class Group { Desktop, Notes, Calendar, World, Puzzle, Flags };

// One bitmap to write: main fills a canvas of this size with the background, calls draw on it and
// names the file after id. The group only affects the rows of the contact sheet.
struct Picture {
    int id;
    int width;
    int height;
    QRgb background;
    void (*draw)(Canvas&);
    Group group;
};

// An id must not occur twice, here or in the intro table, since both write to the same bitmaps
// folder and the later file would replace the earlier. Keep each group's entries together, because
// the contact sheet opens a row at every change of group. The lambdas capture nothing, which lets
// them convert to the plain function pointer in draw.
constexpr Picture kPictures[] = {
    // Desktop bar, left to right.
    {147, 26, 24, kFace, [](Canvas& c) { DrawExit(c, 2, 1, 12, 22, 25); }, Group::Desktop},
    {80, 24, 24, kFace, DrawBackground, Group::Desktop},
    {81, 24, 24, kFace, DrawShrink, Group::Desktop},
    {50, 24, 24, kFace, [](Canvas& c) { DrawCalendarPage(c, 2, 1, 20, 22, true); }, Group::Desktop},
    {256, 24, 24, kFace, [](Canvas& c) { DrawClockFace(c, 1, 1, 21); }, Group::Desktop},
    {53, 24, 24, kFace, DrawGlobe, Group::Desktop},
    {54, 24, 24, kFace, DrawNotebook, Group::Desktop},
    {111, 25, 24, kFace, DrawPuzzlePiece, Group::Desktop},
    {108, 24, 24, kFace, DrawCycle, Group::Desktop},
    {109, 24, 24, kFace, DrawStopCycle, Group::Desktop},
    {58, 24, 24, kFace, DrawTile, Group::Desktop},
    {88, 49, 24, kFace, DrawAbout, Group::Desktop},
    {208, 28, 24, kFace, DrawHelp, Group::Desktop},

    // Notes bar; 148 also closes the calendar and the world view.
    {148, 26, 20, kFace, [](Canvas& c) { DrawExit(c, 2, 1, 10, 18, 25); }, Group::Notes},
    {94, 35, 20, kFace, DrawSave, Group::Notes},
    {90, 25, 20, kFace, DrawScissors, Group::Notes},
    {91, 25, 20, kFace, DrawCopy, Group::Notes},
    {92, 25, 20, kFace, DrawPaste, Group::Notes},
    {95, 25, 20, kFace, [](Canvas& c) { DrawFlag(c, 0, 0, kRedFlag); }, Group::Notes},
    {96, 25, 20, kFace, [](Canvas& c) { DrawFlag(c, 0, 0, kBlueFlag); }, Group::Notes},
    {97, 25, 20, kFace, [](Canvas& c) { DrawFlag(c, 0, 0, kGreenFlag); }, Group::Notes},
    {98, 25, 20, kFace, [](Canvas& c) { DrawFlag(c, 0, 0, kPurpleFlag); }, Group::Notes},
    {103, 25, 20, kFace, [](Canvas& c) { DrawDayArrow(c, true, false); }, Group::Notes},
    {102, 25, 20, kFace, [](Canvas& c) { DrawDayArrow(c, true, true); }, Group::Notes},
    {99, 25, 20, kFace, [](Canvas& c) { DrawDayArrow(c, false, true); }, Group::Notes},
    {101, 25, 20, kFace, [](Canvas& c) { DrawDayArrow(c, false, false); }, Group::Notes},
    {104, 25, 20, kFace, DrawTrash, Group::Notes},

    // Calendar bar (with 148 and 3).
    {30, 25, 20, kFace, [](Canvas& c) { DrawBlockArrow(c, 23, 1, 10, 3, 8, 9, kBlue, kNavy); }, Group::Calendar},
    {31, 25, 20, kFace, [](Canvas& c) { DrawBlockArrow(c, 2, 24, 10, 3, 8, 9, kBlue, kNavy); }, Group::Calendar},
    {1, 25, 20, kFace, DrawCentre, Group::Calendar},
    {3, 24, 20, kFace, [](Canvas& c) { DrawInformation(c, 3, 1, 18); }, Group::Calendar},

    // World view bar (with 148 and 3).
    {251, 20, 20, kFace, [](Canvas& c) { DrawPlane(c, 0, 1); DrawStartSign(c, 15, 12, 7); }, Group::World},
    {255, 20, 20, kFace, [](Canvas& c) { DrawPlane(c, 0, 1); DrawStopSign(c, 14, 13, 6); }, Group::World},
    {161, 20, 20, kFace, [](Canvas& c) { DrawSkyline(c, 0, 2, true); }, Group::World},
    {128, 20, 20, kFace, [](Canvas& c) { DrawSkyline(c, 0, 2, false); DrawCross(c, 1, 2, 18, 16); }, Group::World},
    {4, 25, 20, kFace, [](Canvas& c) { DrawMiniMap(c, 1, 3, true); DrawCross(c, 3, 2, 19, 16); }, Group::World},
    {5, 25, 20, kFace, [](Canvas& c) { DrawMiniMap(c, 1, 3, true); }, Group::World},
    {25, 25, 20, kFace, [](Canvas& c) { DrawBoat(c, 0, 2); DrawStartSign(c, 20, 6, 8); }, Group::World},
    {26, 25, 20, kFace, [](Canvas& c) { DrawBoat(c, 0, 2); DrawStopSign(c, 19, 7, 6); }, Group::World},
    {254, 40, 20, kFace, [](Canvas& c) { DrawHouse(c, 1, 3, 14, 14); c.Text(16, 7, "HOME", kBlack); }, Group::World},

    // Puzzle bar, top to bottom.
    {156, 55, 17, kFace, [](Canvas& c) {
         // The 20 occurs twice, as the width DrawLabelled reserves and in the last argument to
         // DrawExit. Change both together.
         DrawLabelled(c, "EXIT", 20, [](Canvas& c, int x) { DrawExit(c, x, 1, 9, 15, x + 20); }, true);
     }, Group::Puzzle},
    {121, 55, 17, kFace, [](Canvas& c) { DrawFramedPicture(c, 13, 0, 29, 17); }, Group::Puzzle},
    {122, 55, 17, kFace, [](Canvas& c) { c.CentredText(5, "EASY", kBlack); }, Group::Puzzle},
    {189, 55, 17, kFace, [](Canvas& c) { c.CentredText(5, "HARD", kBlack); }, Group::Puzzle},
    {146, 55, 17, kFace, [](Canvas& c) { c.CentredText(5, "VERY HARD", kBlack); }, Group::Puzzle},
    {123, 55, 17, kFace, [](Canvas& c) {
         DrawLabelled(c, "AUTO", 9, [](Canvas& c, int x) { DrawLever(c, x, 1, true); }, false);
     }, Group::Puzzle},
    {2, 55, 17, kFace, [](Canvas& c) {
         DrawLabelled(c, "PARK", 9, [](Canvas& c, int x) { DrawLever(c, x, 1, false); }, false);
     }, Group::Puzzle},
    {157, 55, 17, kFace, [](Canvas& c) {
         DrawLabelled(c, "SAVE", 14, [](Canvas& c, int x) { DrawDisk(c, x, 1, 14); }, true);
     }, Group::Puzzle},
    {158, 55, 17, kFace, [](Canvas& c) {
         DrawLabelled(c, "GET", 23, [](Canvas& c, int x) {
             // The arrow runs from x + 8 back to x, towards the text on its left. The disk starts
             // at x + 9 and is 14 wide, which makes up the 23 reserved above.
             DrawBlockArrow(c, x + 8, x, 8.5, 1.5, 4, 4, kLime, kGreen);
             DrawDisk(c, x + 9, 1, 14);
         }, false);
     }, Group::Puzzle},
    {162, 55, 17, kFace, [](Canvas& c) {
         DrawLabelled(c, "BOLT IN", 14, [](Canvas& c, int x) { DrawBolt(c, x, 5); }, false);
     }, Group::Puzzle},
    {193, 55, 17, kFace, [](Canvas& c) { c.CentredText(5, "ORIG. PIC.", kBlack); }, Group::Puzzle},
    {124, 55, 17, kFace, [](Canvas& c) { c.Sprite(23, 1, kQuestionMark); }, Group::Puzzle},

    // Calendar flags: opaque on white, the same shapes on black for drawing through mask 145.
    {136, 25, 20, kWhite, [](Canvas& c) { DrawFlag(c, 0, 0, kRedFlag); }, Group::Flags},
    {137, 25, 20, kWhite, [](Canvas& c) { DrawFlag(c, 0, 0, kBlueFlag); }, Group::Flags},
    {138, 25, 20, kWhite, [](Canvas& c) { DrawFlag(c, 0, 0, kGreenFlag); }, Group::Flags},
    {139, 25, 20, kWhite, [](Canvas& c) { DrawFlag(c, 0, 0, kPurpleFlag); }, Group::Flags},
    {141, 25, 20, kBlack, [](Canvas& c) { DrawFlag(c, 0, 0, kRedFlag); }, Group::Flags},
    {142, 25, 20, kBlack, [](Canvas& c) { DrawFlag(c, 0, 0, kBlueFlag); }, Group::Flags},
    {143, 25, 20, kBlack, [](Canvas& c) { DrawFlag(c, 0, 0, kGreenFlag); }, Group::Flags},
    {144, 25, 20, kBlack, [](Canvas& c) { DrawFlag(c, 0, 0, kPurpleFlag); }, Group::Flags},
    {145, 25, 20, kWhite, [](Canvas& c) { c.Paint(FlagShape(25, 20, 0, 0), kBlack); }, Group::Flags},
    // Month markers.
    {112, 4, 4, kRed, [](Canvas&) {}, Group::Flags},
    {113, 4, 4, kBlue, [](Canvas&) {}, Group::Flags},
    {114, 4, 4, 0xff00a000, [](Canvas&) {}, Group::Flags},
    {115, 4, 4, kPurple, [](Canvas&) {}, Group::Flags},
};

// ---------------------------------------------------------------- output

bool Save(const QImage& image, const QString& path, const char* format) {
    // The format is given explicitly, so a contact sheet is written as PNG whatever ending its
    // name has.
    if (image.save(path, format)) return true;
    std::fprintf(stderr, "make_pictures: cannot write %s\n", qPrintable(path));
    return false;
}

// Works in two passes: the first finds a cell for each picture and the size of the sheet, the
// second enlarges the pictures into those cells. The list must begin with the entries of kPictures
// in table order, because groups are looked up by index; further pictures may follow. It must not
// be empty, or the width would stay 0 and the image would be null.
QImage ContactSheet(const std::vector<std::pair<int, QImage>>& pictures) {
    constexpr int kScale = 4, kGap = 12, kLabel = 16, kMaxWidth = 1800;
    constexpr QRgb kSheet = 0xff008080, kText = 0xffffffff;
    // Lay out row by row, starting a new row for each group.
    struct Cell { int x, y; };
    std::vector<Cell> cells;
    int x = kGap, y = kGap, rowHeight = 0, width = 0;
    // Starting from the first entry's group keeps the first picture from opening a second row.
    Group group = kPictures[0].group;
    for (size_t i = 0; i < pictures.size(); ++i) {
        const QImage& img = pictures[i].second;
        const bool newGroup = i < std::size(kPictures) && kPictures[i].group != group;
        if (i < std::size(kPictures)) group = kPictures[i].group;
        // Pictures beyond the table have no group: the first of them opens a row, and after that
        // only the width breaks rows. A picture may end exactly at 1800. One more than 447 pixels
        // wide exceeds that even at the left margin, since 12 + 448 * 4 is 1804; it then stands
        // alone and the sheet grows to hold it.
        if (i == std::size(kPictures) || newGroup || x + img.width() * kScale > kMaxWidth) {
            x = kGap;
            y += rowHeight + kLabel + kGap;
            rowHeight = 0;
        }
        cells.push_back({x, y});
        // A tiny picture such as a 4-pixel month marker, 16 pixels enlarged, can be narrower than
        // its number, so the wider of the two sets the step.
        x += std::max(img.width() * kScale, SmallNumberWidth(pictures[i].first, 2)) + kGap;
        // x already includes the gap after the picture, which becomes the sheet's right margin.
        width = std::max(width, x);
        rowHeight = std::max(rowHeight, img.height() * kScale);
    }
    QImage sheet(width, y + rowHeight + kLabel + kGap, QImage::Format_RGB32);
    sheet.fill(kSheet);
    for (size_t i = 0; i < pictures.size(); ++i) {
        // One format with alpha for all pictures, so that the test below works for bitmaps and
        // icons alike.
        const QImage img = pictures[i].second.convertToFormat(QImage::Format_ARGB32);
        for (int py = 0; py < img.height() * kScale; ++py)
            for (int px = 0; px < img.width() * kScale; ++px) {
                // Integer division repeats each source pixel four times in both directions: px 4
                // to 7 all read column 1. Transparent pixels are skipped and show the sheet's
                // colour.
                const QRgb p = img.pixel(px / kScale, py / kScale);
                if (qAlpha(p) != 0) sheet.setPixel(cells[i].x + px, cells[i].y + py, p | 0xff000000);
            }
        DrawSmallNumber(sheet, cells[i].x, cells[i].y + img.height() * kScale + 4, pictures[i].first, 2, kText);
    }
    return sheet;
}

}  // namespace
}  // namespace pictures

int main(int argc, char** argv) {
    using namespace pictures;
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: make_pictures <resources-dir> [<contact-sheet.png>]\n");
        // Exit status 2 means wrong arguments, 1 a folder or file that could not be made, 0
        // success.
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    // mkpath also creates missing parents and succeeds for folders that already exist, so repeated
    // runs are fine.
    if (!root.mkpath("bitmaps") || !root.mkpath("icons")) {
        std::fprintf(stderr, "make_pictures: cannot make the folders under %s\n", argv[1]);
        return 1;
    }
    // Results are gathered with &=, which does not short-circuit: after a failure the remaining
    // files are still written, and the exit status reports it at the end.
    bool ok = true;
    std::vector<std::pair<int, QImage>> drawn;
    for (const Picture& p : kPictures) {
        Canvas canvas(p.width, p.height, p.background);
        p.draw(canvas);
        ok &= Save(canvas.Image(), root.filePath(QString("bitmaps/%1.bmp").arg(p.id)), "BMP");
        // Added even when saving failed, because ContactSheet matches entry i of this list with
        // kPictures[i]. For the same reason nothing may be added before this loop.
        drawn.emplace_back(p.id, canvas.Image());
    }
    ok &= MakeIntroPictures(root, drawn);
    const QImage icon = DrawIcon(32), smallIcon = DrawIcon(16);
    ok &= Save(icon, root.filePath("icons/2.png"), "PNG");
    ok &= Save(smallIcon, root.filePath("icons/2-16.png"), "PNG");
    // The sizes a desktop's menus and launchers ask for: drawn where no whole multiple of a
    // drawn size fits, else a drawn size with each pixel made an exact block, never smoothed.
    const QImage icon24 = DrawIcon(24);
    ok &= Save(DrawIcon(22), root.filePath("icons/2-22.png"), "PNG");
    ok &= Save(icon24, root.filePath("icons/2-24.png"), "PNG");
    // Exactly twice 24; 32 does not divide 48. FastTransformation picks the nearest pixel, so no
    // new colours appear.
    ok &= Save(icon24.scaled(48, 48, Qt::IgnoreAspectRatio, Qt::FastTransformation), root.filePath("icons/2-48.png"), "PNG");
    // Two, four and eight times the 32-pixel drawing.
    for (int size : {64, 128, 256}) {
        ok &= Save(icon.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation),
                   root.filePath(QString("icons/2-%1.png").arg(size)), "PNG");
    }
    ok &= MakePuzzlePictures(root);
    // Both icons carry number 2 on the sheet. The other icon sizes are not shown there.
    drawn.emplace_back(2, icon);
    drawn.emplace_back(2, smallIcon);
    ok &= DrawWorldPictures(root, drawn);
    // Comes last, when the list is complete, and runs even if an earlier file failed. Its path is
    // taken as given, not relative to the resources folder.
    if (argc == 3) ok &= Save(ContactSheet(drawn), QString::fromLocal8Bit(argv[2]), "PNG");
    return ok ? 0 : 1;
}

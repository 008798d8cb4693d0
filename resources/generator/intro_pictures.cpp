#include "intro_pictures.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "motifs.h"
#include "pixel_canvas.h"

namespace pictures {
namespace {

// ---------------------------------------------------------------- figures (26 x 26)

constexpr int kFigure = 26;

struct Shades {
    QRgb light;  // lit face
    QRgb dark;   // shaded face
};

// Every other pixel of the mask in `colour`, as sixteen-colour pictures mix a lighter shade.
void Dither(Canvas& c, const Mask& m, QRgb colour) {
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x)
            if (m.At(x, y) && !m.IsEdge(x, y) && (x + y) % 2 == 0) c.Set(x, y, colour);
}

// A box seen from the front and a little from above and the right: front face, lid, right
// face in the dark shade, black outline and edges.
void DrawBox(Canvas& c, int left, int top, int width, int height, int depth, Shades s, bool ditherLid) {
    const double l = left, t = top, r = left + width, b = top + height, d = depth;
    Mask front(c.Width(), c.Height()), lid(c.Width(), c.Height()), side(c.Width(), c.Height());
    front.Rect(left, top, width, height);
    lid.Polygon({{l, t + 1}, {l + d, t + 1 - d}, {r + d, t + 1 - d}, {r, t + 1}});
    side.Polygon({{r - 1, t + 1}, {r - 1 + d, t + 1 - d}, {r - 1 + d, b - d}, {r - 1, b}});
    Mask all = front;
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x)
            if (lid.At(x, y) || side.At(x, y)) all.Pixel(x, y);
    c.Paint(lid, s.light);
    if (ditherLid) Dither(c, lid, kWhite);
    c.Paint(side, s.dark);
    c.Paint(front, s.light);
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x)
            if (all.IsEdge(x, y)) c.Set(x, y, kBlack);
    c.HLine(left, left + width - 1, top, kBlack);
    c.VLine(left + width - 1, top, top + height - 1, kBlack);
    // A glint on the front's top-left corner.
    c.HLine(left + 1, left + 3, top + 1, kWhite);
    c.VLine(left + 1, top + 1, top + 3, kWhite);
}

void DrawCube(Canvas& c) {
    DrawBox(c, 1, 8, 17, 17, 7, {kRed, kMaroon}, true);
    // A toy letter block: an "A" on the front with its shadow.
    const std::initializer_list<std::string_view> kLetter = {
        "....#....",
        "...###...",
        "...###...",
        "..##.##..",
        "..##.##..",
        ".##...##.",
        ".#######.",
        ".#######.",
        "##.....##",
        "##.....##",
    };
    Mask letter(c.Width(), c.Height()), shadow(c.Width(), c.Height());
    letter.Art(5, 11, kLetter);
    shadow.Art(6, 12, kLetter);
    c.Paint(shadow, kMaroon);
    c.Paint(letter, kYellow);
}

void DrawBlock(Canvas& c) {
    DrawBox(c, 1, 11, 18, 14, 6, {kLime, kGreen}, false);
    // Two pegs on the lid, so that it reads as a building block.
    for (int px : {5, 12}) {
        c.Sprite(px, 5, {
            ".kkkk.",
            "kwllGk",
            "kllllk",
            "kGGGGk",
            ".kkkk.",
        });
    }
}

// A ball lit from the upper left: a white highlight, the colour, a shaded crescent and a
// black rim, with dithered steps between the shades.
void DrawBall(Canvas& c, QRgb colour, QRgb shade) {
    Mask ball(c.Width(), c.Height());
    ball.Ellipse(1, 1, 24, 24);
    const double cx = 13, cy = 13, r = 12;
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            if (!ball.At(x, y)) continue;
            const double nx = (x + 0.5 - cx) / r, ny = (y + 0.5 - cy) / r;
            const bool odd = (x + y) % 2 != 0;
            const double away = nx * 0.6 + ny * 0.8;
            const double spot = std::hypot(x + 0.5 - (cx - 4.5), y + 0.5 - (cy - 4.5));
            QRgb p = colour;
            if (away > 0.5) p = shade;
            else if (away > 0.25) p = odd ? shade : colour;
            if (spot < 2.3) p = kWhite;
            else if (spot < 3.5) p = odd ? kWhite : colour;
            c.Set(x, y, p);
        }
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x)
            if (ball.IsEdge(x, y)) c.Set(x, y, kBlack);
}

// A four-sided pyramid seen from the front left: a lit face and a shaded face.
void DrawPyramid(Canvas& c, Shades s) {
    const QPointF apex(13.5, 1), left(1, 24.5), middle(16.5, 25), right(25, 20.5);
    Mask lit(c.Width(), c.Height()), dark(c.Width(), c.Height()), all(c.Width(), c.Height());
    lit.Polygon({apex, left, middle});
    dark.Polygon({apex, middle, right});
    all.Polygon({apex, left, middle, right});
    c.Paint(lit, s.light);
    c.Paint(dark, s.dark);
    // The ridge between the faces, and a little light along the lit face's left edge.
    c.Line(13, 2, 16, 23, kBlack);
    for (int y = 5; y < 20; y += 2) c.Set(static_cast<int>(13 - (y - 1) * 0.5) + 2, y, kWhite);
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x)
            if (all.IsEdge(x, y)) c.Set(x, y, kBlack);
}

// ---------------------------------------------------------------- buttons (122 x 82)

constexpr int kButtonWidth = 122;
constexpr int kButtonHeight = 82;
constexpr int kLetterScale = 3;

// The button's own edge: raised at rest; sunken, with its face pushed one pixel down and to
// the right, while pressed. Returns that push.
int DrawButtonEdge(Canvas& c, bool pressed) {
    const int w = c.Width(), h = c.Height();
    c.Frame(0, 0, w, h, kBlack);
    if (pressed) {
        c.HLine(1, w - 2, 1, kGrey);
        c.VLine(1, 1, h - 2, kGrey);
        return 1;
    }
    c.HLine(1, w - 3, 1, kWhite);
    c.VLine(1, 1, h - 3, kWhite);
    c.HLine(2, w - 4, 2, kWhite);
    c.VLine(2, 2, h - 4, kWhite);
    c.HLine(1, w - 2, h - 2, kGrey);
    c.VLine(w - 2, 1, h - 2, kGrey);
    c.HLine(2, w - 3, h - 3, kGrey);
    c.VLine(w - 3, 2, h - 3, kGrey);
    return 0;
}

// Capitals of the 5 x 7 font, each font pixel a square of kLetterScale, with a grey shadow.
int BigTextWidth(std::string_view text) { return Canvas::TextWidth(text) * kLetterScale; }

void BigText(Canvas& c, int x, int y, std::string_view text, QRgb colour) {
    Canvas small(Canvas::TextWidth(text), 7, kWhite);
    small.Text(0, 0, text, kBlack);
    for (int pass = 0; pass < 2; ++pass)
        for (int j = 0; j < 7; ++j)
            for (int i = 0; i < small.Width(); ++i)
                if (small.Get(i, j) == kBlack)
                    c.Fill(x + i * kLetterScale + (pass == 0 ? 1 : 0), y + j * kLetterScale + (pass == 0 ? 1 : 0),
                           kLetterScale, kLetterScale, pass == 0 ? kGrey : colour);
}

// The selector of an automatic gearbox: a gate plate with P R N D and the lever's knob at
// Park or at Drive.
void DrawSelector(Canvas& c, int x, int y, bool drive) {
    constexpr std::string_view kGears[] = {"P", "R", "N", "D"};
    constexpr int kPitch = 13;
    const int plateW = 34, plateH = 4 * kPitch + 8;
    c.Fill(x, y, plateW, plateH, kBlack);
    c.Frame(x, y, plateW, plateH, kGrey);
    c.HLine(x, x + plateW - 1, y, kWhite);
    c.VLine(x, y, y + plateH - 1, kWhite);
    const int slotX = x + 22;
    c.Fill(slotX - 1, y + 6, 3, plateH - 12, kGrey);
    c.VLine(slotX, y + 7, y + plateH - 8, kSilver);
    const int chosen = drive ? 3 : 0;
    for (int i = 0; i < 4; ++i) {
        const int gy = y + 5 + i * kPitch;
        const QRgb letter = i == chosen ? (drive ? kLime : kRed) : kSilver;
        c.Text(x + 5, gy + 2, kGears[i], letter);
        c.Set(slotX - 4, gy + 5, kGrey);
    }
    // The knob over the slot, lit from the upper left.
    const int ky = y + 5 + chosen * kPitch - 1;
    Mask knob(c.Width(), c.Height());
    knob.Ellipse(slotX - 6.5, ky, 13, 13);
    c.Paint(knob, kSilver, kBlack);
    c.Set(slotX - 3, ky + 3, kWhite);
    c.Set(slotX - 2, ky + 3, kWhite);
    c.Set(slotX - 3, ky + 4, kWhite);
    c.HLine(slotX - 2, slotX + 3, ky + 10, kGrey);
    c.VLine(slotX + 4, ky + 4, ky + 9, kGrey);
    c.Fill(slotX - 1, ky + 5, 3, 3, drive ? kLime : kRed);
}

void DrawRun(Canvas& c, bool drive) {
    const int push = DrawButtonEdge(c, drive);
    BigText(c, 14 + push, 30 + push, "RUN", kBlack);
    DrawSelector(c, 76 + push, 9 + push, drive);
}

// A door in its frame, shut or swung open with a green arrow leaving through it.
void DrawDoor(Canvas& c, int x, int y, bool open) {
    constexpr int w = 30, h = 62;
    c.Fill(x, y, w, h, kGrey);
    c.Frame(x, y, w, h, kBlack);
    const int ix = x + 3, iy = y + 3, iw = w - 6, ih = h - 3;
    if (!open) {
        c.Fill(ix, iy, iw, ih, kMaroon);
        c.Frame(ix, iy, iw, ih, kBlack);
        for (int py : {iy + 5, iy + 32}) {
            c.Frame(ix + 5, py, iw - 10, 20, kBlack);
            c.HLine(ix + 6, ix + iw - 6, py + 1, kRed);
            c.VLine(ix + 6, py + 1, py + 18, kRed);
        }
        c.Fill(ix + iw - 6, iy + 29, 3, 3, kYellow);
        c.Set(ix + iw - 4, iy + 31, kOlive);
        return;
    }
    // The dark opening and the leaf swung in on its left hinge, seen edge-on in perspective.
    c.Fill(ix, iy, iw, ih, kBlack);
    Mask leaf(c.Width(), c.Height());
    leaf.Polygon({{ix + 0.0, iy + 0.0}, {ix + 9.0, iy + 5.0}, {ix + 9.0, iy + ih - 5.0}, {ix + 0.0, iy + ih + 0.0}});
    c.Paint(leaf, kMaroon, kBlack);
    c.Line(ix + 3, iy + 8, ix + 3, iy + ih - 9, kRed);
    c.Fill(ix + 6, iy + ih / 2, 2, 3, kYellow);
    DrawBlockArrow(c, ix + 8, x + w + 4, iy + ih * 0.5, 4, 9, 10, kLime, kGreen);
}

void DrawExitFace(Canvas& c, bool open) {
    const int push = DrawButtonEdge(c, open);
    DrawDoor(c, 9 + push, 10 + push, open);
    BigText(c, 48 + push, 30 + push, "EXIT", kBlack);
}

void DrawNextFace(Canvas& c, bool pressed) {
    const int push = DrawButtonEdge(c, pressed);
    const int textX = (kButtonWidth - BigTextWidth("NEXT")) / 2;
    BigText(c, textX + push, 11 + push, "NEXT", kBlack);
    // Pressed, the arrow moves on and lights up.
    const double tail = 28 + push + (pressed ? 6 : 0);
    DrawBlockArrow(c, tail, tail + 60, 56.5 + push, 5, 12, 16, pressed ? kYellow : kBlue, pressed ? kOlive : kNavy);
}

// ---------------------------------------------------------------- the table

struct IntroPicture {
    int id;
    int width;
    int height;
    void (*draw)(Canvas&);
};

constexpr IntroPicture kIntroPictures[] = {
    // The flying figures, in the order of their legs.
    {16, kFigure, kFigure, DrawCube},
    {12, kFigure, kFigure, [](Canvas& c) { DrawBall(c, kYellow, kOlive); }},
    {11, kFigure, kFigure, [](Canvas& c) { DrawBall(c, kFuchsia, kPurple); }},
    {14, kFigure, kFigure, [](Canvas& c) { DrawPyramid(c, {kAqua, kTeal}); }},
    {17, kFigure, kFigure, [](Canvas& c) { DrawPyramid(c, {kBlue, kNavy}); }},
    {15, kFigure, kFigure, DrawBlock},
    // The button faces: at rest, and pressed.
    {2501, kButtonWidth, kButtonHeight, [](Canvas& c) { DrawRun(c, false); }},
    {4501, kButtonWidth, kButtonHeight, [](Canvas& c) { DrawRun(c, true); }},
    {2502, kButtonWidth, kButtonHeight, [](Canvas& c) { DrawExitFace(c, false); }},
    {4502, kButtonWidth, kButtonHeight, [](Canvas& c) { DrawExitFace(c, true); }},
    {2503, kButtonWidth, kButtonHeight, [](Canvas& c) { DrawNextFace(c, false); }},
    {4503, kButtonWidth, kButtonHeight, [](Canvas& c) { DrawNextFace(c, true); }},
};

}  // namespace

bool MakeIntroPictures(const QDir& root, std::vector<std::pair<int, QImage>>& drawn) {
    bool ok = true;
    for (const IntroPicture& p : kIntroPictures) {
        Canvas canvas(p.width, p.height, kFace);
        p.draw(canvas);
        const QString path = root.filePath(QString("bitmaps/%1.bmp").arg(p.id));
        if (!canvas.Image().save(path, "BMP")) {
            std::fprintf(stderr, "make_pictures: cannot write %s\n", qPrintable(path));
            ok = false;
        }
        drawn.emplace_back(p.id, canvas.Image());
    }
    return ok;
}

}  // namespace pictures

#pragma once
// Device contexts: drawing on a window's retained surface or on a bitmap, with block copies
// that combine pixels by copy, AND or OR, and lines, rectangles and text at exact pixels.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QImage>

#include "platform/gdi.h"
#include "platform/geometry.h"

namespace wl {

// What a window's contexts draw on: a window's retained pixels, made when first asked for, and
// told what was drawn. A window is one; while it goes, its contexts are withdrawn from it and
// draw on nothing.
class SurfaceOwner {
public:
    virtual QImage& Surface() = 0;
    // The context is done with the surface; `r` is the area it drew.
    virtual void SurfaceChanged(const Rect& r) = 0;
    // Shows that part of the surface on the screen before returning.
    virtual void ShowSurfaceNow(const Rect& r) = 0;

protected:
    SurfaceOwner() = default;
    ~SurfaceOwner();
    SurfaceOwner(const SurfaceOwner&) = delete;
    SurfaceOwner& operator=(const SurfaceOwner&) = delete;
    // Lets go of every context drawing on this owner; the owner's destructor does it too.
    void WithdrawContexts();
};

enum class Rop { SrcCopy, SrcAnd, SrcPaint };
enum class BkMode { Transparent = 1, Opaque = 2 };

class DC {
public:
    virtual ~DC();
    DC(const DC&) = delete;
    DC& operator=(const DC&) = delete;

    bool IsValid() const;

    // Selected objects. Select returns what was selected before, so it can be put back.
    const Font* SelectFont(const Font* font);
    Pen SelectPen(const Pen& pen);
    Brush SelectBrush(const Brush& brush);
    Color SetTextColor(Color c);
    Color SetBkColor(Color c);
    BkMode SetBkMode(BkMode m);

    // Text with its top-left corner at (x, y); UTF-8.
    void TextOut(int x, int y, std::string_view text);
    Size GetTextExtent(std::string_view text) const;

    // Lines with the selected pen; the end point is not drawn.
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    // Outline with the selected pen, inside filled with the selected brush; right and bottom
    // are exclusive.
    void Rectangle(int left, int top, int right, int bottom);
    void FillRect(const Rect& r, const Brush& brush);
    // A pattern copy of the selected brush.
    void PatBlt(int x, int y, int w, int h);
    void BitBlt(int x, int y, int w, int h, const DC& src, int sx, int sy, Rop rop = Rop::SrcCopy);
    void SetPixel(int x, int y, Color c);
    Color GetPixel(int x, int y) const;
    // The classic dotted focus rectangle along the inside of r (right and bottom exclusive):
    // every other pixel of its edge inverted, so drawing it twice takes it away.
    void DrawFocusRect(const Rect& r);

    QImage* Target() const { return IsValid() ? target_ : nullptr; }

    // Puts on the screen what the context has drawn on its window so far, in one push.
    void ShowChanges();

protected:
    DC() = default;
    void SetTarget(QImage* target, SurfaceOwner* window);
    // Draws on the window's surface, which the window makes only when the context first draws
    // or reads: a paint that draws nothing leaves the window without one.
    void SetWindowTarget(SurfaceOwner& window);
    // Changes are shown at once instead of at the next paint.
    bool showAtOnce_ = false;

private:
    friend class SurfaceOwner;
    // Valid and in the 32-bit form drawing needs: a picture kept as indices is turned into it
    // the first time something draws on it.
    bool Drawable();
    void Changed(const Rect& r);
    void Plot(int x, int y, Color c);
    void Stamp(int x, int y, const Pen& pen);

    mutable QImage* target_ = nullptr;
    bool onSurface_ = false;  // target_ is the window's surface, made when first needed
    SurfaceOwner* window_ = nullptr;
    Rect changed_{};  // on the window, since the context was made
    const Font* font_ = nullptr;
    // The font text is measured and drawn with: the selected one, else the interface font.
    const QFont& CurrentFont() const;

    mutable std::optional<Font> defaultFont_;
    Pen pen_{};
    Brush brush_{};
    Color textColor_ = Rgb(0, 0, 0);
    Color bkColor_ = Rgb(255, 255, 255);
    BkMode bkMode_ = BkMode::Opaque;
    Point current_{};
};

// A text as drawn: the rectangle its letters' ink covers on the picture drawn on (right and
// bottom exclusive), and that picture's size. While a list is given, every text drawn is added
// to it, so that tests can see each text end inside the room it was put in; nullptr stops.
struct DrawnText {
    std::string text;
    Rect ink;
    Size picture;
};
void WatchDrawnTexts(std::vector<DrawnText>* into);

// Shows what every window context still held has drawn: the end of each message calls it, so
// drawing reaches the screen by the end of the message that drew it, whether or not its context
// is released then.
void ShowHeldDrawing();

// The client area of a window.
class ClientDC : public DC {
public:
    explicit ClientDC(SurfaceOwner& w);
};

// The client area of a window, for an animation drawn step by step inside one handler: each
// change reaches the screen before the drawing call returns, and only the changed rectangle.
class DirectClientDC : public DC {
public:
    explicit DirectClientDC(SurfaceOwner& w);
};

// The whole window; in this layer the frame decorations belong to the window manager, so it
// draws on the client area too.
class WindowDC : public DC {
public:
    explicit WindowDC(SurfaceOwner& w);
};

// Handed to a window's Paint.
class PaintDC : public DC {
public:
    explicit PaintDC(SurfaceOwner& w);
};

// Draws into the bitmap selected into it.
class MemoryDC : public DC {
public:
    MemoryDC() = default;
    explicit MemoryDC(Bitmap& bitmap) { SelectBitmap(bitmap); }
    void SelectBitmap(Bitmap& bitmap) { SetTarget(&bitmap.Image(), nullptr); }
    void RestoreBitmap() { SetTarget(nullptr, nullptr); }
};

// Draws `text` once in each of `fonts`, out of sight, so that their faces, the font engines
// behind them and the glyphs are ready before a window first draws with them.
void PrepareText(const std::vector<FontRequest>& fonts, std::string_view text);

}  // namespace wl

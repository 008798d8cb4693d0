#include "platform/dc.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include <QFontMetrics>
#include <QPainter>


namespace wl {
namespace {

// Where drawn texts are listed while a test watches (GUI thread only).
std::vector<DrawnText>* drawnTexts = nullptr;

inline QRgb ToQRgb(Color c) { return qRgb(c.R(), c.G(), c.B()); }
inline Color FromQRgb(QRgb v) { return Rgb(qRed(v), qGreen(v), qBlue(v)); }

// The contexts that draw on a window, while they live (GUI thread only).
std::vector<DC*>& WindowContexts() {
    static std::vector<DC*> contexts;
    return contexts;
}

}  // namespace

// What a context drew on a window reaches the screen when the context is released, or at the
// end of the message if it is held longer: one push for all of it.
DC::~DC() {
    ShowChanges();
    if (window_) std::erase(WindowContexts(), this);
}

void DC::ShowChanges() {
    if (changed_.IsEmpty()) return;
    const Rect r = std::exchange(changed_, Rect{});
    // The window may have gone while a context for it was held: then window_ is null.
    if (window_) window_->SurfaceChanged(r);
}

void ShowHeldDrawing() {
    for (DC* dc : std::vector<DC*>(WindowContexts())) dc->ShowChanges();
}

SurfaceOwner::~SurfaceOwner() { WithdrawContexts(); }

void SurfaceOwner::WithdrawContexts() {
    std::vector<DC*>& contexts = WindowContexts();
    for (DC* dc : contexts)
        if (dc->window_ == this) {
            dc->window_ = nullptr;
            dc->changed_ = {};
            if (dc->onSurface_) dc->target_ = nullptr;
        }
    std::erase_if(contexts, [](const DC* dc) { return dc->window_ == nullptr; });
}

void DC::SetTarget(QImage* target, SurfaceOwner* window) {
    // A picture kept as 8-bit indices stays so while it is only copied from (see Drawable).
    const bool indexed = target && target->format() == QImage::Format_Indexed8 && target->colorCount() > 0;
    if (target && target->format() != QImage::Format_RGB32 && !indexed && !target->isNull())
        *target = target->convertToFormat(QImage::Format_RGB32);
    if (window_ && !window) std::erase(WindowContexts(), this);
    if (window && !window_) WindowContexts().push_back(this);
    target_ = target;
    onSurface_ = false;
    window_ = window;
}

void DC::SetWindowTarget(SurfaceOwner& window) {
    SetTarget(nullptr, &window);
    onSurface_ = true;
}

bool DC::IsValid() const {
    if (onSurface_ && (!target_ || target_->isNull()))
        if (window_) target_ = &window_->Surface();
    return target_ && !target_->isNull();
}

bool DC::Drawable() {
    if (!IsValid()) return false;
    if (target_->format() != QImage::Format_RGB32) *target_ = target_->convertToFormat(QImage::Format_RGB32);
    return true;
}

ClientDC::ClientDC(SurfaceOwner& w) { SetWindowTarget(w); }
DirectClientDC::DirectClientDC(SurfaceOwner& w) {
    SetWindowTarget(w);
    showAtOnce_ = true;
}
WindowDC::WindowDC(SurfaceOwner& w) { SetWindowTarget(w); }
PaintDC::PaintDC(SurfaceOwner& w) { SetWindowTarget(w); }

void DC::Changed(const Rect& r) {
    if (!window_ || r.IsEmpty()) return;
    // Drawing made step by step inside one handler shows each step before the next.
    if (showAtOnce_) {
        window_->ShowSurfaceNow(r);
        return;
    }
    changed_ = changed_.IsEmpty() ? r
                                  : Rect{std::min(changed_.left, r.left), std::min(changed_.top, r.top),
                                         std::max(changed_.right, r.right), std::max(changed_.bottom, r.bottom)};
}

const Font* DC::SelectFont(const Font* font) {
    const Font* old = font_;
    font_ = font;
    return old;
}
Pen DC::SelectPen(const Pen& pen) { return std::exchange(pen_, pen); }
Brush DC::SelectBrush(const Brush& brush) { return std::exchange(brush_, brush); }
Color DC::SetTextColor(Color c) { return std::exchange(textColor_, c); }
Color DC::SetBkColor(Color c) { return std::exchange(bkColor_, c); }
BkMode DC::SetBkMode(BkMode m) { return std::exchange(bkMode_, m); }

void DC::Plot(int x, int y, Color c) {
    if (!Drawable() || x < 0 || y < 0 || x >= target_->width() || y >= target_->height()) return;
    reinterpret_cast<QRgb*>(target_->scanLine(y))[x] = ToQRgb(c);
}

void DC::SetPixel(int x, int y, Color c) {
    Plot(x, y, c);
    Changed(Rect::FromXYWH(x, y, 1, 1));
}

void DC::DrawFocusRect(const Rect& r) {
    if (r.IsEmpty() || !Drawable()) return;
    auto invert = [this](int x, int y) {
        if (x < 0 || y < 0 || x >= target_->width() || y >= target_->height()) return;
        QRgb& p = reinterpret_cast<QRgb*>(target_->scanLine(y))[x];
        p = 0xff000000u | (~p & 0x00ffffffu);
    };
    // The dots keep their places on a checkerboard, as a pattern brush's do.
    for (int x = r.left; x < r.right; ++x)
        for (int y : {r.top, r.bottom - 1})
            if ((x + y) % 2 == 0 && (y == r.top || r.bottom - 1 > r.top)) invert(x, y);
    for (int y = r.top + 1; y < r.bottom - 1; ++y)
        for (int x : {r.left, r.right - 1})
            if ((x + y) % 2 == 0 && (x == r.left || r.right - 1 > r.left)) invert(x, y);
    Changed(r);
}

Color DC::GetPixel(int x, int y) const {
    if (!IsValid() || x < 0 || y < 0 || x >= target_->width() || y >= target_->height()) return Rgb(0, 0, 0);
    return FromQRgb(target_->pixel(x, y));
}

void DC::FillRect(const Rect& r, const Brush& brush) {
    if (!Drawable() || brush.hollow) return;
    const Rect c = r.Intersect({0, 0, target_->width(), target_->height()});
    if (c.IsEmpty()) return;
    const QRgb v = ToQRgb(brush.color);
    for (int y = c.top; y < c.bottom; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(target_->scanLine(y));
        std::fill(line + c.left, line + c.right, v);
    }
    Changed(c);
}

void DC::PatBlt(int x, int y, int w, int h) { FillRect(Rect::FromXYWH(x, y, w, h), brush_); }

void DC::BitBlt(int x, int y, int w, int h, const DC& src, int sx, int sy, Rop rop) {
    if (!src.IsValid() || !Drawable()) return;
    const QImage& s = *src.target_;
    // Clip against both images, moving the source origin along with the destination.
    if (x < 0) { sx -= x; w += x; x = 0; }
    if (y < 0) { sy -= y; h += y; y = 0; }
    if (sx < 0) { x -= sx; w += sx; sx = 0; }
    if (sy < 0) { y -= sy; h += sy; sy = 0; }
    w = std::min({w, target_->width() - x, s.width() - sx});
    h = std::min({h, target_->height() - y, s.height() - sy});
    if (w <= 0 || h <= 0) return;
    // A copy within one image reads a copy of its source, in case the two areas overlap.
    const bool sameImage = &s == target_;
    std::optional<QImage> copy;
    if (sameImage) copy = s.copy(sx, sy, w, h);
    const QImage& source = sameImage ? *copy : s;
    const int fromX = sameImage ? 0 : sx, fromY = sameImage ? 0 : sy;
    // A source kept as indices gives each pixel its table's colour, as its 32-bit form would.
    const bool indexed = s.format() == QImage::Format_Indexed8;
    std::vector<QRgb> colours, line;
    if (indexed) {
        for (const QRgb c : s.colorTable()) colours.push_back(c | 0xff000000u);
        colours.resize(256, 0xff000000u);
        line.resize(w);
    }
    // The rows are reached from the first, so that the target is readied for writing once.
    const uchar* fromBits = source.constBits();
    const qsizetype fromStride = source.bytesPerLine();
    uchar* toBits = target_->bits();
    const qsizetype toStride = target_->bytesPerLine();
    for (int row = 0; row < h; ++row) {
        const uchar* fromLine = fromBits + (fromY + row) * fromStride;
        const QRgb* from = nullptr;
        if (indexed) {
            const uchar* index = fromLine + fromX;
            for (int i = 0; i < w; ++i) line[i] = colours[index[i]];
            from = line.data();
        } else {
            from = reinterpret_cast<const QRgb*>(fromLine) + fromX;
        }
        QRgb* to = reinterpret_cast<QRgb*>(toBits + (y + row) * toStride) + x;
        switch (rop) {
            case Rop::SrcCopy:
                std::copy(from, from + w, to);
                break;
            case Rop::SrcAnd:
                for (int i = 0; i < w; ++i) to[i] = (to[i] & from[i]) | 0xff000000u;
                break;
            case Rop::SrcPaint:
                for (int i = 0; i < w; ++i) to[i] = (to[i] | from[i]) | 0xff000000u;
                break;
        }
    }
    Changed(Rect::FromXYWH(x, y, w, h));
}

void DC::MoveTo(int x, int y) { current_ = {x, y}; }

// A pen of width n covers n pixels across the line, centred on it, the odd pixel above or left.
void DC::Stamp(int x, int y, const Pen& pen) {
    const int lo = -(pen.width / 2);
    for (int dy = 0; dy < std::max(1, pen.width); ++dy)
        for (int dx = 0; dx < std::max(1, pen.width); ++dx) Plot(x + lo + dx, y + lo + dy, pen.color);
}

void DC::LineTo(int x2, int y2) {
    const Point from = current_;
    current_ = {x2, y2};
    if (!IsValid() || pen_.style == PenStyle::Null) return;
    int x = from.x, y = from.y;
    const int dx = std::abs(x2 - x), dy = -std::abs(y2 - y);
    const int stepX = x < x2 ? 1 : -1, stepY = y < y2 ? 1 : -1;
    int err = dx + dy;
    int n = 0;
    while (x != x2 || y != y2) {
        if (pen_.style != PenStyle::Dot || n % 2 == 0) Stamp(x, y, pen_);
        ++n;
        const int e2 = 2 * err;
        if (e2 >= dy) { err += dy; x += stepX; }
        if (e2 <= dx) { err += dx; y += stepY; }
    }
    const int pad = pen_.width;
    Changed({std::min(from.x, x2) - pad, std::min(from.y, y2) - pad, std::max(from.x, x2) + pad + 1,
             std::max(from.y, y2) + pad + 1});
}

void DC::Rectangle(int left, int top, int right, int bottom) {
    if (right - left < 1 || bottom - top < 1) return;
    FillRect({left, top, right, bottom}, brush_);
    if (pen_.style == PenStyle::Null) return;
    const Pen saved = pen_;
    pen_.width = 1;
    const Point keep = current_;
    MoveTo(left, top);
    LineTo(right - 1, top);
    LineTo(right - 1, bottom - 1);
    LineTo(left, bottom - 1);
    LineTo(left, top);
    current_ = keep;
    pen_ = saved;
}

const QFont& DC::CurrentFont() const {
    if (font_) return font_->Qt();
    if (!defaultFont_) defaultFont_ = Font::GuiFont();
    return defaultFont_->Qt();
}

Size DC::GetTextExtent(std::string_view text) const {
    QFontMetrics fm(CurrentFont());
    const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    return {fm.horizontalAdvance(s), fm.height()};
}

void DC::TextOut(int x, int y, std::string_view text) {
    if (!Drawable() || text.empty()) return;
    const QFont& f = CurrentFont();
    const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    QFontMetrics fm(f);
    const Rect box = Rect::FromXYWH(x, y, fm.horizontalAdvance(s), fm.height());
    {
        QPainter p(target_);
        if (bkMode_ == BkMode::Opaque)
            p.fillRect(box.left, box.top, box.Width(), box.Height(), QColor(ToQRgb(bkColor_)));
        p.setFont(f);
        p.setPen(QColor(ToQRgb(textColor_)));
        p.drawText(x, y + fm.ascent(), s);
    }
    Changed(box);
    if (drawnTexts) {
        const QRect ink = fm.tightBoundingRect(s).translated(x, y + fm.ascent());
        drawnTexts->push_back({std::string(text), Rect::FromXYWH(ink.x(), ink.y(), ink.width(), ink.height()),
                               Size{target_->width(), target_->height()}});
    }
}

void WatchDrawnTexts(std::vector<DrawnText>* into) { drawnTexts = into; }

void PrepareText(const std::vector<FontRequest>& fonts, std::string_view text) {
    Bitmap scratch(8, 8);
    MemoryDC dc(scratch);
    dc.SetBkMode(BkMode::Transparent);
    // A face added to the toolkit's font database empties its cache of font engines: every
    // font is made once to add its face, then again, with no face left to add, to keep the
    // engines it makes on the way (a cell height tries several sizes).
    for (const FontRequest& request : fonts) (void)Font(request);
    std::vector<Font> made;
    made.reserve(fonts.size());
    for (const FontRequest& request : fonts) made.emplace_back(request);
    // Drawn on a scratch picture nobody sees: no text for a watcher.
    std::vector<DrawnText>* const watching = std::exchange(drawnTexts, nullptr);
    for (const Font& font : made) {
        dc.SelectFont(&font);
        dc.TextOut(0, 0, text);
        dc.SelectFont(nullptr);
    }
    drawnTexts = watching;
}

}  // namespace wl

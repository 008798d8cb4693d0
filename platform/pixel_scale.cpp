/*
 * Keeps pixel pictures sharp by enlarging them only by whole factors. WholePixelIcon wraps a
 * picture in an icon engine that works out a factor from each size asked for and repeats pixels
 * instead of blending them. UseWholeScaleFactors does the same for the display scale, through Qt's
 * rounding policy and by rewriting Qt's scale variables in the environment.
 */
#include "platform/pixel_scale.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>

#include <QApplication>
#include <QGuiApplication>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

namespace wl {
namespace {

class WholePixelEngine final : public QIconEngine {
public:
    explicit WholePixelEngine(QImage picture) : picture_(std::move(picture)) {}

    QIconEngine* clone() const override { return new WholePixelEngine(picture_); }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        return picture_.size() * Factor(size);
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {picture_.size()}; }
    bool isNull() override { return picture_.isNull(); }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        const int n = Factor(size);
        // FastTransformation takes the nearest source pixel, so at a whole factor each one becomes
        // an even n by n block; smooth scaling would blur the edges.
        QPixmap p = QPixmap::fromImage(
            n == 1 ? picture_ : picture_.scaled(picture_.size() * n, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        if (mode != QIcon::Normal && qApp) {
            // Disabled and selected looks come from the style, as for any other icon.
            QStyleOption option;
            option.palette = QApplication::palette();
            p = QApplication::style()->generatedIconPixmap(mode, p, &option);
        }
        return p;
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal) override {
        return pixmap(size, mode, state);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap p = pixmap(rect.size() * ratio, mode, state);
        // The ratio equals the enlargement, so the size shown is the picture's own in logical
        // units. A 16-pixel picture in a 16-unit rectangle on a display of ratio 2 is asked for at
        // 32, enlarged twice, and drawn 16 units wide, one pixmap pixel to each device pixel.
        p.setDevicePixelRatio(static_cast<qreal>(p.width()) / std::max(1, picture_.width()));
        const QSize shown = p.deviceIndependentSize().toSize();
        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter->drawPixmap(QRect(rect.center() - QPoint(shown.width() / 2, shown.height() / 2), shown), p);
        painter->restore();
    }

private:
    // The whole factor nearest to the one the size asks for; never a reduction.
    int Factor(const QSize& size) const {
        // A null picture has no width or height to divide by.
        if (picture_.isNull()) return 1;
        const double across = static_cast<double>(size.width()) / picture_.width();
        const double down = static_cast<double>(size.height()) / picture_.height();
        // The tighter direction decides. A 16 by 16 picture asked for at 40 by 24 gives 2.5 and
        // 1.5; 1.5 rounds to 2, so the result, 32 by 32, can exceed the size asked for.
        return std::max(1, static_cast<int>(std::lround(std::min(across, down))));
    }

    QImage picture_;
};

// A factor rounded to the nearest whole one, at least 1; text that is no factor stays as it is,
// for Qt to ignore as before.
std::string RoundedFactor(const std::string& text) {
    char* end = nullptr;
    const double factor = std::strtod(text.c_str(), &end);
    // Text with anything after the number, such as "1.5x", is refused too. "1.5" becomes "2" and
    // "0.3" becomes "1".
    if (end == text.c_str() || *end || !std::isfinite(factor) || factor <= 0) return text;
    return std::to_string(std::max(1L, std::lround(factor)));
}

}  // namespace

void UseWholeScaleFactors() {
    // Qt needs the policy set before the application object is made, so this function must be
    // called ahead of that.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
    // Factors the user gives Qt directly are taken as given, so those are rounded here.
    for (const char* name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS"})
        if (const char* asked = std::getenv(name); asked && *asked) setenv(name, WholeScreenFactors(asked).c_str(), 1);
}

std::string WholeScreenFactors(const std::string& asked) {
    std::string rounded;
    std::stringstream items(asked);
    for (std::string item; std::getline(items, item, ';');) {
        // An item may be a bare factor or name=factor; the part up to the last '=' is copied
        // unchanged. "DP-1=1.5;2.4" becomes "DP-1=2;2".
        const size_t value = item.rfind('=') == std::string::npos ? 0 : item.rfind('=') + 1;
        if (!rounded.empty()) rounded += ';';
        rounded += item.substr(0, value) + RoundedFactor(item.substr(value));
    }
    return rounded;
}

// The icon takes ownership of the engine.
QIcon WholePixelIcon(const QImage& picture) { return QIcon(new WholePixelEngine(picture)); }

}  // namespace wl

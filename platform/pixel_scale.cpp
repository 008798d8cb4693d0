#include "platform/pixel_scale.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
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
        if (picture_.isNull()) return 1;
        const double across = static_cast<double>(size.width()) / picture_.width();
        const double down = static_cast<double>(size.height()) / picture_.height();
        return std::max(1, static_cast<int>(std::lround(std::min(across, down))));
    }

    QImage picture_;
};

}  // namespace

void UseWholeScaleFactors() {
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
    const char* asked = std::getenv("QT_SCALE_FACTOR");
    if (!asked || !*asked) return;
    char* end = nullptr;
    const double factor = std::strtod(asked, &end);
    if (end == asked || !std::isfinite(factor) || factor <= 0) return;  // Qt ignores it too
    const double whole = std::max(1.0, std::round(factor));
    if (whole != factor) setenv("QT_SCALE_FACTOR", std::to_string(static_cast<int>(whole)).c_str(), 1);
}

QIcon WholePixelIcon(const QImage& picture) { return QIcon(new WholePixelEngine(picture)); }

}  // namespace wl

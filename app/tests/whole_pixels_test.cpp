// The suite on an X screen that scales every window by a whole factor (QT_SCALE_FACTOR=2 or 3,
// or a factor of 1.5 or 1.6 that is rounded to two): what the X server holds shows each pixel of
// a window's drawing and of every bar button's picture as an exact block of n x n, in the
// picture's own colours.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QRegion>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include "app/tests/running_desktop.h"
#include "app/velmora_app.h"
#include "desktop/desktop_commands.h"
#include "platform/control_bar.h"
#include "platform/gdi.h"
#include "platform/surface_widget.h"
#include "platform/toplevel.h"
#include "shared/program_values.h"
#include "tests/fake_services.h"

namespace {

// The scale the screen is expected to have: 2 unless WHOLE_PIXELS_SCALE says otherwise.
const int kScale = [] {
    const char* asked = std::getenv("WHOLE_PIXELS_SCALE");
    return asked ? std::atoi(asked) : 2;
}();

// What the screen shows of a top-level window, in screen pixels: once the X server has mapped
// it, and brought up to date (the greeting box's flight draws on every tick of its timer).
QImage OnScreen(QWidget* top) {
    QElapsedTimer waited;
    waited.start();
    while (!(top->windowHandle() && top->windowHandle()->isExposed()) && waited.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    top->repaint();
    return top->screen()->grabWindow(top->winId(), 0, 0, top->width(), top->height()).toImage().convertToFormat(
        QImage::Format_RGB32);
}

// What other top-level windows stacked above `top` on the display cover of it, in its own
// coordinates: the clock, raised by its timer, may come over a window opened after it.
QRegion CoveredByOthers(const QWidget* top) {
    const std::vector<std::uint32_t> order = wl::TopLevelsBottomToTop();
    const auto self = std::find(order.begin(), order.end(), top->internalWinId());
    QRegion covered;
    for (auto above = self == order.end() ? self : self + 1; above != order.end(); ++above)
        for (const QWidget* w : QApplication::topLevelWidgets())
            if (w != top && w->isVisible() && w->internalWinId() == *above)
                covered += QRect(w->geometry().topLeft() - top->geometry().topLeft(), w->size());
    return covered;
}

// Where `source` shows as kScale x kScale blocks in `screen` with its top-left within `slack`
// screen pixels of `near`; none when it shows nowhere there.
std::optional<QPoint> FindBlocks(const QImage& screen, const QImage& source, QPoint near, int slack) {
    for (int dy = -slack; dy <= slack; ++dy)
        for (int dx = -slack; dx <= slack; ++dx) {
            const QPoint at = near + QPoint(dx, dy);
            bool all = screen.rect().contains(QRect(at, source.size() * kScale));
            for (int y = 0; all && y < source.height(); ++y)
                for (int x = 0; all && x < source.width(); ++x)
                    for (int j = 0; all && j < kScale; ++j)
                        for (int i = 0; all && i < kScale; ++i)
                            all = screen.pixel(at.x() + x * kScale + i, at.y() + y * kScale + j) == source.pixel(x, y);
            if (all) return at;
        }
    return std::nullopt;
}

// Every button of the bar shows its picture whole and in its own colours. A disabled button
// (the desktop's exclusive ones wait for the idle-time enabling) is greyed by the style.
void ExpectBarInWholePixels(const wl::ControlBar& bar, QWidget* top, const QImage& screen, const QRegion& covered) {
    for (int id : bar.ButtonIds()) {
        SCOPED_TRACE("button " + std::to_string(id));
        QAbstractButton* b = bar.Button(id);
        if (!b->isEnabled()) continue;
        const QImage picture = wl::Bitmap::FromResource(id).Image().convertToFormat(QImage::Format_RGB32);
        const QRect on = QRect(b->mapTo(top, QPoint(0, 0)), b->size());
        if (covered.intersects(on)) continue;
        const QPoint centred = on.topLeft() * kScale + QPoint(on.width() * kScale - picture.width() * kScale,
                                                              on.height() * kScale - picture.height() * kScale) / 2;
        EXPECT_TRUE(FindBlocks(screen, picture, centred, 2 * kScale)) << "the picture is not shown in whole blocks";
        std::set<QRgb> colours, foreign;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) colours.insert(picture.pixel(x, y));
        const QRect area(centred, picture.size() * kScale);
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (!colours.count(screen.pixel(x, y))) foreign.insert(screen.pixel(x, y));
        EXPECT_EQ(foreign.size(), 0u) << "colours on screen that the picture does not have";
    }
}

// The window's drawing, as the window keeps it, is what the screen shows in whole blocks
// wherever no child or other window covers it.
void ExpectSurfaceInWholePixels(const wl::Window& window, QWidget* top, const QImage& screen, const QRegion& covered) {
    const QWidget* w = window.Widget();
    QRegion shown = QRegion(w->rect()) - covered.translated(-w->mapTo(top, QPoint(0, 0)));
    for (const QWidget* child : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisible() && !child->isWindow()) shown -= child->geometry();
    const QPoint at = w->mapTo(top, QPoint(0, 0)) * kScale;
    const QImage& surface = window.Surface();
    int wrong = 0;
    for (const QRect& part : shown)
        for (int y = part.top(); y <= part.bottom(); ++y)
            for (int x = part.left(); x <= part.right(); ++x)
                for (int j = 0; j < kScale; ++j)
                    for (int i = 0; i < kScale; ++i)
                        if (screen.pixel(at.x() + x * kScale + i, at.y() + y * kScale + j) != surface.pixel(x, y)) ++wrong;
    EXPECT_EQ(wrong, 0) << "screen pixels that are not their window pixel's";
}

// Every window of the layer in the top-level window: bars by their pictures, the windows that
// draw themselves by their drawing.
void ExpectInWholePixels(const std::string& title) {
    SCOPED_TRACE(title);
    QWidget* top = TopLevelTitled(title);
    ASSERT_NE(top, nullptr);
    ASSERT_EQ(top->devicePixelRatio(), kScale);
    const QImage screen = OnScreen(top);
    const QRegion covered = CoveredByOthers(top);
    ASSERT_EQ(screen.size(), top->size() * kScale);
    QList<QWidget*> widgets = top->findChildren<QWidget*>();
    widgets.prepend(top);
    int windows = 0;
    for (QWidget* w : widgets) {
        const wl::Window* window = wl::Window::FromWidget(w);
        if (!window || window->Widget() != w || !w->isVisible()) continue;
        ++windows;
        SCOPED_TRACE(window->GetClassName());
        if (auto* bar = dynamic_cast<const wl::ControlBar*>(window)) ExpectBarInWholePixels(*bar, top, screen, covered);
        else if (dynamic_cast<const wl::SurfaceWidget*>(w)) ExpectSurfaceInWholePixels(*window, top, screen, covered);
        // (The edit control is Qt's own and draws its text at the screen's scale.)
    }
    EXPECT_GE(windows, 2);
}

class WholePixels : public RunningDesktop {
protected:
};

TEST_F(WholePixels, TheDesktopItsBarAndItsPanel) { ExpectInWholePixels(kDesktopCaption); }

// Each companion, and the greeting box with its picture buttons.
TEST_F(WholePixels, EveryWindowTheDesktopOpens) {
    const std::pair<int, const char*> windows[] = {
        {CM_CALENDAR, kCalendarCaption}, {CM_CLOCK, kClockCaption}, {CM_WORLD, kWorldCaption},
        {CM_NOTES, kNotesCaption},       {CM_PUZZLE, kPuzzleCaption}, {CM_ABOUT, "VELMORA SOFTWARE"},
    };
    for (const auto& [command, title] : windows) {
        Command(command);
        ExpectInWholePixels(title);
    }
}

}  // namespace

// The suite on an X screen that scales every window by two (QT_SCALE_FACTOR=2, or a factor of
// 1.5 or 1.6 that is rounded to two): what the X server holds shows each pixel of a
// window's drawing and of every bar button's picture as an exact 2 x 2 block, in the picture's
// own colours.

#include <memory>
#include <set>
#include <string>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

#include "app/velmora_app.h"
#include "desktop/desktop_commands.h"
#include "platform/control_bar.h"
#include "platform/frame.h"
#include "platform/gdi.h"
#include "shared/program_values.h"
#include "tests/fake_services.h"

namespace {

constexpr int kScale = 2;

wl::FrameWindow* FrameTitled(const std::string& title) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = dynamic_cast<wl::FrameWindow*>(wl::Window::FromWidget(w)); f && f->Title() == title) return f;
    return nullptr;
}

// What the screen shows of a frame, in screen pixels.
QImage OnScreen(wl::FrameWindow& frame) {
    QWidget* w = frame.Widget();
    return w->screen()->grabWindow(w->winId(), 0, 0, w->width(), w->height()).toImage().convertToFormat(QImage::Format_RGB32);
}

// Where `source` shows as kScale x kScale blocks in `screen` with its top-left within `slack`
// screen pixels of `near`; none when it shows nowhere there.
std::optional<QPoint> FindBlocks(const QImage& screen, const QImage& source, QPoint near, int slack) {
    for (int dy = -slack; dy <= slack; ++dy)
        for (int dx = -slack; dx <= slack; ++dx) {
            const QPoint at = near + QPoint(dx, dy);
            bool all = QRect(at, source.size() * kScale).intersects(screen.rect()) &&
                       screen.rect().contains(QRect(at, source.size() * kScale));
            for (int y = 0; all && y < source.height(); ++y)
                for (int x = 0; all && x < source.width(); ++x)
                    for (int j = 0; all && j < kScale; ++j)
                        for (int i = 0; all && i < kScale; ++i)
                            all = screen.pixel(at.x() + x * kScale + i, at.y() + y * kScale + j) == source.pixel(x, y);
            if (all) return at;
        }
    return std::nullopt;
}

// Every button of every bar of the frame shows its picture whole; the desktop's exclusive
// buttons wait for the idle-time enabling, and a disabled button is greyed by the style.
void ExpectBarsInWholePixels(wl::FrameWindow& frame, const QImage& screen) {
    for (const auto& [decoration, left] : frame.Decorations()) {
        auto* bar = dynamic_cast<wl::ControlBar*>(decoration);
        ASSERT_NE(bar, nullptr);
        for (int id : bar->ButtonIds()) {
            SCOPED_TRACE(frame.Title() + ", button " + std::to_string(id));
            QAbstractButton* b = bar->Button(id);
            if (!b->isEnabled()) continue;
            const QImage picture = wl::Bitmap::FromResource(id).Image().convertToFormat(QImage::Format_RGB32);
            const QRect on = QRect(b->mapTo(frame.Widget(), QPoint(0, 0)), b->size());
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
}

// The client's drawing, as the window keeps it, is what the screen shows in whole blocks.
void ExpectClientInWholePixels(wl::FrameWindow& frame, const QImage& screen) {
    wl::Window* client = frame.Client();
    ASSERT_NE(client, nullptr);
    const QImage& surface = client->Surface();
    const QPoint at = client->Widget()->mapTo(frame.Widget(), QPoint(0, 0)) * kScale;
    const int w = client->Widget()->width(), h = client->Widget()->height();
    int wrong = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int j = 0; j < kScale; ++j)
                for (int i = 0; i < kScale; ++i)
                    if (screen.pixel(at.x() + x * kScale + i, at.y() + y * kScale + j) != surface.pixel(x, y)) ++wrong;
    EXPECT_EQ(wrong, 0) << frame.Title() << ": screen pixels that are not their window pixel's";
}

class WholePixels : public ::testing::Test {
protected:
    void SetUp() override {
        app = std::make_unique<VelmoraApp>();
        ASSERT_TRUE(app->Start());
        SettleEvents();
    }
    void TearDown() override {
        app.reset();
        SettleEvents();
    }
    void Command(int id) {
        app->GetMainWindow()->RouteCommand(id);
        SettleEvents();
    }
    void ExpectFrameInWholePixels(const char* title) {
        wl::FrameWindow* frame = FrameTitled(title);
        ASSERT_NE(frame, nullptr) << title;
        ASSERT_EQ(frame->Widget()->devicePixelRatio(), kScale);
        const QImage screen = OnScreen(*frame);
        ASSERT_EQ(screen.size(), frame->Widget()->size() * kScale) << title;
        ExpectBarsInWholePixels(*frame, screen);
        ExpectClientInWholePixels(*frame, screen);
    }

    TempDirectory dir;
    FakeServices services;
    std::unique_ptr<VelmoraApp> app;
};

TEST_F(WholePixels, TheDesktopItsBarAndItsPanel) { ExpectFrameInWholePixels(kDesktopCaption); }

TEST_F(WholePixels, TheWorldViewsMapAndItsBar) {
    Command(CM_WORLD);
    ExpectFrameInWholePixels(kWorldCaption);
}

TEST_F(WholePixels, ThePuzzlesPiecesAndItsUprightBar) {
    Command(CM_PUZZLE);
    ExpectFrameInWholePixels(kPuzzleCaption);
}

}  // namespace

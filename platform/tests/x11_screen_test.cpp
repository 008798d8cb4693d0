// On a real X server: drawing outside a paint is what the server's window holds as soon as the
// drawing call's context is released, small changes and large alike, and still after the
// window has been given a new native window; it never covers a child window shown, moved or
// raised over the drawn part since the last drawing, and follows the window when it moves;
// small changes, put on the server by themselves, are what the window shows again when it is
// uncovered or moved, which the toolkit shows from its own copy of the pixels.

#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include <QPalette>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include "platform/dc.h"
#include "platform/frame.h"
#include "tests/fake_services.h"
#include "x11_test_helpers.h"

namespace {

using x11test::Connection;
using x11test::Settle;
using x11test::Sync;
using x11test::WaitFor;

// How many pixels of `r` (in the client's coordinates) the server's window does not show in `c`.
int WrongOnServer(const wl::Window& client, const wl::Rect& r, wl::Color c) {
    const QWidget* top = client.Widget()->window();
    const QPoint at = client.Widget()->mapTo(top, QPoint(r.left, r.top));
    auto* image = xcb_get_image_reply(
        Connection(),
        xcb_get_image(Connection(), XCB_IMAGE_FORMAT_Z_PIXMAP, static_cast<xcb_window_t>(top->windowHandle()->winId()),
                      static_cast<std::int16_t>(at.x()), static_cast<std::int16_t>(at.y()),
                      static_cast<std::uint16_t>(r.Width()), static_cast<std::uint16_t>(r.Height()), ~0u),
        nullptr);
    if (!image) return r.Width() * r.Height();
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(image));
    const int count = xcb_get_image_data_length(image) / 4;
    const auto want = static_cast<std::uint32_t>((c.R() << 16) | (c.G() << 8) | c.B());
    int wrong = r.Width() * r.Height() - count;
    for (int i = 0; i < count; ++i) wrong += (pixels[i] & 0xffffffu) != want;
    std::free(image);
    return wrong;
}

class X11Screen : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Connection()) GTEST_SKIP() << "needs an X display";
    }
    FakeServices services;
};

TEST_F(X11Screen, DrawingOutsideAPaintIsOnTheServerAtOnceAtEverySizeAndOnANewNativeWindow) {
    auto* client = new wl::Window(nullptr);
    wl::FrameWindow frame(nullptr, "Drawn on", client);
    frame.SetInitialPlacement(0, 0, 420, 320);
    frame.Create();
    Settle();
    // A plane's cell, a boat's, a clock's face, and a change too large to be sent by itself.
    const struct {
        wl::Rect rect;
        wl::Color colour;
    } changes[] = {
        {wl::Rect::FromXYWH(10, 10, 15, 15), wl::Rgb(200, 0, 0)},
        {wl::Rect::FromXYWH(40, 10, 22, 22), wl::Rgb(0, 200, 0)},
        {wl::Rect::FromXYWH(10, 40, 140, 80), wl::Rgb(0, 0, 200)},
        {wl::Rect::FromXYWH(10, 130, 300, 150), wl::Rgb(200, 200, 0)},
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first native window" : "native window made again");
        for (const auto& change : changes) {
            const wl::Color colour = round == 0 ? change.colour : wl::Rgb(change.colour.B(), change.colour.R(), 90);
            {
                wl::ClientDC dc(*client);
                dc.FillRect(change.rect, wl::Brush{colour});
            }
            Sync();
            EXPECT_EQ(WrongOnServer(*client, change.rect, colour), 0)
                << change.rect.Width() << " x " << change.rect.Height();
        }
        // The same window with another native window: what was learnt of the first must not
        // send the pixels to a window that has gone.
        QWindow* native = frame.Widget()->windowHandle();
        const WId first = native->winId();
        frame.Widget()->hide();
        native->destroy();
        frame.Widget()->show();
        Settle();
        ASSERT_TRUE(WaitFor([&] { return native->isExposed(); }));
        ASSERT_NE(native->winId(), first);
    }
}

// Draws the whole of `w` in one colour outside a paint, as a step of an animation does.
void FillOutsidePaint(wl::Window& w, wl::Color c) {
    wl::ClientDC dc(w);
    dc.FillRect(w.GetClientRect(), wl::Brush{c});
}

TEST_F(X11Screen, DrawingOutsideAPaintLeavesAloneWhatCoversTheWindowSinceItLastDrew) {
    auto* client = new wl::Window(nullptr);
    wl::FrameWindow frame(nullptr, "Covered", client);
    frame.SetInitialPlacement(0, 0, 420, 320);
    frame.Create();
    // A window inside the client, drawn on as the world view's map is, and a child of it and a
    // sibling that come over it.
    auto* drawn = new wl::Window(client);
    drawn->SetPlacement(20, 20, 200, 150);
    drawn->Create();
    QWidget cover(drawn->Widget());
    cover.setAutoFillBackground(true);
    QPalette palette = cover.palette();
    palette.setColor(QPalette::Window, QColor(0, 0, 120));
    cover.setPalette(palette);
    cover.setGeometry(10, 10, 40, 30);
    cover.hide();
    QWidget sibling(client->Widget());
    sibling.setAutoFillBackground(true);
    sibling.setPalette(palette);
    sibling.setGeometry(150, 100, 50, 40);  // over the drawn window's corner (130, 80)..(180, 120)
    sibling.hide();
    Settle();
    FillOutsidePaint(*drawn, wl::Rgb(200, 0, 0));
    Settle();

    const struct {
        const char* change;
        std::function<void()> make;
        std::vector<wl::Rect> covered;  // in the drawn window's coordinates
    } steps[] = {
        {"a child shown over it", [&] { cover.show(); }, {wl::Rect::FromXYWH(10, 10, 40, 30)}},
        {"the child moved", [&] { cover.move(100, 60); }, {wl::Rect::FromXYWH(100, 60, 40, 30)}},
        {"the child hidden", [&] { cover.hide(); }, {}},
        {"a sibling shown over a corner", [&] { sibling.show(); }, {wl::Rect::FromXYWH(130, 80, 50, 40)}},
        {"the window raised over the sibling", [&] { drawn->Widget()->raise(); }, {}},
        {"the sibling raised again", [&] { sibling.raise(); }, {wl::Rect::FromXYWH(130, 80, 50, 40)}},
        {"the window moved away from it", [&] { drawn->SetPlacement(200, 20, 200, 150); sibling.hide(); }, {}},
    };
    int round = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.change);
        step.make();
        Settle();
        // What covers the window is painted by the toolkit in its own time.
        ASSERT_TRUE(WaitFor([&] {
            return std::all_of(step.covered.begin(), step.covered.end(),
                               [&](const wl::Rect& r) { return WrongOnServer(*drawn, r, wl::Rgb(0, 0, 120)) == 0; });
        })) << "the cover not shown";
        const wl::Color colour = ++round % 2 ? wl::Rgb(0, 200, 0) : wl::Rgb(200, 0, 0);
        FillOutsidePaint(*drawn, colour);
        Sync();
        const wl::Rect whole = drawn->GetClientRect();
        int coveredPixels = 0;
        for (const wl::Rect& r : step.covered) {
            EXPECT_EQ(WrongOnServer(*drawn, r, wl::Rgb(0, 0, 120)), 0) << "covered part drawn over";
            coveredPixels += r.Width() * r.Height();
        }
        EXPECT_EQ(WrongOnServer(*drawn, whole, colour), coveredPixels) << "the rest not drawn";
    }
}

// Fills `r` of `w` outside a paint in plane-sized cells, each drawn by itself.
void FillInCells(wl::Window& w, const wl::Rect& r, wl::Color c) {
    for (int y = r.top; y < r.bottom; y += 15)
        for (int x = r.left; x < r.right; x += 15) {
            wl::ClientDC dc(w);
            dc.FillRect(wl::Rect(x, y, std::min(x + 15, r.right), std::min(y + 15, r.bottom)), wl::Brush{c});
        }
}

TEST_F(X11Screen, SmallDrawingsAreWhatTheWindowShowsOnceUncoveredOrMoved) {
    auto* client = new wl::Window(nullptr);
    wl::FrameWindow frame(nullptr, "Uncovered", client);
    frame.SetInitialPlacement(0, 0, 420, 320);
    frame.Create();
    auto* drawn = new wl::Window(client);
    drawn->SetPlacement(20, 20, 200, 150);
    drawn->Create();
    Settle();
    const wl::Rect cells = wl::Rect::FromXYWH(30, 30, 90, 60);
    const struct {
        const char* change;
        std::function<void()> make;
    } steps[] = {
        {"covered by another window and uncovered",
         [&] {
             QWidget cover(nullptr, Qt::Window | Qt::FramelessWindowHint);
             cover.setGeometry(frame.Widget()->geometry());
             cover.show();
             Settle();
             cover.hide();
         }},
        {"moved inside its frame", [&] { drawn->SetPlacement(60, 40, 200, 150); }},
        {"its frame hidden and shown again",
         [&] {
             frame.Widget()->hide();
             Settle();
             ASSERT_TRUE(WaitFor([&] { return !frame.Widget()->windowHandle()->isExposed(); }));
             frame.Widget()->show();
         }},
    };
    int round = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.change);
        FillOutsidePaint(*drawn, wl::Rgb(90, 90, 90));
        Settle();
        const wl::Color colour = ++round % 2 ? wl::Rgb(0, 200, 0) : wl::Rgb(200, 0, 200);
        FillInCells(*drawn, cells, colour);
        Sync();
        ASSERT_EQ(WrongOnServer(*drawn, cells, colour), 0) << "not drawn";
        step.make();
        Settle();
        // The toolkit shows the window again from its copy when it gets to it; a copy without
        // the drawing never shows it.
        const wl::Rect strip = wl::Rect::FromXYWH(0, 0, 200, 20);
        WaitFor([&] {
            return WrongOnServer(*drawn, cells, colour) == 0 && WrongOnServer(*drawn, strip, wl::Rgb(90, 90, 90)) == 0;
        });
        EXPECT_EQ(WrongOnServer(*drawn, cells, colour), 0) << "shown again without the drawing";
        EXPECT_EQ(WrongOnServer(*drawn, strip, wl::Rgb(90, 90, 90)), 0);
    }
}

}  // namespace

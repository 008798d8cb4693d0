// On a real X server without a window manager: a confined pointer cannot leave its rectangle,
// whether it is moved relatively (as a mouse moves it) or to an absolute place (as a warp or a
// synthetic absolute move does), in whichever order mouse capture and confinement come, and
// clicks still reach the window that captured the mouse. Motion is made with xdotool where
// the machine has it, and with the server's own warp.

#include <cstdlib>
#include <string>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include "platform/cursor_clip.h"
#include "platform/frame.h"
#include "platform/window.h"
#include "tests/fake_services.h"
#include "x11_test_helpers.h"

namespace {

using x11test::Connection;
using x11test::Root;
using x11test::Settle;
using x11test::Sync;

wl::Point Pointer() {
    Sync();
    auto* p = xcb_query_pointer_reply(Connection(), xcb_query_pointer(Connection(), Root()), nullptr);
    const wl::Point at{p ? p->root_x : -1, p ? p->root_y : -1};
    free(p);
    return at;
}

void Warp(int x, int y) {
    xcb_warp_pointer(Connection(), XCB_NONE, Root(), 0, 0, 0, 0, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
    Sync();
}

bool HaveXdotool() { return std::system("command -v xdotool >/dev/null 2>&1") == 0; }

void Xdotool(const std::string& args) {
    ASSERT_EQ(std::system(("xdotool " + args).c_str()), 0) << args;
    Sync();
}

// The screen's scale factor (also run at 2): the X server counts its own pixels, the program
// those of the scale.
int Scale() { return qRound(QGuiApplication::primaryScreen()->devicePixelRatio()); }
wl::Rect OnServer(const wl::Rect& r) {
    const int k = Scale();
    return {r.left * k, r.top * k, r.right * k, r.bottom * k};
}
std::string At(int x, int y) { return std::to_string(x * Scale()) + " " + std::to_string(y * Scale()); }

bool Inside(wl::Point p, const wl::Rect& r) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// A client window that counts the left-button messages it gets.
class Clicks : public wl::Window {
public:
    Clicks() : wl::Window(nullptr) {}
    const wl::ResponseTableBase* Responses() const override {
        static const wl::ResponseTable<Clicks> table(nullptr, {
            wl::OnMouse(wl::Msg::LButtonDown, &Clicks::Down),
            wl::OnMouse(wl::Msg::LButtonUp, &Clicks::Up),
        });
        return &table;
    }
    void Down(wl::Point) { ++downs; }
    void Up(wl::Point) { ++ups; }
    int downs = 0;
    int ups = 0;
};

class X11PointerTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Connection()) GTEST_SKIP() << "needs an X display";
        client = new Clicks;
        frame = std::make_unique<wl::FrameWindow>(nullptr, "Pointer", client);
        frame->SetInitialPlacement(100, 100, 500, 400);
        frame->Create();
        Settle();
    }
    void TearDown() override {
        wl::FreeCursor();
        if (client) client->ReleaseCapture();
        Settle();
    }
    // Inside the client area, well away from its edges.
    const wl::Rect fence{200, 200, 400, 300};
    FakeServices services;
    Clicks* client = nullptr;
    std::unique_ptr<wl::FrameWindow> frame;
};

TEST_F(X11PointerTest, AConfinedPointerStaysInsideHoweverItIsMovedAndWhateverTheCaptureDoes) {
    const struct {
        const char* order;
        void (*before)(wl::Window&);  // before the confinement
        void (*after)(wl::Window&);   // after it
    } orders[] = {
        {"confinement alone", [](wl::Window&) {}, [](wl::Window&) {}},
        {"capture, then confinement", [](wl::Window& w) { w.SetCapture(wl::SystemCursor::Cross); }, [](wl::Window&) {}},
        {"confinement, then capture", [](wl::Window&) {}, [](wl::Window& w) { w.SetCapture(wl::SystemCursor::Cross); }},
        {"capture, confinement, capture released", [](wl::Window& w) { w.SetCapture(); },
         [](wl::Window& w) { w.ReleaseCapture(); }},
        {"confinement, capture set and released", [](wl::Window&) {},
         [](wl::Window& w) {
             w.SetCapture();
             w.ReleaseCapture();
         }},
    };
    const bool xdotool = HaveXdotool();
    const int k = Scale();
    const wl::Rect held = OnServer(fence);
    for (const auto& o : orders) {
        SCOPED_TRACE(o.order);
        Warp(300 * k, 250 * k);
        o.before(*client);
        wl::ClipCursor(fence);
        o.after(*client);
        Settle();
        EXPECT_EQ(wl::GetClipCursor(), fence);

        Warp(10, 10);
        EXPECT_TRUE(Inside(Pointer(), held)) << "warped to " << Pointer().x << "," << Pointer().y;
        if (xdotool) {
            Xdotool("mousemove 900 700");
            EXPECT_TRUE(Inside(Pointer(), held)) << "moved to " << Pointer().x << "," << Pointer().y;
            Xdotool("mousemove " + At(300, 250));
            for (const std::string& step : {"-- " + At(-400, 0), At(400, 0), At(0, 300), "-- " + At(0, -300)}) {
                Xdotool("mousemove_relative " + step);
                EXPECT_TRUE(Inside(Pointer(), held)) << "moved by " << step << " to " << Pointer().x << "," << Pointer().y;
            }
            // The edges themselves are reachable: right and bottom are the last pixels inside.
            Xdotool("mousemove_relative " + At(400, 400));
            EXPECT_EQ(Pointer(), (wl::Point{held.right - 1, held.bottom - 1}));
        }
        wl::FreeCursor();
        client->ReleaseCapture();
        Settle();
        Warp(10, 10);
        EXPECT_EQ(Pointer(), (wl::Point{10, 10}));
        if (xdotool) {
            Xdotool("mousemove 300 250");
            Xdotool("mousemove_relative -- -250 -200");
            EXPECT_EQ(Pointer(), (wl::Point{50, 50}));
        }
    }
}

TEST_F(X11PointerTest, ClicksReachTheCapturingWindowWhileConfined) {
    if (!HaveXdotool()) GTEST_SKIP() << "needs xdotool";
    Warp(300 * Scale(), 250 * Scale());
    wl::ClipCursor(fence);
    client->SetCapture(wl::SystemCursor::Cross);
    Settle();
    Xdotool("mousemove " + At(300, 250) + " click 1");
    QElapsedTimer waited;
    waited.start();
    while (client->ups == 0 && waited.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(client->downs, 1);
    EXPECT_EQ(client->ups, 1);
}

}  // namespace

// On a real X server under a window manager (openbox): a minimised frame brought to the top is
// shown again where it was, a frame raised by a timer stays under the boxes that are open, and a
// frame kept on top by a timer comes back over whatever covers it, ours or another program's,
// while a raise is left out only when it would change nothing.

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include "platform/dialog.h"
#include "platform/frame.h"
#include "platform/toplevel.h"
#include "tests/fake_services.h"
#include "x11_test_helpers.h"

namespace {

using x11test::Atom;
using x11test::Connection;
using x11test::Root;
using x11test::Property32;
using x11test::WaitFor;

bool WindowManagerRunning() { return !Property32(Root(), "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW).empty(); }

std::string WindowManagerName() {
    const auto check = Property32(Root(), "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW);
    if (check.empty()) return {};
    xcb_connection_t* c = Connection();
    auto* r = xcb_get_property_reply(
        c, xcb_get_property(c, 0, check[0], Atom("_NET_WM_NAME"), Atom("UTF8_STRING"), 0, 256), nullptr);
    std::string name = r ? std::string(static_cast<const char*>(xcb_get_property_value(r)),
                                       static_cast<size_t>(xcb_get_property_value_length(r)))
                         : std::string();
    std::free(r);
    return name;
}

// The ICCCM state the window manager gave a window: 1 normal, 3 minimised.
std::uint32_t WmState(xcb_window_t w) {
    const auto v = Property32(w, "WM_STATE", Atom("WM_STATE"));
    return v.empty() ? 0 : v[0];
}

std::string Text(const wl::Rect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.Width()) + " x " +
           std::to_string(r.Height());
}

// The thickness of each side of the frame the window manager says it draws round a client;
// none where it says nothing.
struct FrameExtents {
    int left = 0, right = 0, top = 0, bottom = 0;
};

FrameExtents FrameExtentsOf(xcb_window_t w) {
    const auto frame = Property32(w, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL);
    if (frame.size() != 4) return {};
    return {static_cast<int>(frame[0]), static_cast<int>(frame[1]), static_cast<int>(frame[2]),
            static_cast<int>(frame[3])};
}

// Where a client and the frame the window manager says it draws round it lie on the screen.
wl::Rect OuterRectOnScreen(xcb_window_t w) {
    xcb_connection_t* c = Connection();
    auto* at = xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, w, Root(), 0, 0), nullptr);
    auto* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
    wl::Rect r{};
    if (at && g) {
        const FrameExtents frame = FrameExtentsOf(w);
        r = wl::Rect::FromXYWH(at->dst_x - frame.left, at->dst_y - frame.top, g->width + frame.left + frame.right,
                               g->height + frame.top + frame.bottom);
    }
    std::free(at);
    std::free(g);
    return r;
}

bool SameTopLeft(const wl::Rect& a, const wl::Rect& b) { return a.left == b.left && a.top == b.top; }

// Where a window is in the window manager's stacking list (higher is above).
int StackPosition(std::uint32_t id) {
    const auto list = Property32(Root(), "_NET_CLIENT_LIST_STACKING", XCB_ATOM_WINDOW);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == id) return static_cast<int>(i);
    return -1;
}

// Whether the window manager manages new windows yet: it may announce itself before it does.
bool ManagesWindows() {
    QWidget probe;
    probe.setGeometry(0, 0, 10, 10);
    probe.show();
    const xcb_window_t id = probe.internalWinId();
    return WaitFor([&] { return WmState(id) != 0; }, 300);
}

class X11WindowManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Connection()) GTEST_SKIP() << "needs an X display";
        ASSERT_TRUE(WaitFor(WindowManagerRunning)) << "no window manager on the display";
        static const bool ready = WaitFor(ManagesWindows, 5000);
        ASSERT_TRUE(ready) << "the window manager manages no window";
    }
    FakeServices services;
};

TEST_F(X11WindowManagerTest, AMinimisedFrameBroughtToTheTopIsShownAgainWhereItWas) {
    auto* owner = new wl::FrameWindow(nullptr, "Owner", new wl::Window(nullptr));
    owner->SetInitialPlacement(0, 0, 400, 300);
    owner->Create();
    wl::FrameWindow frame(nullptr, "Minimised calendar", new wl::Window(nullptr));
    frame.SetInitialPlacement(60, 80, 300, 200);
    frame.Create();
    const xcb_window_t id = frame.Widget()->internalWinId();
    // Managed by the window manager, and shown as far as the toolkit knows, which only then asks
    // the window manager to minimise it.
    ASSERT_TRUE(WaitFor([&] {
        return WmState(id) == 1 && frame.Widget()->windowHandle()->isExposed() &&
               SameTopLeft(frame.GetWindowRect(), OuterRectOnScreen(id));
    })) << "not shown: " << Text(frame.GetWindowRect()) << ", on the screen " << Text(OuterRectOnScreen(id));
    const wl::Rect before = frame.GetWindowRect();
    frame.Widget()->showMinimized();
    ASSERT_TRUE(WaitFor([&] { return WmState(id) == 3; })) << "the window manager did not minimise it";

    // What bringing a window to the top does: found by its title, placed where it is, shown.
    const wl::TopLevel found = wl::FindTopLevel("Minimised calendar");
    ASSERT_EQ(found.own, frame.Widget()) << found.foreign;
    const wl::Rect r = wl::GetTopLevelRect(found);
    wl::SetTopLevelPos(found, true, r.left, r.top, r.Width(), r.Height(), wl::SWP_SHOWWINDOW);
    EXPECT_TRUE(WaitFor([&] { return WmState(id) == 1 && !frame.Widget()->isMinimized(); })) << "still minimised";
    EXPECT_TRUE(WaitFor([&] { return frame.GetWindowRect() == before; }))
        << "not where it was: " << Text(frame.GetWindowRect()) << ", was " << Text(before);
    EXPECT_TRUE(WaitFor([&] { return StackPosition(id) > StackPosition(owner->Widget()->internalWinId()); }));
    delete owner;
}

// A desktop and two frames it owns, shown and managed.
struct OwnedFrames {
    OwnedFrames() {
        owner->SetInitialPlacement(0, 0, 400, 300);
        owner->Create();
        for (auto* f : {calendar, puzzle}) {
            f->SetInitialPlacement(f == calendar ? 40 : 200, f == calendar ? 60 : 120, 300, 200);
            f->Create();
        }
    }
    ~OwnedFrames() { delete owner; }
    bool Shown() const {
        for (const auto* f : {owner, calendar, puzzle})
            if (WmState(Id(f)) != 1 || !f->Widget()->windowHandle()->isExposed()) return false;
        return true;
    }
    static xcb_window_t Id(const wl::FrameWindow* f) { return f->Widget()->internalWinId(); }
    wl::FrameWindow* owner = new wl::FrameWindow(nullptr, "Desktop", new wl::Window(nullptr));
    wl::FrameWindow* calendar = new wl::FrameWindow(owner->Client(), "Calendar", new wl::Window(nullptr));
    wl::FrameWindow* puzzle = new wl::FrameWindow(owner->Client(), "Puzzle", new wl::Window(nullptr));
};

TEST_F(X11WindowManagerTest, MinimisingAnOwnedFrameMinimisesItAloneAndItsOwnerTakesAllItOwns) {
    OwnedFrames f;
    // Where it is once the toolkit has heard where the window manager put it and its frame.
    ASSERT_TRUE(WaitFor([&] { return f.Shown() && SameTopLeft(f.calendar->GetWindowRect(), OuterRectOnScreen(f.Id(f.calendar))); }))
        << "not shown: " << Text(f.calendar->GetWindowRect()) << ", on the screen "
        << Text(OuterRectOnScreen(f.Id(f.calendar)));
    const wl::Rect before = f.calendar->GetWindowRect();
    // Its frame's corner, not its client's, where it was placed.
    EXPECT_TRUE(SameTopLeft(OuterRectOnScreen(f.Id(f.calendar)), wl::Rect::FromXYWH(40, 60, 300, 200)))
        << "on the screen " << Text(OuterRectOnScreen(f.Id(f.calendar)));
    f.calendar->Widget()->showMinimized();
    ASSERT_TRUE(WaitFor([&] { return WmState(f.Id(f.calendar)) == 3; })) << "the window manager did not minimise it";
    WaitFor([] { return false; }, 300);
    EXPECT_EQ(WmState(f.Id(f.owner)), 1u) << "the owner went with it";
    EXPECT_EQ(WmState(f.Id(f.puzzle)), 1u) << "the other owned frame went with it";
    // Brought back as the desktop's button does, where it was and above its owner.
    const wl::TopLevel found = wl::FindTopLevel("Calendar");
    const wl::Rect r = wl::GetTopLevelRect(found);
    wl::SetTopLevelPos(found, true, r.left, r.top, r.Width(), r.Height(), wl::SWP_SHOWWINDOW);
    EXPECT_TRUE(WaitFor([&] { return f.Shown() && !f.calendar->Widget()->isMinimized(); })) << "still minimised";
    EXPECT_TRUE(WaitFor([&] {
        return f.calendar->GetWindowRect() == before && SameTopLeft(OuterRectOnScreen(f.Id(f.calendar)), before);
    })) << "not where it was: " << Text(f.calendar->GetWindowRect()) << ", on the screen "
        << Text(OuterRectOnScreen(f.Id(f.calendar))) << ", was " << Text(before);
    EXPECT_TRUE(WaitFor([&] { return StackPosition(f.Id(f.calendar)) > StackPosition(f.Id(f.owner)); }));

    // The owner minimised hides what it owns, and brings it back with it.
    f.owner->Widget()->showMinimized();
    EXPECT_TRUE(WaitFor([&] {
        return WmState(f.Id(f.owner)) == 3 && WmState(f.Id(f.calendar)) == 3 && WmState(f.Id(f.puzzle)) == 3;
    })) << WmState(f.Id(f.owner)) << WmState(f.Id(f.calendar)) << WmState(f.Id(f.puzzle));
    f.owner->Show(true);
    EXPECT_TRUE(WaitFor([&] { return f.Shown(); }))
        << "not all back: " << WmState(f.Id(f.owner)) << WmState(f.Id(f.calendar)) << WmState(f.Id(f.puzzle))
        << f.owner->Widget()->isMinimized() << f.calendar->Widget()->isMinimized() << f.puzzle->Widget()->isMinimized();
}

TEST_F(X11WindowManagerTest, OwnedFramesStayAboveTheirOwnerWhenItIsActivated) {
    OwnedFrames f;
    ASSERT_TRUE(WaitFor([&] { return f.Shown(); })) << "not shown";
    f.puzzle->Widget()->activateWindow();
    ASSERT_TRUE(WaitFor([&] { return f.puzzle->Widget()->isActiveWindow(); }));
    // What a click on the owner does: the window manager activates and raises it.
    f.owner->Widget()->activateWindow();
    ASSERT_TRUE(WaitFor([&] { return f.owner->Widget()->isActiveWindow(); }));
    EXPECT_TRUE(WaitFor([&] {
        return StackPosition(f.Id(f.calendar)) > StackPosition(f.Id(f.owner)) &&
               StackPosition(f.Id(f.puzzle)) > StackPosition(f.Id(f.owner));
    })) << "owner " << StackPosition(f.Id(f.owner)) << ", calendar " << StackPosition(f.Id(f.calendar))
        << ", puzzle " << StackPosition(f.Id(f.puzzle));
}

// The size a client shows with the frame the window manager draws around it: the client's own
// size on the screen and the frame the manager says it draws (frame windows of some managers,
// metacity's, also hold borders that are not drawn).
wl::Size OuterSizeOnScreen(xcb_window_t w) {
    const wl::Rect outer = OuterRectOnScreen(w);
    return {outer.Width(), outer.Height()};
}

// The outer size a frame asked for shows on the screen where the manager's frame is no thicker
// than the classic one; where it is thicker, the client keeps the classic area instead.
wl::Size Expected(wl::Size asked, wl::Size classicFrame, xcb_window_t w) {
    const FrameExtents frame = FrameExtentsOf(w);
    const int dx = frame.left + frame.right, dy = frame.top + frame.bottom;
    return {dx <= classicFrame.cx ? asked.cx : asked.cx - classicFrame.cx + dx,
            dy <= classicFrame.cy ? asked.cy : asked.cy - classicFrame.cy + dy};
}

TEST_F(X11WindowManagerTest, AFramesOuterSizeIsTheOneAskedForWhateverFrameTheWindowManagerDraws) {
    auto* desktop = new wl::FrameWindow(nullptr, "Desktop", new wl::Window(nullptr));
    desktop->SetInitialPlacement(0, 0, 640, 480);
    desktop->ModifyStyle(wl::WS_THICKFRAME | wl::WS_MAXIMIZEBOX, 0);
    desktop->Create();
    auto* calendar = new wl::FrameWindow(desktop->Client(), "Calendar", new wl::Window(nullptr));
    calendar->SetInitialPlacement(2, 58, 620, 416);
    calendar->Create();
    const xcb_window_t desktopId = desktop->Widget()->internalWinId(), calendarId = calendar->Widget()->internalWinId();
    // Classic frames: a fixed border of 3 and a sizing border of 4 around, a caption of 19.
    const wl::Size fixed{6, 25}, sizing{8, 27};
    ASSERT_TRUE(WaitFor([&] { return WmState(desktopId) == 1 && WmState(calendarId) == 1; })) << "not shown";
    EXPECT_TRUE(WaitFor([&] {
        return OuterSizeOnScreen(desktopId) == Expected({640, 480}, fixed, desktopId) &&
               OuterSizeOnScreen(calendarId) == Expected({620, 416}, sizing, calendarId);
    })) << OuterSizeOnScreen(desktopId).cx << " x " << OuterSizeOnScreen(desktopId).cy << ", "
        << OuterSizeOnScreen(calendarId).cx << " x " << OuterSizeOnScreen(calendarId).cy;
    // As the toolkit sees it once it has heard the window manager's answer.
    EXPECT_TRUE(WaitFor([&] { return desktop->GetWindowRect() == wl::Rect{0, 0, 640, 480}; }))
        << Text(desktop->GetWindowRect());
    // Shrunk to its bar, as the desktop shrinks.
    desktop->SetWindowPos(false, 0, 0, 560, 60, wl::SWP_NOZORDER | wl::SWP_NOACTIVATE);
    EXPECT_TRUE(WaitFor([&] { return OuterSizeOnScreen(desktopId) == Expected({560, 60}, fixed, desktopId); }))
        << OuterSizeOnScreen(desktopId).cx << " x " << OuterSizeOnScreen(desktopId).cy;
    EXPECT_TRUE(WaitFor([&] { return desktop->GetWindowRect() == wl::Rect{0, 0, 560, 60}; }))
        << Text(desktop->GetWindowRect());
    delete desktop;
}

TEST_F(X11WindowManagerTest, AFrameRaisedByATimerStaysUnderTheOpenBoxes) {
    auto* owner = new wl::FrameWindow(nullptr, "Desktop", new wl::Window(nullptr));
    owner->SetInitialPlacement(0, 0, 400, 300);
    owner->Create();
    auto* clock = new wl::FrameWindow(owner->Client(), "Clock", new wl::Window(nullptr));
    clock->SetInitialPlacement(250, 200, 140, 85);
    clock->Create();
    wl::DialogTemplate box;
    box.rect = {150, 120, 100, 60};
    box.caption = "Greeting";
    auto greeting = std::make_unique<wl::Dialog>(nullptr, box, wl::BaseUnits{6, 13});
    greeting->Create();
    QWidget message(owner->Widget(), Qt::Dialog);
    message.setWindowModality(Qt::ApplicationModal);
    message.setGeometry(260, 210, 120, 60);
    message.show();
    const std::uint32_t clockId = clock->Widget()->internalWinId();
    const std::uint32_t greetingId = greeting->Widget()->internalWinId();
    const std::uint32_t messageId = message.internalWinId();
    ASSERT_TRUE(WaitFor([&] { return StackPosition(messageId) >= 0 && StackPosition(greetingId) >= 0; }));
    // Three ticks of the clock, each given time for the window manager to restack.
    for (int tick = 0; tick < 3; ++tick) {
        clock->SetWindowPos(true, 250, 200, 140, 85, wl::SWP_NOACTIVATE);
        WaitFor([] { return false; }, 200);
    }
    EXPECT_TRUE(WaitFor([&] {
        return StackPosition(clockId) < StackPosition(greetingId) && StackPosition(clockId) < StackPosition(messageId);
    })) << "clock " << StackPosition(clockId) << ", greeting " << StackPosition(greetingId) << ", message "
        << StackPosition(messageId);
    message.hide();
    greeting.reset();
    delete owner;
}

bool HasState(xcb_window_t w, const char* state) {
    for (std::uint32_t s : Property32(w, "_NET_WM_STATE", XCB_ATOM_ATOM))
        if (s == Atom(state)) return true;
    return false;
}

TEST_F(X11WindowManagerTest, AFrameThatStaysOnTopIsKeptOverAFrameActivatedOverItAndUnderTheBoxes) {
    OwnedFrames f;
    auto* clock = new wl::FrameWindow(f.owner->Client(), "Clock", new wl::Window(nullptr));
    clock->SetInitialPlacement(250, 200, 140, 85);
    clock->SetTopmost(true);
    clock->Create();
    const xcb_window_t clockId = f.Id(clock);
    ASSERT_TRUE(WaitFor([&] { return f.Shown() && WmState(clockId) == 1; })) << "not shown";
    EXPECT_TRUE(HasState(clockId, "_NET_WM_STATE_ABOVE"));
    // A click on the frame it overlaps: activated and raised by the window manager, and never
    // over the clock, with no tick to raise it.
    f.puzzle->Widget()->activateWindow();
    ASSERT_TRUE(WaitFor([&] { return f.puzzle->Widget()->isActiveWindow(); }));
    WaitFor([] { return false; }, 200);
    EXPECT_GT(StackPosition(clockId), StackPosition(f.Id(f.puzzle)));

    // A box the desktop owns, and one without an owner (the help), stand above it.
    QWidget message(f.owner->Widget(), Qt::Dialog);
    message.setGeometry(260, 210, 120, 60);
    message.show();
    QWidget help(nullptr, Qt::Window);
    help.setGeometry(280, 220, 200, 100);
    help.show();
    const xcb_window_t messageId = message.internalWinId(), helpId = help.internalWinId();
    EXPECT_TRUE(WaitFor([&] {
        return StackPosition(messageId) > StackPosition(clockId) && StackPosition(helpId) > StackPosition(clockId);
    })) << "clock " << StackPosition(clockId) << " above " << HasState(messageId, "_NET_WM_STATE_ABOVE") << HasState(helpId, "_NET_WM_STATE_ABOVE") << ", message " << StackPosition(messageId) << ", help "
        << StackPosition(helpId);
    // Activating the frame under them all leaves them so.
    f.puzzle->Widget()->activateWindow();
    WaitFor([] { return false; }, 200);
    EXPECT_GT(StackPosition(messageId), StackPosition(clockId));
    EXPECT_GT(StackPosition(helpId), StackPosition(clockId));
    EXPECT_GT(StackPosition(clockId), StackPosition(f.Id(f.puzzle)));
}

// What a timer that keeps a frame on top does at each tick: finds it by its title and raises it
// without activating it where it is, unless that would change nothing. True when it raised it.
bool KeepOnTop(const std::string& title) {
    bool topmost = false;
    const wl::TopLevel found = wl::FindTopLevel(title, topmost);
    if (!found) return false;
    if (wl::RaiseChangesNothing(found, topmost)) return false;
    const wl::Rect r = wl::GetTopLevelRect(found);
    wl::SetTopLevelPos(found, true, r.left, r.top, r.Width(), r.Height(), wl::SWP_NOACTIVATE);
    return true;
}

bool Topmost(std::uint32_t id) {
    const auto list = Property32(Root(), "_NET_CLIENT_LIST_STACKING", XCB_ATOM_WINDOW);
    return !list.empty() && list.back() == id;
}

TEST_F(X11WindowManagerTest, AFrameKeptOnTopComesBackOverWhatCoversItAndIsLeftAloneOnTop) {
    auto* owner = new wl::FrameWindow(nullptr, "Desktop", new wl::Window(nullptr));
    owner->SetInitialPlacement(0, 0, 400, 300);
    owner->Create();
    auto* clock = new wl::FrameWindow(owner->Client(), "Clock", new wl::Window(nullptr));
    clock->SetInitialPlacement(250, 200, 140, 85);
    clock->Create();
    auto* other = new wl::FrameWindow(owner->Client(), "Puzzle", new wl::Window(nullptr));
    other->SetInitialPlacement(200, 150, 300, 250);
    other->Create();
    const std::uint32_t clockId = clock->Widget()->internalWinId();
    ASSERT_TRUE(WaitFor([&] { return StackPosition(other->Widget()->internalWinId()) >= 0; }));
    // Each frame was activated as it was shown: the owner's activation puts what it owns back
    // above it, and is let finish first.
    WaitFor([] { return false; }, 300);
    // Once the window manager has done what was asked, the ticks leave the frame as it is.
    auto settlesOnTop = [&] {
        for (int tick = 0; tick < 5; ++tick) {
            if (!KeepOnTop("Clock")) return true;
            WaitFor([] { return false; }, 100);
        }
        return false;
    };
    EXPECT_TRUE(KeepOnTop("Clock")) << "covered by a frame shown after it";
    ASSERT_TRUE(WaitFor([&] { return Topmost(clockId); }));
    EXPECT_TRUE(settlesOnTop());
    EXPECT_FALSE(KeepOnTop("Clock")) << "on top, and nothing asked since";
    EXPECT_TRUE(Topmost(clockId));

    // The program raises another frame: the raise it asked for may not have been made yet, so
    // the next tick raises the clock whatever the display says.
    other->SetWindowPos(true, 200, 150, 300, 250, wl::SWP_NOACTIVATE);
    EXPECT_TRUE(KeepOnTop("Clock")) << "right after another frame was raised";
    EXPECT_TRUE(WaitFor([&] { return Topmost(clockId); }));
    EXPECT_TRUE(settlesOnTop());
    EXPECT_TRUE(Topmost(clockId));

    // Another program's window comes over it. Metacity does not let a window that is not active
    // be raised over another program's: there a frame stays on top by asking it to (the test
    // of a frame that stays on top).
    if (WindowManagerName() == "Metacity") {
        delete owner;
        return;
    }
    xcb_connection_t* stranger = xcb_connect(nullptr, nullptr);
    ASSERT_FALSE(xcb_connection_has_error(stranger));
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(stranger)).data;
    const xcb_window_t cover = xcb_generate_id(stranger);
    xcb_create_window(stranger, XCB_COPY_FROM_PARENT, cover, screen->root, 240, 190, 200, 120, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    xcb_map_window(stranger, cover);
    xcb_flush(stranger);
    ASSERT_TRUE(WaitFor([&] { return Topmost(cover); })) << "the other program's window is not on top";
    EXPECT_TRUE(KeepOnTop("Clock")) << "covered by another program's window";
    EXPECT_TRUE(WaitFor([&] { return Topmost(clockId); }));

    // A box open: a raise puts it back above the frame, so the raise is always made.
    wl::DialogTemplate box;
    box.rect = {150, 120, 100, 60};
    box.caption = "Greeting";
    auto greeting = std::make_unique<wl::Dialog>(nullptr, box, wl::BaseUnits{6, 13});
    greeting->Create();
    const std::uint32_t greetingId = greeting->Widget()->internalWinId();
    ASSERT_TRUE(WaitFor([&] { return Topmost(greetingId); }));
    for (int tick = 0; tick < 2; ++tick) {
        EXPECT_TRUE(KeepOnTop("Clock")) << "with a box open, tick " << tick;
        WaitFor([] { return false; }, 200);
    }
    EXPECT_TRUE(Topmost(greetingId));
    EXPECT_GT(StackPosition(clockId), StackPosition(cover));
    greeting.reset();
    xcb_disconnect(stranger);
    delete owner;
}

}  // namespace

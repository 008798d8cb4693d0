// On a real X server under a window manager (openbox): a minimised frame brought to the top is
// shown again where it was, and a frame raised by a timer stays under the boxes that are open.

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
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

bool WindowManagerRunning() { return !Property32(Root(), "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW).empty(); }

// The ICCCM state the window manager gave a window: 1 normal, 3 minimised.
std::uint32_t WmState(xcb_window_t w) {
    const auto v = Property32(w, "WM_STATE", Atom("WM_STATE"));
    return v.empty() ? 0 : v[0];
}

// Waits, running the event loop, until `done` or the time given has passed.
template <class F>
bool WaitFor(F done, int milliseconds = 5000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > milliseconds) return false;
        free(xcb_get_input_focus_reply(Connection(), xcb_get_input_focus(Connection()), nullptr));
        SettleEvents();
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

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
    ASSERT_TRUE(WaitFor([&] { return WmState(id) == 1 && frame.Widget()->windowHandle()->isExposed(); }))
        << "not shown";
    const wl::Rect before = frame.GetWindowRect();
    frame.Widget()->showMinimized();
    ASSERT_TRUE(WaitFor([&] { return WmState(id) == 3; })) << "the window manager did not minimise it";

    // What bringing a window to the top does: found by its title, placed where it is, shown.
    const wl::TopLevel found = wl::FindTopLevel("Minimised calendar");
    ASSERT_EQ(found.own, frame.Widget()) << found.foreign;
    const wl::Rect r = wl::GetTopLevelRect(found);
    wl::SetTopLevelPos(found, true, r.left, r.top, r.Width(), r.Height(), wl::SWP_SHOWWINDOW);
    EXPECT_TRUE(WaitFor([&] { return WmState(id) == 1 && !frame.Widget()->isMinimized(); })) << "still minimised";
    EXPECT_EQ(frame.GetWindowRect(), before);
    EXPECT_GT(StackPosition(id), StackPosition(owner->Widget()->internalWinId()));
    delete owner;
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

}  // namespace

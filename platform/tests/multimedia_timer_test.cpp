// The multimedia timer: its schedule as a table of wake-ups, ticks on the GUI thread until
// Stop, and one waiting tick, not a burst, after the GUI thread stalls.

#include <thread>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <gtest/gtest.h>

#include "platform/multimedia_timer.h"

namespace {

using std::chrono::milliseconds;

TEST(MultimediaTimerSchedule, OnTimeKeepsThePaceLateOrBlockedStartsAgainFromNow) {
    const auto t0 = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
    const milliseconds period(20);
    struct Case {
        const char* what;
        milliseconds wokeAfterDue;
        bool tickWaiting;
        bool post;
        milliseconds nextAfterDue;
    } cases[] = {
        {"on time", milliseconds(0), false, true, milliseconds(20)},
        {"a little late: the pace is kept", milliseconds(7), false, true, milliseconds(20)},
        {"just under a period late", milliseconds(19), false, true, milliseconds(20)},
        {"a period late: the missed tick is dropped", milliseconds(20), false, true, milliseconds(40)},
        {"a stall of 500 ms: one tick, then from now", milliseconds(500), false, true, milliseconds(520)},
        {"the last tick still waits: dropped", milliseconds(0), true, false, milliseconds(20)},
        {"still waiting after a stall", milliseconds(500), true, false, milliseconds(520)},
    };
    for (const Case& c : cases) {
        const wl::TickStep step = wl::NextTick(t0, t0 + c.wokeAfterDue, period, c.tickWaiting);
        EXPECT_EQ(step.post, c.post) << c.what;
        EXPECT_EQ(step.next - t0, c.nextAfterDue) << c.what;
    }
}

class TickCounter : public wl::Window {
public:
    using wl::Window::Window;
    const wl::ResponseTableBase* Responses() const override {
        static const wl::ResponseTable<TickCounter> table(nullptr, {
            wl::OnMessage(wl::Msg::User, &TickCounter::Tick, 42),
        });
        return &table;
    }
    void Tick(const wl::Message&) { ++ticks; }
    int ticks = 0;
};

wl::Message TickMessage() {
    wl::Message tick;
    tick.kind = wl::Msg::User;
    tick.id = 42;
    return tick;
}

// Runs the event loop until `done` (the bound only guards against a hang).
template <class Done>
void RunUntil(Done done) {
    QElapsedTimer guard;
    guard.start();
    while (!done() && guard.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
}

TEST(MultimediaTimer, TicksArriveOnTheGuiThreadUntilStopped) {
    TickCounter w(nullptr);
    wl::MultimediaTimer timer;
    ASSERT_TRUE(timer.Start(2, w.Handle(), TickMessage()));
    EXPECT_FALSE(timer.Start(2, w.Handle(), TickMessage()));  // one timer, one thread
    RunUntil([&] { return w.ticks >= 3; });
    EXPECT_GE(w.ticks, 3);

    timer.Stop();
    EXPECT_FALSE(timer.Running());
    QCoreApplication::processEvents();  // what was posted before Stop
    const int seen = w.ticks;
    // A second timer of the same period ticks a few times meanwhile: a first timer still running
    // would have ticked as well.
    TickCounter witness(nullptr);
    wl::MultimediaTimer other;
    ASSERT_TRUE(other.Start(2, witness.Handle(), TickMessage()));
    RunUntil([&] { return witness.ticks >= 10; });
    other.Stop();
    EXPECT_GE(witness.ticks, 10);
    EXPECT_EQ(w.ticks, seen);
    EXPECT_FALSE(timer.Start(0, w.Handle(), TickMessage()));
}

TEST(MultimediaTimer, ASleepingTimerPostsNothingUntilWoken) {
    TickCounter w(nullptr);
    wl::MultimediaTimer timer;
    ASSERT_TRUE(timer.Start(2, w.Handle(), TickMessage()));
    RunUntil([&] { return w.ticks >= 1; });
    timer.SetSleeping(true);
    EXPECT_TRUE(timer.Running());
    QCoreApplication::processEvents();  // a tick posted before it fell asleep
    const int asleep = w.ticks;
    const int droppedAwake = timer.DroppedTicks();  // on a busy machine some may have been
    // A witness of the same period ticks many times meanwhile.
    TickCounter witness(nullptr);
    wl::MultimediaTimer other;
    ASSERT_TRUE(other.Start(2, witness.Handle(), TickMessage()));
    RunUntil([&] { return witness.ticks >= 10; });
    other.Stop();
    EXPECT_EQ(w.ticks, asleep);
    EXPECT_EQ(timer.DroppedTicks(), droppedAwake);  // asleep, it neither posts nor drops

    timer.SetSleeping(false);
    RunUntil([&] { return w.ticks >= asleep + 3; });
    EXPECT_GE(w.ticks, asleep + 3);
    timer.Stop();
}

TEST(MultimediaTimer, AfterTheGuiThreadStallsOneTickWaitsNotABurst) {
    TickCounter w(nullptr);
    wl::MultimediaTimer timer;
    ASSERT_TRUE(timer.Start(1, w.Handle(), TickMessage()));
    RunUntil([&] { return w.ticks >= 1; });
    // The GUI thread is busy while the timer falls due again and again.
    const int before = w.ticks;
    QElapsedTimer guard;
    guard.start();
    while (timer.DroppedTicks() < 20 && guard.elapsed() < 5000) std::this_thread::yield();
    EXPECT_GE(timer.DroppedTicks(), 20);
    timer.Stop();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(w.ticks, before + 1);
}

}  // namespace

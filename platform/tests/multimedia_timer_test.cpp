// The multimedia timer: ticks on the GUI thread until Stop, none while asleep, and after the GUI
// thread stalls one tick, not a burst, with the schedule starting again from there.

#include <chrono>
#include <functional>
#include <thread>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <gtest/gtest.h>

#include "platform/multimedia_timer.h"

namespace {

using std::chrono::milliseconds;

class TickCounter : public wl::Window {
public:
    using wl::Window::Window;
    const wl::ResponseTableBase* Responses() const override {
        static const wl::ResponseTable<TickCounter> table(nullptr, {
            wl::OnMessage(wl::Msg::User, &TickCounter::Tick, 42),
        });
        return &table;
    }
    void Tick(const wl::Message&) {
        ++ticks;
        if (std::this_thread::get_id() != gui) offGuiThread = true;
        last = std::chrono::steady_clock::now();
        if (onTick) onTick();
    }
    std::function<void()> onTick;
    int ticks = 0;
    bool offGuiThread = false;
    std::chrono::steady_clock::time_point last;

private:
    std::thread::id gui = std::this_thread::get_id();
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
    EXPECT_FALSE(timer.Start(2, w.Handle(), TickMessage()));  // one schedule at a time
    RunUntil([&] { return w.ticks >= 3; });
    EXPECT_GE(w.ticks, 3);
    EXPECT_FALSE(w.offGuiThread);

    timer.Stop();
    EXPECT_FALSE(timer.Running());
    QCoreApplication::processEvents();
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

    // A tick may stop its own timer.
    w.ticks = 0;
    w.onTick = [&] { timer.Stop(); };
    ASSERT_TRUE(timer.Start(2, w.Handle(), TickMessage()));
    RunUntil([&] { return !timer.Running(); });
    EXPECT_FALSE(timer.Running());
    EXPECT_EQ(w.ticks, 1);
}

TEST(MultimediaTimer, ASleepingTimerPostsNothingUntilWoken) {
    TickCounter w(nullptr);
    wl::MultimediaTimer timer;
    ASSERT_TRUE(timer.Start(2, w.Handle(), TickMessage()));
    RunUntil([&] { return w.ticks >= 1; });
    timer.SetSleeping(true);
    EXPECT_TRUE(timer.Running());
    QCoreApplication::processEvents();
    const int asleep = w.ticks;
    const int droppedAwake = timer.DroppedTicks();  // on a busy machine some may have been
    // One started asleep is not even watched.
    TickCounter late(nullptr);
    wl::MultimediaTimer unwoken;
    ASSERT_TRUE(unwoken.Start(2, late.Handle(), TickMessage(), /*asleep=*/true));
    EXPECT_TRUE(unwoken.Running());
    EXPECT_TRUE(unwoken.Sleeping());
    EXPECT_FALSE(unwoken.Watched());
    // A witness of the same period ticks many times meanwhile.
    TickCounter witness(nullptr);
    wl::MultimediaTimer other;
    ASSERT_TRUE(other.Start(2, witness.Handle(), TickMessage()));
    RunUntil([&] { return witness.ticks >= 10; });
    other.Stop();
    EXPECT_EQ(w.ticks, asleep);
    EXPECT_EQ(timer.DroppedTicks(), droppedAwake);  // asleep, it neither posts nor drops
    EXPECT_EQ(late.ticks, 0);

    timer.SetSleeping(false);
    unwoken.SetSleeping(false);
    EXPECT_TRUE(unwoken.Watched());
    RunUntil([&] { return w.ticks >= asleep + 3 && late.ticks >= 3; });
    EXPECT_GE(w.ticks, asleep + 3);
    EXPECT_GE(late.ticks, 3);
    timer.Stop();
    unwoken.Stop();
    EXPECT_FALSE(unwoken.Watched());
}

TEST(MultimediaTimer, AfterTheGuiThreadStallsOneTickThenAWholePeriod) {
    TickCounter w(nullptr);
    wl::MultimediaTimer timer;
    ASSERT_TRUE(timer.Start(20, w.Handle(), TickMessage()));
    RunUntil([&] { return w.ticks >= 1; });
    // The GUI thread is busy through five periods and most of a sixth, so a schedule that kept
    // its old pace would tick again a few milliseconds after the stall.
    const int before = w.ticks;
    std::this_thread::sleep_for(milliseconds(5 * 20 + 15));
    RunUntil([&] { return w.ticks > before; });
    QCoreApplication::processEvents();
    EXPECT_EQ(w.ticks, before + 1);
    EXPECT_GE(timer.DroppedTicks(), 4);

    // The next tick comes a whole period after the stall's (a schedule never ticks early).
    const auto afterStall = w.last;
    RunUntil([&] { return w.ticks > before + 1; });
    timer.Stop();
    EXPECT_GE(w.last - afterStall, milliseconds(15));
}

}  // namespace

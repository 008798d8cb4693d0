#include "platform/multimedia_timer.h"

#include <system_error>

#include "platform/services.h"

namespace wl {

TimerCaps GetTimerCaps() { return {1, 1000000}; }

TickStep NextTick(std::chrono::steady_clock::time_point due, std::chrono::steady_clock::time_point now,
                  std::chrono::microseconds period, bool tickWaiting) {
    if (tickWaiting) return {false, now + period};
    // Woken a whole period late or more: the ticks in between are gone, one tick is posted.
    if (now - due >= period) return {true, now + period};
    // On time: the schedule keeps its pace rather than drifting by the time each post takes.
    return {true, due + period};
}

bool MultimediaTimer::Start(int periodMs, WindowHandle target, const Message& tick) {
    const TimerCaps caps = GetTimerCaps();
    if (Running() || periodMs < caps.minPeriodMs || periodMs > caps.maxPeriodMs) return false;
    stop_ = false;
    sleeping_ = false;
    dropped_ = 0;
    // A thread the system will not give is a timer that cannot be made, not an error to throw.
    try {
        // The period goes through the seam, so that a soak can run the timer faster.
        const std::chrono::microseconds period = Sys().TimerPeriod(std::chrono::milliseconds(periodMs));
        thread_ = std::thread([this, period, target, tick] {
            auto waiting = std::make_shared<std::atomic<bool>>(false);
            auto due = std::chrono::steady_clock::now() + period;
            std::unique_lock lock(mutex_);
            for (;;) {
                if (sleeping_) {
                    wake_.wait(lock, [this] { return stop_ || !sleeping_; });
                    if (stop_) return;
                    due = std::chrono::steady_clock::now() + period;
                }
                if (wake_.wait_until(lock, due, [this] { return stop_ || sleeping_; })) {
                    if (stop_) return;
                    continue;
                }
                const TickStep step = NextTick(due, std::chrono::steady_clock::now(), period, waiting->load());
                if (!step.post || !PostMessageOnce(target, tick, waiting)) ++dropped_;
                due = step.next;
            }
        });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void MultimediaTimer::SetSleeping(bool sleeping) {
    {
        std::lock_guard lock(mutex_);
        if (sleeping_ == sleeping) return;
        sleeping_ = sleeping;
    }
    wake_.notify_all();
}

bool MultimediaTimer::Sleeping() const {
    std::lock_guard lock(mutex_);
    return sleeping_;
}

void MultimediaTimer::Stop() {
    if (!Running()) return;
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

}  // namespace wl

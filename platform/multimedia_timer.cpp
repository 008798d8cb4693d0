#include "platform/multimedia_timer.h"

#include <chrono>

namespace wl {

TimerCaps GetTimerCaps() { return {1, 1000000}; }

bool MultimediaTimer::Start(int periodMs, WindowHandle target, const Message& tick) {
    const TimerCaps caps = GetTimerCaps();
    if (Running() || periodMs < caps.minPeriodMs || periodMs > caps.maxPeriodMs) return false;
    stop_ = false;
    thread_ = std::thread([this, periodMs, target, tick] {
        // Ticks keep to the schedule rather than drifting by the time each post takes.
        auto next = std::chrono::steady_clock::now();
        std::unique_lock lock(mutex_);
        for (;;) {
            next += std::chrono::milliseconds(periodMs);
            if (wake_.wait_until(lock, next, [this] { return stop_; })) return;
            PostMessage(target, tick);
        }
    });
    return true;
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

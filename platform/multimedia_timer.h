#pragma once
// A periodic timer of fine resolution whose ticks arrive as messages posted to a window: the
// timer runs on a thread of its own, which does nothing but post, so every tick is handled on
// the GUI thread in turn with everything else.
//
// At most one tick waits in the queue at a time. A tick that falls due while the last one still
// waits, or while the thread itself was held up, is dropped and the schedule starts again from
// that moment: after a stall the window gets one tick, not a burst of the ticks it missed.
//
// A running timer can be put to sleep: its thread then waits without waking until it is woken
// again, and its schedule starts afresh from that moment.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/message.h"
#include "platform/window.h"

namespace wl {

struct TimerCaps {
    int minPeriodMs;
    int maxPeriodMs;
};
// The periods the timer can keep.
TimerCaps GetTimerCaps();

// What the timer does when it wakes for the tick scheduled at `due`: whether it posts the tick,
// and when the next one is due.
struct TickStep {
    bool post;
    std::chrono::steady_clock::time_point next;
};
TickStep NextTick(std::chrono::steady_clock::time_point due, std::chrono::steady_clock::time_point now,
                  std::chrono::microseconds period, bool tickWaiting);

class MultimediaTimer {
public:
    MultimediaTimer() = default;
    ~MultimediaTimer() { Stop(); }
    MultimediaTimer(const MultimediaTimer&) = delete;
    MultimediaTimer& operator=(const MultimediaTimer&) = delete;

    // Posts `tick` to `target` every `periodMs` milliseconds until Stop. False when the period
    // is out of range or the timer already runs.
    bool Start(int periodMs, WindowHandle target, const Message& tick);
    // Returns once the thread has ended: no tick is posted after Stop.
    void Stop();
    bool Running() const { return thread_.joinable(); }
    // Sleeping, the thread posts nothing and does not wake; awake, it ticks from now on.
    void SetSleeping(bool sleeping);
    bool Sleeping() const;
    // Ticks dropped since Start because the last one was still waiting or the thread was late.
    int DroppedTicks() const { return dropped_; }

private:
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    bool sleeping_ = false;
    std::atomic<int> dropped_ = 0;
};

}  // namespace wl

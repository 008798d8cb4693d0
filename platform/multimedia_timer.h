#pragma once
// A periodic timer of fine resolution whose ticks arrive as messages posted to a window: the
// timer runs on a thread of its own, which does nothing but post, so every tick is handled on
// the GUI thread in turn with everything else.

#include <atomic>
#include <condition_variable>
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

private:
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
};

}  // namespace wl

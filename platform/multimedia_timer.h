#pragma once
// A periodic timer of fine resolution whose ticks reach a window as messages on the GUI thread.
// The system keeps the schedule in a timer descriptor that the GUI thread's event loop watches,
// so a tick costs that thread one wake-up and no other thread wakes at all; each tick is handled
// there in turn with everything else.
//
// At most one tick is handled per wake-up. Ticks that fall due while the GUI thread is busy are
// dropped (the descriptor tells how many went by), and the schedule starts again from the moment
// the thread is free: after a stall the window gets one tick, not a burst of the ticks it missed.
// On time, or late by less than a period, the schedule keeps its pace.
//
// A running timer can be put to sleep: it is then disarmed and wakes nothing until it is woken
// again, and its schedule starts afresh from that moment. A timer that has never been awake is
// not watched by the event loop at all.
//
// Made, started, put to sleep and stopped on the GUI thread.

#include <chrono>
#include <memory>

#include "platform/message.h"
#include "platform/window.h"

class QSocketNotifier;

namespace wl {

struct TimerCaps {
    int minPeriodMs;
    int maxPeriodMs;
};
// The periods the timer can keep.
TimerCaps GetTimerCaps();

class MultimediaTimer {
public:
    MultimediaTimer();
    ~MultimediaTimer();
    MultimediaTimer(const MultimediaTimer&) = delete;
    MultimediaTimer& operator=(const MultimediaTimer&) = delete;

    // Sends `tick` to `target` every `periodMs` milliseconds until Stop; started asleep, from
    // the moment it is woken. False when the period is out of range, the timer already runs or
    // the system gives no timer.
    bool Start(int periodMs, WindowHandle target, const Message& tick, bool asleep = false);
    // No tick arrives after Stop.
    void Stop();
    bool Running() const { return fd_ >= 0; }
    // Sleeping, the timer sends nothing and wakes nothing; awake, it ticks from now on.
    void SetSleeping(bool sleeping);
    bool Sleeping() const { return sleeping_; }
    // Whether the event loop watches the timer, which it does from its first waking to Stop.
    bool Watched() const { return notifier_ != nullptr; }
    // Ticks dropped since Start because they fell due while the GUI thread was busy.
    int DroppedTicks() const { return dropped_; }

private:
    // Arms the schedule to tick a period from now, or disarms it.
    void Arm(bool on);
    void Expired();

    int fd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::chrono::microseconds period_{0};
    WindowHandle target_ = 0;
    Message tick_;
    bool sleeping_ = false;
    int dropped_ = 0;
};

}  // namespace wl

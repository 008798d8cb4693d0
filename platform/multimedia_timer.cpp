#include "platform/multimedia_timer.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <limits>

#include <QSocketNotifier>

#include "platform/services.h"

namespace wl {

TimerCaps GetTimerCaps() { return {1, 1000000}; }

MultimediaTimer::MultimediaTimer() = default;

MultimediaTimer::~MultimediaTimer() { Stop(); }

bool MultimediaTimer::Start(int periodMs, WindowHandle target, const Message& tick, bool asleep) {
    const TimerCaps caps = GetTimerCaps();
    if (Running() || periodMs < caps.minPeriodMs || periodMs > caps.maxPeriodMs) return false;
    // A timer the system will not give is a timer that cannot be made, not an error to throw.
    const int fd = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd < 0) return false;
    fd_ = fd;
    // The period goes through the seam, so that a soak can run the timer faster.
    period_ = Sys().TimerPeriod(std::chrono::milliseconds(periodMs));
    target_ = target;
    tick_ = tick;
    sleeping_ = asleep;
    dropped_ = 0;
    if (!asleep) Arm(true);
    return true;
}

void MultimediaTimer::Stop() {
    if (!Running()) return;
    notifier_.reset();
    ::close(fd_);
    fd_ = -1;
}

void MultimediaTimer::SetSleeping(bool sleeping) {
    if (!Running() || sleeping_ == sleeping) return;
    sleeping_ = sleeping;
    // Setting the schedule also forgets the periods gone by unread, so none counts as dropped.
    Arm(!sleeping);
}

void MultimediaTimer::Arm(bool on) {
    // Watched from its first waking only: a timer kept asleep costs the event loop nothing, and
    // the window that makes it no notifier.
    if (on && !notifier_) {
        notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { Expired(); });
    }
    const long long ns = on ? std::chrono::nanoseconds(period_).count() : 0;
    itimerspec timing{};
    timing.it_interval = {static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
    timing.it_value = timing.it_interval;
    ::timerfd_settime(fd_, 0, &timing, nullptr);
}

void MultimediaTimer::Expired() {
    std::uint64_t periods = 0;
    if (::read(fd_, &periods, sizeof periods) != static_cast<ssize_t>(sizeof periods) || periods == 0) return;
    if (periods > 1) {
        // The GUI thread was held up past a whole period: the ticks in between are gone and the
        // schedule starts again from now rather than catching up.
        const std::uint64_t gone = periods - 1;
        dropped_ = gone >= static_cast<std::uint64_t>(std::numeric_limits<int>::max() - dropped_)
                       ? std::numeric_limits<int>::max()
                       : dropped_ + static_cast<int>(gone);
        Arm(true);
    }
    // The tick may stop this timer or close its window: nothing of the timer is touched after.
    const Message tick = tick_;
    if (Window* w = Window::FromHandle(target_)) w->Dispatch(tick);
}

}  // namespace wl

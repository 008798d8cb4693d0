/*
 * Hands out the clock and desktop services through one replaceable pointer. Sys() follows it on
 * each call, and while it is null a fallback reads the system clock, prints message boxes to
 * standard error and opens no dialog. StoppedClock points it at itself while it lives.
 */
#include "services.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace wl {
namespace {

LocalTime FromTimeT(std::time_t t, int hundredths) {
    std::tm tm{};
    // The zone is read again each time: a change of the system's zone shows at the next reading.
    tzset();
    localtime_r(&t, &tm);
    LocalTime lt;
    // The C library counts years from 1900 and months from 0: 126 and 8 become 2026 and 9.
    lt.year = tm.tm_year + 1900;
    lt.month = tm.tm_mon + 1;
    lt.day = tm.tm_mday;
    lt.hour = tm.tm_hour;
    lt.minute = tm.tm_min;
    lt.second = tm.tm_sec;
    lt.hundredths = hundredths;
    lt.weekday = tm.tm_wday;
    return lt;
}

class ClockOnlyServices final : public Services {
public:
    LocalTime Now() override {
        auto now = std::chrono::system_clock::now();
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
        // 1234567 ms gives second 1234 and, from the remaining 567, 56 hundredths, cut rather than
        // rounded.
        return FromTimeT(static_cast<std::time_t>(ms / 1000), static_cast<int>((ms % 1000) / 10));
    }
    std::int64_t CalendarTime() override { return static_cast<std::int64_t>(std::time(nullptr)); }
    int MessageBox(Window*, const std::string& text, const std::string& caption, unsigned) override {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        return IDOK;
    }
    void Beep() override {}
    void HelpFinder(Window*, const std::string&) override {}
    void HelpQuit(const std::string&) override {}
    std::optional<std::string> OpenFileDialog(Window*, const FileDialogRequest&) override { return std::nullopt; }
};

// Whoever installs an object must replace or clear it here before destroying it.
Services* current = nullptr;

}  // namespace

Services& SystemClockServices() {
    static ClockOnlyServices fallback;
    return fallback;
}

Services& Sys() { return current ? *current : SystemClockServices(); }

void SetServices(Services* services) { current = services; }

StoppedClock::StoppedClock(LocalTime now, std::int64_t calendarTime) : now_(now), calendarTime_(calendarTime) {
    SetServices(this);
}

// Brings back the built-in default, not whatever was installed before.
StoppedClock::~StoppedClock() { SetServices(nullptr); }

}  // namespace wl

/*
 * Formats a local time into the clock's separate date, year and time texts, from which the spoken
 * text is then joined.
 */
#include "clock/clock_text.h"

#include <cstdio>

std::string ClockDateText(const wl::LocalTime& t) {
    char buf[32];
    // The double remainder brings a negative weekday into range: -1 gives 6, "Sat". Months count
    // from 1: 12 + 11 = 23, and 23 % 12 = 11, "Dec".
    std::snprintf(buf, sizeof buf, "%s %s %02d", kClockWeekdays[(t.weekday % 7 + 7) % 7],
                  kClockMonths[(t.month + 11) % 12], t.day);
    return buf;
}

std::string ClockYearText(const wl::LocalTime& t) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d", t.year);
    return buf;
}

std::string ClockTimeText(const wl::LocalTime& t) {
    char buf[32];
    int n = std::snprintf(buf, sizeof buf, "%2d:", t.hour);
    n += std::snprintf(buf + n, sizeof buf - n, t.minute < 10 ? "0%1d:" : "%2d:", t.minute);
    std::snprintf(buf + n, sizeof buf - n, t.second < 10 ? "0%1d" : "%2d", t.second);
    return buf;
}

std::string ClockSpokenText(const wl::LocalTime& t) {
    std::string time = ClockTimeText(t);
    // Drops the blank that pads hours below 10.
    time.erase(0, time.find_first_not_of(' '));
    return time + " " + ClockDateText(t) + " " + ClockYearText(t);
}

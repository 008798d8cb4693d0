// The little clock's texts.

#include <gtest/gtest.h>

#include "clock/clock_text.h"

namespace {

// The date stays at Tuesday 1 December 1998; weekday 2 is Tuesday because the names start with
// Sunday at 0.
wl::LocalTime At(int hour, int minute, int second) {
    wl::LocalTime t;
    t.year = 1998;
    t.month = 12;
    t.day = 1;
    t.weekday = 2;
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    return t;
}

TEST(ClockText, TimeLinePadsHoursWithABlankAndMinutesAndSecondsWithZero) {
    struct Case {
        int h, m, s;
        const char* text;
    };
    // The cases lie on both sides of 10, where the padding changes, and midnight has to read " 0",
    // not 12 or 24.
    const Case cases[] = {
        {9, 5, 7, " 9:05:07"}, {10, 0, 0, "10:00:00"}, {0, 0, 9, " 0:00:09"},
        {23, 59, 59, "23:59:59"}, {12, 10, 5, "12:10:05"},
    };
    for (const Case& c : cases) EXPECT_EQ(ClockTimeText(At(c.h, c.m, c.s)), c.text);
}

TEST(ClockText, DateLineOnFirstDecember1998) {
    EXPECT_EQ(ClockDateText(At(9, 0, 0)), "Tue Dec 01");
    EXPECT_EQ(ClockYearText(At(9, 0, 0)), "1998");
}

}  // namespace

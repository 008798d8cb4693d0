/*
 * Checks the calendar arithmetic against dates whose answers are known. Single cases cover
 * stepping back a day, weekday names, two-digit years, invalid dates and leap years, and a long
 * walk then ties the day number, weekday and year of TDate to DaysInMonth. Day number 0 marks an
 * invalid date, so several tests compare against it. Only the last test depends on a clock, and it
 * installs its own.
 */
#include "support/date.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/services.h"

namespace {

// The fields stand in the argument order of the functions under test, so {1, 3, 1996} is 1 March
// 1996.
struct Triple {
    int day, month, year;
};

bool operator==(const Triple& a, const Triple& b) {
    return a.day == b.day && a.month == b.month && a.year == b.year;
}

// Found by gtest because it shares a namespace with Triple; without it a failed comparison would
// not print the date in readable form.
std::ostream& operator<<(std::ostream& os, const Triple& t) {
    return os << t.day << "." << t.month << "." << t.year;
}

// Each first of March tries one branch of the leap rule: 1996 is divisible by 4, 1998 is not, 1900
// is divisible by 100 but not by 400, and 2000 is divisible by 400.
TEST(PreviousDay, StepsBackAcrossMonthYearAndLeapBoundaries) {
    const struct {
        Triple from, expected;
    } cases[] = {
        {{15, 6, 1998}, {14, 6, 1998}},
        {{1, 5, 1998}, {30, 4, 1998}},
        {{1, 8, 1998}, {31, 7, 1998}},
        {{1, 3, 1996}, {29, 2, 1996}},
        {{1, 3, 1998}, {28, 2, 1998}},
        {{1, 3, 2000}, {29, 2, 2000}},
        {{1, 3, 1900}, {28, 2, 1900}},
        {{1, 1, 1998}, {31, 12, 1997}},
        {{1, 1, 2000}, {31, 12, 1999}},
    };
    for (const auto& c : cases) {
        // PreviousDay changes its arguments in place, so it works on a copy and c.from stays
        // intact for the failure message.
        Triple t = c.from;
        PreviousDay(t.day, t.month, t.year);
        EXPECT_EQ(t, c.expected) << "from " << c.from;
    }
}

TEST(NameOfWeekday, NamesTheWeekdayOfTheDate) {
    const struct {
        Triple date;
        const char* name;
    } cases[] = {
        {{1, 1, 1998}, "Thursday"},  {{22, 2, 1998}, "Sunday"},    {{3, 6, 1998}, "Wednesday"},
        {{10, 3, 1998}, "Tuesday"},  {{29, 2, 2000}, "Tuesday"},   {{1, 1, 1900}, "Monday"},
        {{31, 12, 1999}, "Friday"},  {{1, 1, 98}, "Thursday"},
        {{30, 2, 1998}, "Monday"},  // invalid: day number 0
    };
    for (const auto& c : cases) {
        // Ten bytes hold the longest name, "Wednesday", with its terminator. The x filling exposes
        // a missing terminator: "Friday" without one would read as "Fridayxxx".
        char buffer[10] = "xxxxxxxxx";
        NameOfWeekday(c.date.day, c.date.month, c.date.year, buffer);
        EXPECT_STREQ(buffer, c.name) << c.date;
    }
}

// Weekdays run from Monday = 1 to Sunday = 7, so Thursday is 4.
TEST(TDate, FirstOfJanuary1998IsDay2450815AThursday) {
    const TDate date(1, 1, 1998);
    EXPECT_EQ(date.DayNumber(), 2450815u);
    EXPECT_EQ(date.WeekDay(), 4);
    EXPECT_EQ(date.Year(), 1998);
}

TEST(TDate, TwoDigitYearIsTakenAsNineteenHundreds) {
    EXPECT_EQ(TDate(14, 7, 98).DayNumber(), TDate(14, 7, 1998).DayNumber());
    EXPECT_EQ(TDate(29, 2, 96).DayNumber(), TDate(29, 2, 1996).DayNumber());
    EXPECT_EQ(TDate(29, 2, 0).DayNumber(), 0u);  // 1900 is not a leap year
    // 99 is the last two-digit year; 100, 1999 and 2000 stand as they are.
    const struct { int given, year; } cases[] = {{99, 1999}, {100, 100}, {1999, 1999}, {2000, 2000}};
    for (const auto& c : cases) EXPECT_EQ(TDate(31, 12, c.given).Year(), c.year) << c.given;
    // The last day of 99 must come directly before 1 January 2000, which holds only if 99 was read
    // as 1999.
    EXPECT_EQ(TDate(31, 12, 99).DayNumber() + 1, TDate(1, 1, 2000).DayNumber());
    EXPECT_EQ(TDate(29, 2, 100).DayNumber(), 0u);  // 100 is not a leap year, 2000 is
    EXPECT_NE(TDate(29, 2, 2000).DayNumber(), 0u);
}

TEST(TDate, InvalidDatesHaveDayNumberZero) {
    const Triple cases[] = {{0, 1, 1998},  {32, 1, 1998}, {29, 2, 1998}, {29, 2, 1900}, {30, 2, 2000},
                            {31, 4, 1998}, {31, 6, 1998}, {31, 9, 1998}, {31, 11, 1998}, {1, 0, 1998},
                            {1, 13, 1998}, {-1, 5, 1998}};
    for (const auto& c : cases) EXPECT_EQ(TDate(c.day, c.month, c.year).DayNumber(), 0u) << c;
    // These two leap days guard against a check that turns away every 29 February.
    EXPECT_NE(TDate(29, 2, 2000).DayNumber(), 0u);
    EXPECT_NE(TDate(29, 2, 1996).DayNumber(), 0u);
}

// Walking every day of two centuries catches any slip in the month or century terms.
TEST(TDate, ConsecutiveDaysHaveConsecutiveNumbersAndTheirOwnYear) {
    // The day before the walk seeds both running values, so 1 January 1900 is checked like the
    // days after it.
    std::uint32_t previous = TDate(31, 12, 1899).DayNumber();
    int weekday = TDate(31, 12, 1899).WeekDay();
    for (int year = 1900; year <= 2100; ++year) {
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= DaysInMonth(month, year); ++day) {
                const TDate date(day, month, year);
                // This also tests DaysInMonth: a month taken one day too long gives an invalid
                // date numbered 0, and one taken too short leaves a gap at the next first of the
                // month. ASSERT ends the test at the first slip, as later days would fail too.
                ASSERT_EQ(date.DayNumber(), previous + 1) << day << "." << month << "." << year;
                ASSERT_EQ(date.Year(), year) << day << "." << month << "." << year;
                // After Sunday the count wraps: 7 % 7 + 1 = 1, Monday.
                ASSERT_EQ(date.WeekDay(), weekday % 7 + 1);
                previous = date.DayNumber();
                weekday = date.WeekDay();
            }
        }
    }
}

TEST(TDate, LeapYearRule) {
    const struct {
        int year;
        bool leap;
    } cases[] = {{1996, true},  {1998, false}, {1900, false}, {2000, true},
                 {2100, false}, {2400, true},  {2004, true},  {1999, false}};
    for (const auto& c : cases) EXPECT_EQ(TDate::IsLeapYear(c.year), c.leap) << c.year;
}

TEST(TDate, WeekDayNamesOnlyForOneToSeven) {
    EXPECT_STREQ(TDate::WeekDayName(1), "Monday");
    EXPECT_STREQ(TDate::WeekDayName(7), "Sunday");
    EXPECT_EQ(TDate::WeekDayName(0), nullptr);
    EXPECT_EQ(TDate::WeekDayName(8), nullptr);
}

// A month outside 1 to 12 yields "December" rather than null, so a caller cannot tell a bad month
// from the name.
TEST(DateHelpers, MonthNamesAndLengths) {
    EXPECT_STREQ(MonthName(1), "January");
    EXPECT_STREQ(MonthName(3), "March");
    EXPECT_STREQ(MonthName(12), "December");
    EXPECT_STREQ(MonthName(0), "December");
    EXPECT_STREQ(MonthName(13), "December");

    const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int month = 1; month <= 12; ++month) EXPECT_EQ(DaysInMonth(month, 1998), lengths[month - 1]);
    EXPECT_EQ(DaysInMonth(2, 2000), 29);
    EXPECT_EQ(DaysInMonth(2, 1900), 28);
}

TEST(DateHelpers, LongDateNamesTheWeekdayAndTheMonth) {
    EXPECT_EQ(LongDate(27, 1, 2027), "Wednesday 27 January 2027");
    EXPECT_EQ(LongDate(1, 3, 1998), "Sunday 1 March 1998");
    EXPECT_EQ(LongDate(29, 2, 2000), "Tuesday 29 February 2000");
}

// This numbering differs from WeekDay only for Sunday, which is 0 here and 7 there; Monday to
// Saturday are 1 to 6 in both.
TEST(DateHelpers, FirstWeekdayCountsFromSunday) {
    EXPECT_EQ(FirstWeekdaySundayZero(1, 1998), 4);  // Thursday
    EXPECT_EQ(FirstWeekdaySundayZero(3, 1998), 0);  // Sunday
    EXPECT_EQ(FirstWeekdaySundayZero(6, 1998), 1);  // Monday
    EXPECT_EQ(FirstWeekdaySundayZero(8, 1998), 6);  // Saturday
    EXPECT_EQ(FirstWeekdaySundayZero(2, 2000), 2);  // Tuesday
}

TEST(CurrentDate, ReadsTheInstalledClock) {
    wl::LocalTime now;
    now.year = 1998;
    now.month = 3;
    now.day = 10;
    int day = 0, month = 0, year = 0;
    {
        // The inner scope limits the stopped clock to the one call that reads it.
        wl::StoppedClock clock(now, 0);
        CurrentDate(day, month, year);
    }
    // The outer parentheses keep the preprocessor from splitting the macro's arguments at the
    // commas inside the braces.
    EXPECT_EQ((Triple{day, month, year}), (Triple{10, 3, 1998}));
}

}  // namespace

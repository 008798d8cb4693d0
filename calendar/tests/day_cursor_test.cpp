// The keyboard's day cursor: steps by day, week and month across month and year ends, the
// edges of the year view, and the names a screen reader hears.

#include <gtest/gtest.h>

#include "calendar/day_cursor.h"

namespace {

bool Same(CalendarDay a, CalendarDay b) { return a.day == b.day && a.month == b.month && a.year == b.year; }

TEST(DayCursor, StepsCrossMonthAndYearEndsAndStopAtTheEdgesOfTheView) {
    const YearMonth centre{1998, 3};  // the view shows January 1998 to March 1999
    const struct {
        CalendarDay from;
        CursorStep step;
        CalendarDay to;
    } cases[] = {
        {{31, 3, 1998}, CursorStep::DayOn, {1, 4, 1998}},
        {{1, 3, 1998}, CursorStep::DayBack, {28, 2, 1998}},
        {{28, 12, 1998}, CursorStep::WeekOn, {4, 1, 1999}},
        {{3, 3, 1998}, CursorStep::WeekBack, {24, 2, 1998}},
        {{31, 1, 1998}, CursorStep::MonthOn, {28, 2, 1998}},  // the month's last day
        {{15, 5, 1998}, CursorStep::MonthBack, {15, 4, 1998}},
        {{1, 1, 1998}, CursorStep::DayBack, {1, 1, 1998}},      // the view's first day
        {{5, 1, 1998}, CursorStep::WeekBack, {5, 1, 1998}},
        {{20, 1, 1998}, CursorStep::MonthBack, {20, 1, 1998}},
        {{31, 3, 1999}, CursorStep::DayOn, {31, 3, 1999}},      // the view's last day
        {{10, 3, 1999}, CursorStep::MonthOn, {10, 3, 1999}},
    };
    for (const auto& c : cases) {
        const CalendarDay to = MoveCursor(centre, c.from, c.step);
        EXPECT_TRUE(Same(to, c.to)) << c.from.day << "/" << c.from.month << "/" << c.from.year << " step "
                                    << static_cast<int>(c.step) << " gave " << to.day << "/" << to.month << "/"
                                    << to.year;
    }
}

TEST(DayCursor, ADayOutsideTheViewIsBroughtToItsNearestEdge) {
    const YearMonth centre{1998, 3};
    EXPECT_TRUE(Same(ClampToView(centre, {10, 3, 1997}), {1, 1, 1998}));
    EXPECT_TRUE(Same(ClampToView(centre, {10, 3, 2000}), {31, 3, 1999}));
    EXPECT_TRUE(Same(ClampToView(centre, {10, 3, 1998}), {10, 3, 1998}));
    EXPECT_EQ(BoxOfDay(centre, {1, 1, 1998}), 1);
    EXPECT_EQ(BoxOfDay(centre, {5, 3, 1998}), 3);
    EXPECT_EQ(BoxOfDay(centre, {31, 3, 1999}), 15);
    EXPECT_EQ(BoxOfDay(centre, {31, 12, 1997}), 0);
    EXPECT_EQ(BoxOfDay({1998, 1}, {1, 11, 1997}), 1);  // the view starts in the year before
}

TEST(DayCursor, ADayIsNamedByItsLongDateAndTheFlagOfItsNote) {
    EXPECT_EQ(DayName({4, 1, 2027}, 1), "Monday 4 January 2027, red flag");
    EXPECT_EQ(DayName({5, 2, 2027}, 4), "Friday 5 February 2027, purple flag");
    EXPECT_EQ(DayName({29, 2, 2000}, 0), "Tuesday 29 February 2000");
    EXPECT_EQ(DayName({1, 3, 1998}, 99), "Sunday 1 March 1998");  // no flag chosen
}

}  // namespace

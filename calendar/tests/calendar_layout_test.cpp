// Which month each of the fifteen boxes shows.

#include <gtest/gtest.h>

#include "calendar/calendar_layout.h"

namespace {

TEST(CalendarLayout, TheFirstBoxIsTwoMonthsBeforeTheCentre) {
    struct Case {
        YearMonth centre;
        int box;
        YearMonth shown;
    };
    // Box n shows the month n - 3 places from the centre: January 1999 less two crosses into
    // November 1998, and box 15 of December 1998 is twelve months later.
    const Case cases[] = {
        {{1998, 3}, 1, {1998, 1}}, {{1999, 1}, 1, {1998, 11}}, {{1999, 2}, 1, {1998, 12}},
        {{1999, 2}, 3, {1999, 2}}, {{1998, 12}, 15, {1999, 12}},
    };
    for (const Case& c : cases) EXPECT_EQ(MonthOfBox(c.centre.year, c.centre.month, c.box), c.shown) << c.box;
}

}  // namespace

// Paging the notes book by day and by month.

#include <gtest/gtest.h>

#include "notes/day_paging.h"

namespace {

// Each row carries its paging function as a plain function pointer, so steps by day and by month,
// forward and back, share one table and one loop.
struct Case {
    DayMonthYear from;
    DayMonthYear (*step)(DayMonthYear);
    DayMonthYear to;
};

TEST(DayPaging, DaysAndMonthsAcrossTheirBoundaries) {
    // The row for 28 January 2000 expects 29 February, so cutting the day down to the new month's
    // length is not enough: that would give 28 February. The rows for 1900 hold the century rule:
    // 1900 has no 29 February although 4 divides it, while 2000 has one.
    const Case cases[] = {
        {{28, 2, 1999}, NextDay, {1, 3, 1999}},
        {{28, 2, 2000}, NextDay, {29, 2, 2000}},
        {{31, 12, 1998}, NextDay, {1, 1, 1999}},
        {{30, 4, 1998}, NextDay, {1, 5, 1998}},
        {{1, 3, 2000}, PreviousDayOf, {29, 2, 2000}},
        {{1, 3, 1900}, PreviousDayOf, {28, 2, 1900}},
        {{1, 1, 1999}, PreviousDayOf, {31, 12, 1998}},
        {{31, 1, 1999}, NextMonth, {28, 2, 1999}},
        {{31, 1, 2000}, NextMonth, {29, 2, 2000}},
        {{28, 1, 2000}, NextMonth, {29, 2, 2000}},
        {{27, 1, 1999}, NextMonth, {27, 2, 1999}},
        {{31, 3, 1998}, NextMonth, {30, 4, 1998}},
        {{31, 12, 1998}, NextMonth, {31, 1, 1999}},
        {{30, 1, 1998}, NextMonth, {28, 2, 1998}},
        {{31, 3, 1999}, PreviousMonth, {28, 2, 1999}},
        {{31, 5, 1998}, PreviousMonth, {30, 4, 1998}},
        {{31, 1, 1999}, PreviousMonth, {31, 12, 1998}},
        {{29, 3, 1900}, PreviousMonth, {28, 2, 1900}},
    };
    for (const Case& c : cases) {
        const DayMonthYear got = c.step(c.from);
        EXPECT_EQ(got, c.to) << c.from.day << "." << c.from.month << "." << c.from.year << " -> " << got.day << "."
                             << got.month << "." << got.year;
    }
}

}  // namespace

// The calendar's flag index answers as the list it was built from: the last entry of a date
// counts, only the first `count` entries are looked at, and any flag value comes back as stored.

#include <gtest/gtest.h>

#include "calendar/flag_index.h"

namespace {

TEST(FlagIndex, AnswersAsTheLastMatchingEntryOfTheCountedList) {
    const FlaggedList list = {
        {1998, 3, 10, 1, 0}, {1998, 3, 11, 2, 1}, {1998, 3, 10, 3, 2},  // a duplicate: the later one counts
        {1998, 4, 1, 99, 3}, {-5, 13, 40, -7, 4},                       // values no date has
        {1998, 5, 2, 4, 5},                                             // beyond the count below
    };
    const int count = 5;
    const struct {
        std::int32_t year, month, day, flag;
    } cases[] = {
        {1998, 3, 10, 3}, {1998, 3, 11, 2}, {1998, 4, 1, 99}, {-5, 13, 40, -7},
        {1998, 5, 2, 0},  // not counted
        {1998, 3, 12, 0}, {1998, 11, 3, 0}, {1999, 3, 10, 0},
    };
    const FlagIndex index(list, count);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day));
        EXPECT_EQ(index.Flag(c.year, c.month, c.day), c.flag);
        EXPECT_EQ(index.Flag(c.year, c.month, c.day), FlagForDate(c.year, c.month, c.day, list, count));
    }
    EXPECT_EQ(FlagIndex(list, 100).Flag(1998, 5, 2), 4);  // a count past the list's end takes all of it
    EXPECT_EQ(FlagIndex().Flag(1998, 3, 10), 0);
}

}  // namespace

// Where the calendar puts things: the month of each box, the cell and label of each day, where
// its number and the titles go, and which day or month box lies under a point.

#include <gtest/gtest.h>

#include <vector>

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

// February 1998 begins on a Sunday and fills four rows; August 1998 begins on a Saturday and
// reaches a sixth row.
constexpr MonthShape kFebruary1998{0, 28};
constexpr MonthShape kAugust1998{6, 31};

TEST(CalendarLayout, DaysFillTheGridFromTheWeekdayOfTheFirst) {
    EXPECT_EQ(ShapeOf(1998, 2).first, kFebruary1998.first);
    EXPECT_EQ(ShapeOf(1998, 2).days, kFebruary1998.days);
    EXPECT_EQ(ShapeOf(1998, 8).first, kAugust1998.first);
    EXPECT_EQ(ShapeOf(1998, 8).days, kAugust1998.days);
    const struct { MonthShape shape; int day, column, row; } cases[] = {
        {kFebruary1998, 1, 0, 0}, {kFebruary1998, 7, 6, 0}, {kFebruary1998, 8, 0, 1}, {kFebruary1998, 28, 6, 3},
        {kAugust1998, 1, 6, 0},   {kAugust1998, 2, 0, 1},   {kAugust1998, 31, 1, 5},
    };
    for (const auto& c : cases) {
        const GridCell cell = CellOfDay(c.shape, c.day);
        EXPECT_EQ(cell.column, c.column) << "first " << c.shape.first << ", day " << c.day;
        EXPECT_EQ(cell.row, c.row) << "first " << c.shape.first << ", day " << c.day;
    }
    // Cells at their pitch from the grid's corner: 14 in the small month, 45 in the detail.
    EXPECT_EQ(SmallCellOrigin({10, 10}, {6, 5}), (wl::Point{100, 105}));
    EXPECT_EQ(PanelCellOrigin({0, 0}, {6, 5}), (wl::Point{280, 280}));
}

TEST(CalendarLayout, TheSmallMonthLabelsItsEndsTodayAndTheWeekendsAfterTheFirstRow) {
    const struct { const char* name; MonthShape shape; int today; std::vector<int> labelled; } cases[] = {
        {"February 1998", kFebruary1998, 0, {1, 8, 14, 15, 21, 22, 28}},
        {"February 1998, today the 4th", kFebruary1998, 4, {1, 4, 8, 14, 15, 21, 22, 28}},
        {"August 1998", kAugust1998, 0, {1, 2, 8, 9, 15, 16, 22, 23, 29, 30, 31}},
    };
    for (const auto& c : cases) {
        std::vector<int> labelled;
        for (int day = 1; day <= c.shape.days; ++day)
            if (IsLabelledInSmallMonth(c.shape, day, day == c.today)) labelled.push_back(day);
        EXPECT_EQ(labelled, c.labelled) << c.name;
    }
}

TEST(CalendarLayout, OneDigitDayNumbersStandFurtherInAndTitlesCentreOnTheirLength) {
    const struct { int day, x; } numbers[] = {{1, 4}, {9, 4}, {10, 1}, {31, 1}};
    for (const auto& n : numbers) EXPECT_EQ(DayNumberOffset(n.day), (wl::Point{n.x, 2})) << n.day;
    // "May" and "September" in the small month and the detail; a name long enough to pass the
    // panel's left edge starts at the edge.
    const struct { int left, centre, length, x; } titles[] = {
        {0, 40, 3, 31}, {0, 40, 9, 13}, {140, 130, 9, 243}, {50, 40, 14, 50}, {50, 40, 20, 50},
    };
    for (const auto& t : titles) EXPECT_EQ(TitleLeft(t.left, t.centre, t.length), t.x) << t.length;
}

TEST(CalendarLayout, TheDayUnderAPointIsTheDrawnBoxHoldingItEdgesIncluded) {
    DayBoxTable table;
    ClearDayBoxes(table);
    table[3] = {10, 20, 52, 62};
    table[4] = {55, 20, 97, 62};
    // The table's first and last entries are searched too.
    table[1] = {100, 20, 142, 62};
    table[kDayBoxCount] = {145, 20, 187, 62};
    const struct { wl::Point at; int day; } cases[] = {
        {{10, 20}, 3}, {{52, 62}, 3}, {{53, 62}, 0}, {{9, 20}, 0}, {{52, 63}, 0},
        {{55, 20}, 4}, {{97, 40}, 4}, {{kDayNotDrawn, kDayNotDrawn}, 0},
        {{100, 20}, 1}, {{187, 62}, kDayBoxCount},
    };
    for (const auto& c : cases) EXPECT_EQ(DayBoxAt(table, c.at), c.day) << c.at.x << "," << c.at.y;
}

TEST(CalendarLayout, TheMonthUnderAPointIsTheYearViewBoxHoldingItEdgesIncluded) {
    // Boxes of 110 in five columns 120 apart and three rows 118 apart, from (10, 10).
    MonthBoxTable table;
    for (int n = 1; n <= kMonthBoxCount; ++n) {
        const wl::Rect r = YearBoxRect(n);
        table[n] = {{r.left, r.top, r.right, r.bottom}, 1998, n};
    }
    const struct { wl::Point at; int box; } cases[] = {
        {{10, 10}, 1},   {{120, 120}, 1}, {{121, 10}, 0},   {{130, 10}, 2},  {{10, 128}, 6},
        {{490, 246}, 15}, {{600, 356}, 15}, {{601, 356}, 0}, {{9, 10}, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(MonthBoxAt(table, c.at), c.box) << c.at.x << "," << c.at.y;
}

}  // namespace

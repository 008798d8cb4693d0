/*
 * Checks the layout of the world view as plain values, without a window. ComputeWorldLayout turns
 * a home position and a clock into hour labels, day names, the midnight band and the daylight
 * spans, and a table of cases compares the whole result while smaller tests isolate the rounding,
 * the left edge and damaged positions. The map is cut into bands 24 pixels wide, one per hour, and
 * the hours are counted from the home band. The remaining tests cover the drawing order, the home
 * time text and the zone grid.
 */
#include "world/world_time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "world/world_overlays.h"

namespace {

constexpr wl::Color kBlue = wl::Rgb(0, 0, 255);
constexpr wl::Color kBlack = wl::Rgb(0, 0, 0);

// band picks the label to look at; the other fields are what it must hold.
struct LabelCheck {
    int band, hour, x;
    bool drawn;
};

// name, homeX and clock are the input and the rest is expected output. The clock lists hour,
// minute, day, month and year.
struct LayoutCase {
    const char* name;
    int homeX;
    WorldClock clock;
    // The rows fit minutePixels = minute * 2 / 5 - offset in whole numbers: 14:37 with offset 18
    // gives 14 - 18 = -4. A label then stands at x = 25 + 24 * band - minutePixels, so band 8 is
    // at 25 + 192 + 4 = 221.
    int band, offset, minutePixels;
    // The band where the later day begins. Home band 8 at 14:37 puts it 10 bands east, at 18. At
    // 08:00 bands 0 and 24 both show hour 0, and 24 is the one expected.
    int midnightBand;
    // True when midnight lies east of the home band, so that home is still in the earlier day. At
    // 00:00 the home band is itself the midnight band, and the earlier day is yesterday.
    bool earlierDayIsToday;
    // In every row this is six bands past midnight, wrapped after 24 bands: midnight band 14 gives
    // 20 * 24 = 480, and band 18 gives 24 bands, which wraps to 0.
    int sunriseLine;
    // Start and width of each daylit stretch. The widths add up to 285, half of the 570-pixel map,
    // and a stretch that passes the right edge goes on at 0: from 480, 90 pixels fit and 195
    // follow from the left.
    std::vector<DaySpan> spans;
    const char* earlierName;
    const char* laterName;
    std::vector<LabelCheck> labels;
};

// Sunday 22 February 1998; Sunday 1 March 1998 (the day before is Saturday 28 February);
// Thursday 1 January 1998.
const LayoutCase kLayoutCases[] = {
    {"200 at 14:37", 200, {14, 37, 22, 2, 1998}, 8, 18, -4, 18, true, 0, {{0, 285}}, "Sunday", "Monday",
     {{8, 14, 221, true}, {0, 6, 29, true}, {24, 6, 605, true}, {17, 23, 437, true}, {18, 0, 461, true}}},
    {"500 at 03:00", 500, {3, 0, 1, 3, 1998}, 21, 6, -6, 18, false, 0, {{0, 285}}, "Saturday", "Sunday",
     {{21, 3, 535, true}, {17, 23, 439, true}, {18, 0, 463, true}}},
    {"0 at 10:00", 0, {10, 0, 1, 1, 1998}, 0, 9, -9, 14, true, 480, {{480, 90}, {0, 195}}, "Thursday", "Friday",
     {{0, 10, 34, true}, {23, 9, 586, true}, {24, 10, 610, false}}},
    {"0 at 10:59", 0, {10, 59, 1, 1, 1998}, 0, 9, 14, 14, true, 480, {{480, 90}, {0, 195}}, "Thursday", "Friday",
     {{0, 10, 11, false}, {1, 11, 35, true}, {24, 10, 587, true}}},
    {"15 at 00:00", 15, {0, 0, 1, 1, 1998}, 1, 0, 0, 1, false, 168, {{168, 285}}, "Wednesday", "Thursday",
     {{0, 23, 25, true}, {1, 0, 49, true}}},
    {"190 at 08:00", 190, {8, 0, 22, 2, 1998}, 8, 7, -7, 24, true, 144, {{144, 285}}, "Sunday", "Monday",
     {{0, 0, 32, true}, {23, 23, 584, true}, {24, 0, 608, true}}},
    {"200 at 02:00", 200, {2, 0, 1, 1, 1998}, 8, 18, -18, 6, false, 288, {{288, 282}, {0, 3}}, "Wednesday",
     "Thursday", {{8, 2, 235, true}, {0, 18, 43, true}, {24, 18, 619, false}}},
    // A home beyond the map (a damaged file): every band lies west of the home band, so only
    // the left edge hides a label, and band 24 is drawn at 610.
    {"600 at 00:00", 600, {0, 0, 1, 1, 1998}, 25, 9, -9, 25, false, 168, {{168, 285}}, "Wednesday", "Thursday",
     {{0, 23, 34, true}, {1, 0, 58, true}, {24, 23, 610, true}}},
};

TEST(WorldLayout, FollowsHomeAndClockThroughTheEdgeCases) {
    for (const LayoutCase& c : kLayoutCases) {
        SCOPED_TRACE(c.name);
        const WorldLayout layout = ComputeWorldLayout(c.homeX, c.clock);
        EXPECT_EQ(layout.home.band, c.band);
        EXPECT_EQ(layout.home.offset, c.offset);
        EXPECT_EQ(layout.minutePixels, c.minutePixels);
        EXPECT_EQ(layout.midnightBand, c.midnightBand);
        EXPECT_EQ(layout.earlierDayIsToday, c.earlierDayIsToday);
        EXPECT_EQ(layout.sunriseLine, c.sunriseLine);
        EXPECT_EQ(layout.daySpans, c.spans);
        // The day names keep their places and colours in every case; only the texts change.
        EXPECT_EQ(layout.earlierDayName, (PlacedText{c.earlierName, {26, 325}, kBlue}));
        EXPECT_EQ(layout.laterDayName, (PlacedText{c.laterName, {535, 325}, kBlack}));
        for (const LabelCheck& l : c.labels) {
            SCOPED_TRACE("band " + std::to_string(l.band));
            const HourLabel& label = layout.labels[l.band];
            EXPECT_EQ(label.hour, l.hour);
            EXPECT_EQ(label.x, l.x);
            EXPECT_EQ(label.drawn, l.drawn);
        }
        // Labels west of the midnight band take the earlier day's blue, the rest the later day's
        // black. With midnight at band 25, beyond the last label, all are blue.
        for (const HourLabel& label : layout.labels)
            EXPECT_EQ(label.colour, label.band < c.midnightBand ? kBlue : kBlack) << "band " << label.band;
    }
}

TEST(WorldLayout, HourLabelIsTextBesideATick) {
    // The text starts 6 pixels left of the tick at x = 221. A one-digit hour is padded with a
    // space to two characters.
    const HourLabel label = ComputeWorldLayout(200, {14, 37, 22, 2, 1998}).labels[8];
    EXPECT_EQ(label.text, "14");
    EXPECT_EQ(label.textAt, (wl::Point{215, 312}));
    EXPECT_EQ(label.tickFrom, (wl::Point{221, 302}));
    EXPECT_EQ(label.tickTo, (wl::Point{221, 310}));
    EXPECT_EQ(ComputeWorldLayout(200, {14, 37, 22, 2, 1998}).labels[0].text, " 6");
}

// Home 200 gives 210 / 24 = 8.75, so band 8 and offset 0.75 * 24 = 18. Home 0 gives a fraction
// whose product with 24 falls just short of 10 and is cut to 9, so exact integer arithmetic would
// fail here.
TEST(WorldLayout, HomeOffsetKeepsTheSinglePrecisionRounding) {
    // home x + 10: 10/24 and 25/24 round below the true quotient, 210/24 is exact.
    const struct { int homeX, band, offset; } cases[] = {
        {0, 0, 9}, {15, 1, 0}, {200, 8, 18}, {190, 8, 7}, {500, 21, 6}, {-10, 0, 0}, {559, 23, 17}, {600, 25, 9},
    };
    for (const auto& c : cases) {
        const HomeBand home = HomeBandOf(c.homeX);
        EXPECT_EQ(home.band, c.band) << c.homeX;
        EXPECT_EQ(home.offset, c.offset) << c.homeX;
    }
}

TEST(WorldLayout, DamagedHomePositionsStillGiveHoursOfTheDay) {
    // The smallest int is written as a difference because 2147483648 does not fit in an int.
    // Negative positions matter because % in C++ keeps the sign of its left operand, which could
    // give an hour below 0.
    for (int homeX : {-2147483647 - 1, -1000, 2147483647}) {
        const WorldLayout layout = ComputeWorldLayout(homeX, {23, 59, 31, 12, 1999});
        for (const HourLabel& label : layout.labels) {
            EXPECT_GE(label.hour, 0) << homeX;
            EXPECT_LT(label.hour, 24) << homeX;
        }
        EXPECT_GE(layout.sunriseLine, 0);
        EXPECT_LT(layout.sunriseLine, 570);
    }
}

// With home at band 0 nothing lies to the west, so the order is simply 0 to 24.
TEST(WorldLayout, LabelsAreWrittenFromTheHomeBandEastwardsThenWestwards) {
    EXPECT_EQ(HourLabelOrder(21), (std::vector<int>{21, 22, 23, 24, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10,
                                                     9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(HourLabelOrder(0).front(), 0);
    EXPECT_EQ(HourLabelOrder(0).back(), 24);
}

// 12:09 and 12:10 stand on either side of the point where the minute stops needing a leading zero.
TEST(HomeTimeText, IsFiveCharactersWithAPaddedHourAndTwoMinuteDigits) {
    const struct { int hour, minute; const char* text; } cases[] = {
        {9, 5, " 9:05"}, {10, 0, "10:00"}, {0, 7, " 0:07"}, {14, 30, "14:30"}, {23, 59, "23:59"},
        {12, 9, "12:09"}, {12, 10, "12:10"}, {12, 59, "12:59"},
    };
    for (const auto& c : cases) EXPECT_EQ(HomeTimeText(c.hour, c.minute), c.text);
}

TEST(WorldLayout, LabelsAtTheMapsLeftEdgeAreDrawnOnlyClearOfIt) {
    // Home at 0 puts band 0 east of home, where a label needs x > 25; home at 15 puts it west,
    // where x > 22 is enough. The minute moves the label 2 pixels every 5 minutes.
    const struct { int homeX, minute, x; bool drawn; } cases[] = {
        {0, 20, 26, true}, {0, 23, 25, false}, {0, 25, 24, false},
        {15, 0, 25, true}, {15, 3, 24, true}, {15, 5, 23, true}, {15, 8, 22, false},
    };
    // Home 0 has offset 9, so at 10:20 the label is at 25 + 9 - 8 = 26 and at 10:23 at 25 + 9 - 9
    // = 25, which is already hidden.
    for (const auto& c : cases) {
        const HourLabel label = ComputeWorldLayout(c.homeX, {10, c.minute, 1, 1, 1998}).labels[0];
        EXPECT_EQ(label.x, c.x) << c.homeX << " at 10:" << c.minute;
        EXPECT_EQ(label.drawn, c.drawn) << c.homeX << " at 10:" << c.minute;
    }
}

// The 23 lines stand 24 pixels apart, from 49 to 49 + 22 * 24 = 577, so entry 11 is zone 0. Each
// text starts 19 pixels left of its line.
TEST(TimeGrid, CountsZonesFromMinusElevenToElevenLeftOfTheirLines) {
    const auto grid = TimeGrid();
    EXPECT_EQ(grid.front().lineX, 49);
    EXPECT_EQ(grid.front().text, "-11");
    EXPECT_EQ(grid.front().textAt, (wl::Point{30, 1}));
    EXPECT_EQ(grid[11].text, "0");
    EXPECT_EQ(grid.back().lineX, 577);
    EXPECT_EQ(grid.back().text, "11");
    EXPECT_EQ(grid.back().textAt, (wl::Point{558, 1}));
    EXPECT_EQ(grid.back().top, 30);
    EXPECT_EQ(grid.back().bottom, 260);
}

}  // namespace

// The calendar's pictures, drawn on bitmaps without a window: the day grid of small and
// detailed months, labelled days, cell colours, markers, flags and the hit tables.

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <QImage>
#include <gtest/gtest.h>

#include "calendar/calendar_layout.h"
#include "calendar/month_drawing.h"
#include "platform/dc.h"
#include "platform/gdi.h"

namespace {

// Fields run day, month, year. March 1998 is thus the current month in these pictures, and another
// month takes the `other` colour passed in.
constexpr CalendarDay kToday{10, 3, 1998};
const wl::Rect kBox{10, 10, 120, 120};

QRgb Q(wl::Color c) { return qRgb(c.R(), c.G(), c.B()); }
QRgb Face() { return Q(wl::GetSysColor(wl::COLOR_BTNFACE)); }
constexpr QRgb kBlack = qRgb(0, 0, 0);

// The calendar's bitmaps, loaded from the resources.
struct Pictures {
    // The two sets point into this object's own bitmaps, so a copy of a Pictures would still point
    // at the bitmaps of the first one.
    Pictures() {
        for (int i = 0; i < 4; ++i) {
            markers[i] = wl::Bitmap::FromResource(kMarkerResources[i]);
            opaque[i] = wl::Bitmap::FromResource(kOpaqueFlagResources[i]);
            masked[i] = wl::Bitmap::FromResource(kMaskedFlagResources[i]);
            markerSet.byColour[i] = &markers[i];
            flagSet.opaque[i] = &opaque[i];
            flagSet.masked[i] = &masked[i];
        }
        mask = wl::Bitmap::FromResource(kFlagMaskResource);
        flagSet.mask = &mask;
    }
    std::array<wl::Bitmap, 4> markers, opaque, masked;
    wl::Bitmap mask;
    MarkerBitmaps markerSet;
    FlagBitmaps flagSet;
};

// gtest builds a new fixture for each test, so list, count and day boxes start empty. Flags have
// to be added before the picture that should show them, because Small and Panel build their
// FlagIndex from the list on each call.
class MonthDrawingTest : public ::testing::Test {
protected:
    // A fatal failure here skips the test body, so a mask or marker that did not load is reported
    // as such and not as a wrong pixel.
    void SetUp() override {
        ASSERT_FALSE(pictures.mask.IsNull());
        for (const auto& m : pictures.markers) ASSERT_FALSE(m.IsNull());
    }
    void Flag(int year, int month, int day, int flag) {
        // The last field is the entry's own position. `count` must grow with the list, because
        // FlagIndex looks only at the first `count` entries.
        list.push_back({year, month, day, flag, count});
        ++count;
    }
    // Each picture starts on a black canvas.
    const QImage& Small(int year, int month, wl::Color other = kOtherMonthCell) {
        canvas.Image().fill(Qt::black);
        wl::MemoryDC dc(canvas);
        DrawSmallMonth(dc, year, month, kBox, kToday, other, FlagIndex(list, count), pictures.markerSet);
        // This refers to the one shared canvas. The next Small or Panel call paints over it, so
        // pixels must be read, or the picture copied, before then.
        return canvas.Image();
    }
    const QImage& Panel(int year, int month, wl::Color other = kOtherMonthCell) {
        canvas.Image().fill(Qt::black);
        wl::MemoryDC dc(canvas);
        // Also refreshes `dayBoxes`, but only for the days of this month; entries of later days
        // keep what they held.
        DrawMonthPanel(dc, year, month, kDetailPanel, kToday, other, FlagIndex(list, count), pictures.flagSet, dayBoxes);
        return canvas.Image();
    }
    // Cells whose top-left corner carries the black outline, by grid position.
    static std::vector<GridCell> DrawnCells(const QImage& img, bool small) {
        std::vector<GridCell> cells;
        // Row by row, left to right, which is day order: front() is the cell of the 1st and back()
        // that of the last day.
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 7; ++c) {
                const wl::Point p = small ? SmallCellOrigin(kBox.TopLeft(), {c, r})
                                          : PanelCellOrigin(kDetailPanel.TopLeft(), {c, r});
                if (img.pixel(p.x, p.y) == kBlack) cells.push_back({c, r});
            }
        return cells;
    }
    static int BlackInside(const QImage& img, wl::Point cell, int size) {
        // Both loops run from 1 to size - 2 and so leave out the one-pixel outline; what they
        // count is the ink of the day number.
        int n = 0;
        for (int y = cell.y + 1; y < cell.y + size - 1; ++y)
            for (int x = cell.x + 1; x < cell.x + size - 1; ++x) n += img.pixel(x, y) == kBlack;
        return n;
    }

    Pictures pictures;
    wl::Bitmap canvas{650, 490};
    FlaggedList list{};
    int count = 0;
    DayBoxTable dayBoxes{};
};

TEST_F(MonthDrawingTest, MarchNinetyEightStartsOnSundayAndLabelsItsEdgeDays) {
    const QImage& img = Small(1998, 3);
    const std::vector<GridCell> cells = DrawnCells(img, true);
    ASSERT_EQ(cells.size(), 31u);
    EXPECT_EQ(cells.front().column, 0);
    EXPECT_EQ(cells.front().row, 0);
    // The 31st has index 30 from the first cell, and 30 / 7 gives row 4.
    EXPECT_EQ(cells.back().row, 4);

    const MonthShape shape = ShapeOf(1998, 3);
    std::set<int> labelled;
    for (int day = 1; day <= 31; ++day)
        if (BlackInside(img, SmallCellOrigin(kBox.TopLeft(), CellOfDay(shape, day)), kSmallCellSize) > 0)
            labelled.insert(day);
    // Sundays 1, 8, 15, 22 and 29 and Saturdays 14, 21 and 28 carry numbers, as do today (10) and
    // the last day (31). The 7th is a Saturday too but stays without one.
    EXPECT_EQ(labelled, (std::set<int>{1, 8, 10, 14, 15, 21, 22, 28, 29, 31}));
}

TEST_F(MonthDrawingTest, MonthsTakeTheirCellsAndRows) {
    struct Case {
        int year, month, cells, firstColumn, rows;
    };
    // Rows are the blanks before the 1st plus the days, divided by 7 and rounded up: February 1998
    // has 0 + 28 = 28, four rows; May 1998 has 5 + 31 = 36, six rows.
    const Case cases[] = {
        {1998, 2, 28, 0, 4},
        {2000, 2, 29, 2, 5},
        {1998, 9, 30, 2, 5},
        {1998, 5, 31, 5, 6},  // starts on a Friday
    };
    for (const Case& c : cases) {
        // Reads as month then year in a failure message: 51998 is May 1998.
        SCOPED_TRACE(c.month * 10000 + c.year);
        for (bool small : {true, false}) {
            const QImage& img = small ? Small(c.year, c.month) : Panel(c.year, c.month);
            const std::vector<GridCell> cells = DrawnCells(img, small);
            // Fatal on purpose: front() and back() below are undefined on an empty vector.
            ASSERT_EQ(static_cast<int>(cells.size()), c.cells);
            EXPECT_EQ(cells.front().column, c.firstColumn);
            EXPECT_EQ(cells.front().row, 0);
            EXPECT_EQ(cells.back().row + 1, c.rows);
            // The cells before the 1st are not drawn: the panel face shows there.
            const wl::Point blank = small ? SmallCellOrigin(kBox.TopLeft(), {0, 0}) : PanelCellOrigin({0, 0}, {0, 0});
            // With first column 0 the top-left cell is the 1st itself, so there is no blank cell
            // to look at.
            if (c.firstColumn > 0) {
                EXPECT_EQ(img.pixel(blank.x + 5, blank.y + 5), Face());
            }
        }
    }
}

TEST_F(MonthDrawingTest, MarkersFollowColourOrderWithoutGaps) {
    Flag(1998, 4, 20, note::kPurple);
    Flag(1998, 4, 3, note::kRed);
    Flag(1998, 4, 9, note::kRed);
    Flag(1998, 5, 1, note::kBlue);  // another month
    const QImage& img = Small(1998, 4);
    const int y = kBox.top + 100;
    // Marker places start at left + 74 and step by 9. The two red days share one marker, and
    // purple, last in colour order, moves up to the second place because April has no blue or
    // green. The third and fourth places, at 92 and 101, stay empty.
    EXPECT_EQ(img.pixel(kBox.left + 74, y), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(kBox.left + 77, y + 3), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(kBox.left + 78, y), Face());  // the marker area beyond the 4 x 4 picture
    EXPECT_EQ(img.pixel(kBox.left + 83, y), qRgb(128, 0, 128));
    EXPECT_EQ(img.pixel(kBox.left + 92, y), Face());
    EXPECT_EQ(img.pixel(kBox.left + 101, y), Face());
}

TEST_F(MonthDrawingTest, FlagColoursOutsideOneToFourDrawNothing) {
    // Copied because all the pictures in this test are drawn on the same canvas.
    const QImage plainSmall = Small(1998, 4).copy();
    const QImage plainPanel = Panel(1998, 4).copy();
    // The day comes from the count before the call, so the flags land on 3, 4, 5 and 6 April.
    // FlagIndex returns stored values unchanged, so the drawing has to keep these out of its
    // four-entry bitmap arrays, where colour 5 would be index 4.
    for (int flag : {0, 5, 99, -1}) Flag(1998, 4, 3 + count, flag);
    EXPECT_EQ(Small(1998, 4), plainSmall);
    EXPECT_EQ(Panel(1998, 4), plainPanel);
}

TEST_F(MonthDrawingTest, CellColoursTellTodayTheCurrentMonthAndOtherMonths) {
    MonthBoxTable boxes{};
    wl::MemoryDC dc(canvas);
    DrawYearView(dc, {1998, 3}, kToday, FlagIndex(list, count), pictures.markerSet, boxes);
    const QImage& img = canvas.Image();
    auto cellColour = [&](int n, int day) {
        const MonthBox& b = boxes[n];
        const wl::Point at = SmallCellOrigin({b.box.left, b.box.top}, CellOfDay(ShapeOf(b.year, b.month), day));
        return img.pixel(at.x + 10, at.y + 10);  // a corner the day number never reaches
    };
    EXPECT_EQ(cellColour(3, 10), qRgb(0, 255, 255));
    EXPECT_EQ(cellColour(3, 11), qRgb(255, 255, 196));
    EXPECT_EQ(cellColour(3, 1), qRgb(255, 255, 196));
    // Box 1 is January 1998 and box 15 March 1999: the same day number, or even the same day and
    // month, is not enough to colour a cell.
    EXPECT_EQ(cellColour(1, 10), qRgb(255, 255, 255));
    EXPECT_EQ(cellColour(15, 10), qRgb(255, 255, 255));  // March of the next year
}

TEST_F(MonthDrawingTest, FlagsGoThroughTheMaskInTodaysMonthAndOpaqueElsewhere) {
    Flag(1998, 3, 11, note::kRed);
    Flag(1998, 4, 11, note::kRed);
    // Grey differs from both the white of the opaque pictures and the current-month yellow. White
    // at the flag's background in April therefore comes from the picture covering the cell, while
    // yellow in March is the cell showing through the mask.
    const wl::Color grey = wl::Rgb(200, 200, 200);
    // (8, 3) of the flag picture is red; (1, 1) is its background.
    auto flagPixel = [&](const QImage& img, int year, int month, int fx, int fy) {
        const wl::Point cell = PanelCellOrigin({0, 0}, CellOfDay(ShapeOf(year, month), 11));
        return img.pixel(cell.x + kFlagOffset.x + fx, cell.y + kFlagOffset.y + fy);
    };
    const QImage& march = Panel(1998, 3, grey);
    EXPECT_EQ(flagPixel(march, 1998, 3, 9, 4), qRgb(255, 0, 0));
    EXPECT_EQ(flagPixel(march, 1998, 3, 1, 1), qRgb(255, 255, 196));
    // Drawn only after March's pixels were checked, since it replaces them on the canvas.
    const QImage& april = Panel(1998, 4, grey);
    EXPECT_EQ(flagPixel(april, 1998, 4, 9, 4), qRgb(255, 0, 0));
    EXPECT_EQ(flagPixel(april, 1998, 4, 1, 1), qRgb(255, 255, 255));
}

TEST_F(MonthDrawingTest, DayBoxesAreRecordedAndUndrawnDaysHoldMinusTen) {
    wl::MemoryDC dc(canvas);
    DrawMonthDetail(dc, {{}, 1998, 5}, kToday, FlagIndex(list, count), pictures.flagSet, dayBoxes);
    // Cells are 45 apart from (10, 55) and their boxes reach 43 further. 1 May is in column 5, so
    // its left is 10 + 5 * 45 = 235; the 31st has index 5 + 30 = 35, which is column 0 of row 5,
    // with top 55 + 225 = 280.
    EXPECT_EQ(dayBoxes[1], (HitBox{235, 55, 278, 98}));   // Friday
    EXPECT_EQ(dayBoxes[31], (HitBox{10, 280, 53, 323}));  // the sixth row
    // Uses the table May has just filled, so entries 29 to 31 hold real boxes unless they are
    // cleared before February is drawn.
    DrawMonthDetail(dc, {{}, 1998, 2}, kToday, FlagIndex(list, count), pictures.flagSet, dayBoxes);
    EXPECT_EQ(dayBoxes[1], (HitBox{10, 55, 53, 98}));
    EXPECT_EQ(dayBoxes[28], (HitBox{280, 190, 323, 233}));
    for (int d = 29; d <= kDayBoxCount; ++d) EXPECT_EQ(dayBoxes[d], (HitBox{-10, -10, -10, -10})) << d;
    EXPECT_EQ(DayBoxAt(dayBoxes, {53, 98}), 1);   // edges belong to the box
    EXPECT_EQ(DayBoxAt(dayBoxes, {54, 60}), 0);   // between two cells
    // With edges included, this point lies exactly on the box of an undrawn day, so comparing
    // edges alone would report a hit.
    EXPECT_EQ(DayBoxAt(dayBoxes, {-10, -10}), 0);  // undrawn days never match
}

TEST_F(MonthDrawingTest, YearViewFillsTheMonthBoxes) {
    MonthBoxTable boxes{};
    wl::MemoryDC dc(canvas);
    DrawYearView(dc, {1998, 3}, kToday, FlagIndex(list, count), pictures.markerSet, boxes);
    // Boxes count from 1; entry 0 is left as it was.
    EXPECT_EQ(boxes[0].year, 0);
    // Boxes are 110 wide and high, 120 apart across and 118 down, five to a row. Box 15 is column
    // 4 of row 2: left 10 + 480, top 10 + 236.
    EXPECT_EQ(boxes[1].box, (HitBox{10, 10, 120, 120}));
    EXPECT_EQ(boxes[5].box, (HitBox{490, 10, 600, 120}));
    EXPECT_EQ(boxes[6].box, (HitBox{10, 128, 120, 238}));
    EXPECT_EQ(boxes[15].box, (HitBox{490, 246, 600, 356}));
    // With March in box 3 the view starts in January 1998, so boxes 13 to 15 are January to March
    // 1999.
    for (int n = 1; n <= 15; ++n) {
        EXPECT_EQ(boxes[n].year, n <= 12 ? 1998 : 1999) << n;
        EXPECT_EQ(boxes[n].month, (n - 1) % 12 + 1) << n;
    }
}

TEST_F(MonthDrawingTest, PanelFrameHasLightAndDarkEdges) {
    const QImage& img = Small(1998, 3);
    const QRgb light = Q(wl::GetSysColor(wl::COLOR_BTNHIGHLIGHT));
    const QRgb dark = Q(wl::GetSysColor(wl::COLOR_BTNSHADOW));
    // The light lines run one pixel inside the left and top edges, leaving the outermost pixels in
    // the face colour. Right and bottom are exclusive, so the dark lines at - 1 are the last
    // pixels of the frame, and the bottom-right corner is dark.
    EXPECT_EQ(img.pixel(kBox.left + 1, kBox.top + 50), light);
    EXPECT_EQ(img.pixel(kBox.left + 50, kBox.top + 1), light);
    EXPECT_EQ(img.pixel(kBox.right - 1, kBox.top + 50), dark);
    EXPECT_EQ(img.pixel(kBox.left + 50, kBox.bottom - 1), dark);
    EXPECT_EQ(img.pixel(kBox.right - 1, kBox.bottom - 1), dark);
    EXPECT_EQ(img.pixel(kBox.left, kBox.top), Face());
}

TEST_F(MonthDrawingTest, SmallMonthNumbersAreCrispAndClearOfTheirCellOutlines) {
    // Every labelled number of a year's small months: binary ink, a blank row above the bottom
    // outline and a blank column before the right one, and a blank column between two digits.
    for (int month = 1; month <= 12; ++month) {
        // kToday is in 1998, so every cell of 2026 has the plain other-month background that the
        // ink check compares with.
        const QImage& img = Small(2026, month);
        const MonthShape shape = ShapeOf(2026, month);
        for (int day = 1; day <= shape.days; ++day) {
            if (!IsLabelledInSmallMonth(shape, day, false)) continue;
            SCOPED_TRACE(std::to_string(day) + "/" + std::to_string(month));
            const wl::Point cell = SmallCellOrigin(kBox.TopLeft(), CellOfDay(shape, day));
            // The cell without its outline: offsets 1 to `inner` are the inside pixels, and
            // `inner` itself is the row or column that must stay blank.
            const int inner = kSmallCellSize - 2;
            std::vector<bool> inkColumn(inner, false);
            for (int dy = 1; dy <= inner; ++dy)
                for (int dx = 1; dx <= inner; ++dx) {
                    const QRgb p = img.pixel(cell.x + dx, cell.y + dy);
                    // Smoothed text would leave shades between black and the cell colour and fail
                    // here.
                    ASSERT_TRUE(p == kBlack || p == Q(kOtherMonthCell)) << dx << "," << dy;
                    if (p != kBlack) continue;
                    EXPECT_LT(dy, inner) << "ink on the row above the bottom outline at " << dx;
                    EXPECT_LT(dx, inner) << "ink on the column before the right outline at " << dy;
                    inkColumn[dx - 1] = true;
                }
            const auto first = std::find(inkColumn.begin(), inkColumn.end(), true);
            // base() turns the reverse hit into the position after the last inked column. Ink in
            // columns 2-4 and 6-8 gives the range 2 to 9, where the blank column 5 separates the
            // digits.
            const auto last = std::find(inkColumn.rbegin(), inkColumn.rend(), true).base();
            // Catches a number that was not drawn; without ink, `first` would lie behind `last`
            // and the search below would have no valid range.
            ASSERT_NE(first, inkColumn.end());
            if (day >= 10) {
                EXPECT_NE(std::find(first, last, false), last) << "the two digits run together";
            }
        }
    }
}

TEST_F(MonthDrawingTest, TextStaysInsideItsPanels) {
    // The longest month name, in both panel kinds: nothing is drawn right of the panels. September
    // 2000 has five rows, so no cell lies under the help lines.
    for (bool small : {true, false}) {
        // 1 September 2000 is a Friday: 5 blanks and 30 days make 35 cells, exactly five rows.
        const QImage& img = small ? Small(2000, 9) : Panel(2000, 9);
        const wl::Rect panel = small ? kBox : kDetailPanel;
        for (int y = 0; y < panel.bottom; ++y)
            for (int x = panel.right; x < panel.right + 40; ++x)
                ASSERT_EQ(img.pixel(x, y), kBlack) << small << " " << x << "," << y;
        if (small) continue;
        // The first help line ends clear of the second, which starts at 230.
        for (int y = kDetailPanel.bottom - 20; y < kDetailPanel.bottom - 6; ++y)
            for (int x = 224; x < 230; ++x) ASSERT_NE(img.pixel(x, y), kBlack) << x << "," << y;
    }
}

}  // namespace

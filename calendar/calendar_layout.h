#pragma once
// Where the calendar puts things: the fifteen month boxes of the year view, the day grid of a
// month, the cells of the small and the detailed month, the markers, and the tables that the
// window uses to find the month or the day under the mouse. No drawing happens here.

#include <array>

#include "platform/geometry.h"

// A day, month and year, as the calendar keeps today.
struct CalendarDay {
    int day = 0;
    int month = 0;
    int year = 0;
};

// A rectangle whose right and bottom edges belong to it.
struct HitBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    constexpr bool Contains(wl::Point p) const { return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom; }
    friend bool operator==(const HitBox&, const HitBox&) = default;
};

// One small month of the year view: its box in window coordinates and the month drawn there.
struct MonthBox {
    HitBox box;
    int year = 0;
    int month = 0;
};

inline constexpr int kMonthBoxCount = 15;
inline constexpr int kDayBoxCount = 34;
// The value of every edge of a day box that was not drawn; no position lies inside it.
inline constexpr int kDayNotDrawn = -10;

// Boxes 1..15; box 0 is never written, so its year stays 0.
using MonthBoxTable = std::array<MonthBox, kMonthBoxCount + 1>;
// Days 1..34 in detail-canvas coordinates; entry 0 is unused.
using DayBoxTable = std::array<HitBox, kDayBoxCount + 1>;

// Sets every edge of days 1..34 to kDayNotDrawn.
void ClearDayBoxes(DayBoxTable& table);

// The last box of 1..15 that contains the point, 0 when none does.
int MonthBoxAt(const MonthBoxTable& table, wl::Point p);
// The first day of 1..34 whose box contains the point, 0 when none does.
int DayBoxAt(const DayBoxTable& table, wl::Point p);

// The shape of a month in the grid: weekday of the 1st (Sunday 0) and its number of days.
struct MonthShape {
    int first = 0;
    int days = 0;
};
MonthShape ShapeOf(int year, int month);

// Grid position of a day: column 0 (Sunday) .. 6, row 0 .. 5.
struct GridCell {
    int column = 0;
    int row = 0;
};
GridCell CellOfDay(const MonthShape& shape, int day);

// Which kind of cell a day gets: today, another day of today's month, or any other month.
enum class CellKind { Today, CurrentMonth, OtherMonth };
CellKind KindOfDay(int year, int month, int day, const CalendarDay& today);
inline bool IsTodaysMonth(int year, int month, const CalendarDay& today) {
    return year == today.year && month == today.month;
}

// The small month: a 110 x 110 box with 12 x 12 cells at a pitch of 14.
inline constexpr int kSmallBoxSize = 110;
inline constexpr int kSmallCellSize = 12;
wl::Point SmallCellOrigin(wl::Point box, GridCell cell);
// Whether the small month writes the number of this day: day 1, the last day, the Sunday and
// the Saturday of every row after the first, and today.
bool IsLabelledInSmallMonth(const MonthShape& shape, int day, bool isToday);
// The left edge of the k-th marker drawn (k = 1 for the first); markers are 6 x 6 areas.
inline constexpr int kMarkerArea = 6;
wl::Point MarkerOrigin(wl::Point box, int k);

// The detailed month: 43 x 43 cells at a pitch of 45.
inline constexpr int kPanelCellSize = 43;
wl::Point PanelCellOrigin(wl::Point panel, GridCell cell);
// The flag of a day sits 8 right and 15 down of its cell's corner, 25 x 20.
inline constexpr wl::Point kFlagOffset{8, 15};
inline constexpr wl::Size kFlagSize{25, 20};

// Where a day number starts inside its cell: 4 right for one digit, 1 for two; 2 down.
wl::Point DayNumberOffset(int day);

// Titles start 3 pixels left of the centre for every letter of the month name, never left of
// the panel.
int TitleLeft(int panelLeft, int centre, int monthNameLength);

// The year view: box n (1..15) in five columns and three rows.
wl::Rect YearBoxRect(int n);
// The month shown in box n when the centre month is in box 3.
struct YearMonth {
    int year = 0;
    int month = 0;
    friend bool operator==(const YearMonth&, const YearMonth&) = default;
};
YearMonth MonthOfBox(int centreYear, int centreMonth, int n);

// The detailed panel: drawn at (0, 0)-(332, 328) of its canvas and shown at (140, 25).
inline constexpr wl::Rect kDetailPanel{0, 0, 332, 328};
inline constexpr wl::Point kDetailShownAt{140, 25};

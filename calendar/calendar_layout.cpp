#include "calendar/calendar_layout.h"

#include <algorithm>

#include "support/date.h"

namespace {

// The year view: boxes 120 apart across and 118 down, starting 10 from the corner.
constexpr int kYearColumns = 5;
constexpr int kYearMargin = 10;
constexpr int kYearPitchX = 120;
constexpr int kYearPitchY = 118;

// The small month's grid starts 6 right and 25 down of its box.
constexpr wl::Point kSmallGrid{6, 25};
constexpr int kSmallPitch = 14;
// Markers at x + 65 + 9k, 100 down.
constexpr int kMarkerLeft = 65;
constexpr int kMarkerPitch = 9;
constexpr int kMarkerTop = 100;

// The detailed month's grid starts 10 right and 55 down of its panel.
constexpr wl::Point kPanelGrid{10, 55};
constexpr int kPanelPitch = 45;

}  // namespace

void ClearDayBoxes(DayBoxTable& table) {
    for (int d = 1; d <= kDayBoxCount; ++d) table[d] = {kDayNotDrawn, kDayNotDrawn, kDayNotDrawn, kDayNotDrawn};
}

int MonthBoxAt(const MonthBoxTable& table, wl::Point p) {
    int found = 0;
    for (int n = 1; n <= kMonthBoxCount; ++n)
        if (table[n].box.Contains(p)) found = n;
    return found;
}

int DayBoxAt(const DayBoxTable& table, wl::Point p) {
    // An undrawn day's box would contain the one point (-10, -10) itself; it must match nothing.
    for (int d = 1; d <= kDayBoxCount; ++d)
        if (table[d].left != kDayNotDrawn && table[d].Contains(p)) return d;
    return 0;
}

MonthShape ShapeOf(int year, int month) { return {FirstWeekdaySundayZero(month, year), DaysInMonth(month, year)}; }

GridCell CellOfDay(const MonthShape& shape, int day) {
    const int i = day + shape.first;  // cell number, counting from 1
    return {(i - 1) % 7, (i - 1) / 7};
}

CellKind KindOfDay(int year, int month, int day, const CalendarDay& today) {
    if (!IsTodaysMonth(year, month, today)) return CellKind::OtherMonth;
    return day == today.day ? CellKind::Today : CellKind::CurrentMonth;
}

wl::Point SmallCellOrigin(wl::Point box, GridCell cell) {
    return {box.x + kSmallGrid.x + kSmallPitch * cell.column, box.y + kSmallGrid.y + kSmallPitch * cell.row};
}

bool IsLabelledInSmallMonth(const MonthShape& shape, int day, bool isToday) {
    if (day == 1 || day == shape.days || isToday) return true;
    const GridCell cell = CellOfDay(shape, day);
    return cell.row > 0 && (cell.column == 0 || cell.column == 6);
}

wl::Point MarkerOrigin(wl::Point box, int k) { return {box.x + kMarkerLeft + kMarkerPitch * k, box.y + kMarkerTop}; }

wl::Point PanelCellOrigin(wl::Point panel, GridCell cell) {
    return {panel.x + kPanelGrid.x + kPanelPitch * cell.column, panel.y + kPanelGrid.y + kPanelPitch * cell.row};
}

wl::Point DayNumberOffset(int day) { return {day < 10 ? 4 : 1, 2}; }

int TitleLeft(int panelLeft, int centre, int monthNameLength) {
    return std::max(panelLeft, panelLeft + centre - 3 * monthNameLength);
}

wl::Rect YearBoxRect(int n) {
    const int column = (n - 1) % kYearColumns;
    const int row = (n - 1) / kYearColumns;
    const int x = kYearMargin + kYearPitchX * column;
    const int y = kYearMargin + kYearPitchY * row;
    return {x, y, x + kSmallBoxSize, y + kSmallBoxSize};
}

YearMonth MonthOfBox(int centreYear, int centreMonth, int n) {
    // Months counted from January of year 0, so that stepping over year ends is plain division.
    const int index = centreYear * 12 + (centreMonth - 1) - 2 + (n - 1);
    const int year = index >= 0 ? index / 12 : (index - 11) / 12;
    return {year, index - year * 12 + 1};
}

/*
 * Works out month steps, box numbers and view limits on one running month number, so a year end
 * needs no special case, while day steps walk the calendar one day at a time. MoveCursor tries a
 * step and keeps it only when BoxOfDay finds a box for the result. No state is held here: the
 * caller passes in the centre month and the cursor.
 */
#include "calendar/day_cursor.h"

#include <algorithm>

#include "notes/notes_file.h"
#include "support/date.h"

namespace {

// Months counted from January of year 0.
int MonthIndex(int year, int month) { return year * 12 + month - 1; }

CalendarDay FromMonthIndex(int index, int day) {
    // Rounds down below zero, where plain division would round towards zero: index -1 gives year
    // -1, month 12.
    const int year = index >= 0 ? index / 12 : (index - 11) / 12;
    const int month = index - year * 12 + 1;
    return {std::min(day, DaysInMonth(month, year)), month, year};
}

}  // namespace

CalendarDay AddDays(CalendarDay d, int days) {
    for (; days > 0; --days) {
        if (++d.day > DaysInMonth(d.month, d.year)) {
            d.day = 1;
            if (++d.month > 12) {
                d.month = 1;
                ++d.year;
            }
        }
    }
    for (; days < 0; ++days) PreviousDay(d.day, d.month, d.year);
    return d;
}

CalendarDay AddMonths(CalendarDay d, int months) { return FromMonthIndex(MonthIndex(d.year, d.month) + months, d.day); }

int BoxOfDay(YearMonth centre, CalendarDay d) {
    // The centre month sits in box 3, so two months earlier is box 1 and twelve later is box 15.
    const int box = MonthIndex(d.year, d.month) - MonthIndex(centre.year, centre.month) + 3;
    return box >= 1 && box <= kMonthBoxCount ? box : 0;
}

CalendarDay ClampToView(YearMonth centre, CalendarDay d) {
    const int first = MonthIndex(centre.year, centre.month) - 2;
    const int last = first + kMonthBoxCount - 1;
    const int at = MonthIndex(d.year, d.month);
    if (at < first) return FromMonthIndex(first, 1);
    // FromMonthIndex cuts the 31 to the length of the last month.
    if (at > last) return FromMonthIndex(last, 31);
    return d;
}

// A step out of view is dropped whole, not shortened: WeekOn from the 25th of a 30-day last month
// stays on the 25th.
CalendarDay MoveCursor(YearMonth centre, CalendarDay cursor, CursorStep step) {
    CalendarDay to = cursor;
    switch (step) {
        case CursorStep::DayBack: to = AddDays(cursor, -1); break;
        case CursorStep::DayOn: to = AddDays(cursor, 1); break;
        case CursorStep::WeekBack: to = AddDays(cursor, -7); break;
        case CursorStep::WeekOn: to = AddDays(cursor, 7); break;
        case CursorStep::MonthBack: to = AddMonths(cursor, -1); break;
        case CursorStep::MonthOn: to = AddMonths(cursor, 1); break;
    }
    // At the edge of the view the cursor stays where it was.
    return BoxOfDay(centre, to) ? to : cursor;
}

std::string LongDate(CalendarDay d) { return ::LongDate(d.day, d.month, d.year); }

std::string DayName(CalendarDay d, int flagColour) {
    std::string name = LongDate(d);
    if (const std::string_view flag = note::FlagName(flagColour); !flag.empty())
        name += ", " + std::string(flag) + " flag";
    return name;
}

#pragma once
// The keyboard's day cursor over the fifteen months of the year view, and the names a screen
// reader hears for the days. No drawing happens here.

#include <string>

#include "calendar/calendar_layout.h"

// The day `days` later (earlier when negative).
CalendarDay AddDays(CalendarDay d, int days);
// The same day `months` later, or the month's last day when it is shorter.
CalendarDay AddMonths(CalendarDay d, int months);

// The box (1..15) that shows the day's month in the year view centred on `centre`; 0 if none.
int BoxOfDay(YearMonth centre, CalendarDay d);
// The day, or the nearest day the year view shows.
CalendarDay ClampToView(YearMonth centre, CalendarDay d);

enum class CursorStep { DayBack, DayOn, WeekBack, WeekOn, MonthBack, MonthOn };
// Where the cursor goes for a step; it never leaves the year view.
CalendarDay MoveCursor(YearMonth centre, CalendarDay cursor, CursorStep step);

// "Monday 4 January 2027".
std::string LongDate(CalendarDay d);
// A day as a screen reader hears it: the long date, and the flag of its note if it has one
// ("Monday 4 January 2027, red flag").
std::string DayName(CalendarDay d, int flagColour);

/*
 * Steps a date by one day or one month on a copy, so the caller's date stays as it was. Day steps
 * roll over at the month's end; month steps fit the day to the month they reach.
 */
#include "notes/day_paging.h"

#include "support/date.h"

namespace {

// Days of 28 and more are fitted into a shorter month; 31 becomes 30 in a thirty-day month.
int FitDay(int day, int month, int year) {
    if (day < 28) return day;
    if (month == 2) return TDate::IsLeapYear(year) ? 29 : 28;
    if ((month == 4 || month == 6 || month == 9 || month == 11) && day == 31) return 30;
    return day;
}

}  // namespace

DayMonthYear NextDay(DayMonthYear d) {
    if (++d.day <= DaysInMonth(d.month, d.year)) return d;
    d.day = 1;
    if (++d.month > 12) {
        d.month = 1;
        ++d.year;
    }
    return d;
}

DayMonthYear PreviousDayOf(DayMonthYear d) {
    PreviousDay(d.day, d.month, d.year);
    return d;
}

DayMonthYear NextMonth(DayMonthYear d) {
    if (++d.month > 12) {
        d.month = 1;
        ++d.year;
        return d;
    }
    // The fitted day is not remembered: 31 January 2023 goes to 28 February and then to 28 March.
    d.day = FitDay(d.day, d.month, d.year);
    return d;
}

DayMonthYear PreviousMonth(DayMonthYear d) {
    if (--d.month < 1) {
        d.month = 12;
        --d.year;
        return d;
    }
    d.day = FitDay(d.day, d.month, d.year);
    return d;
}

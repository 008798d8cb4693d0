#pragma once
// The date value and the small calendar helpers the windows share. Dates travel as a
// (day, month, year) triple of plain ints with the year in full; the value type turns a
// triple into a Julian day number for weekdays and date arithmetic.

#include <cstdint>
#include <string>

class TDate {
public:
    // A year below 100 counts as 1900 + year. An invalid date (month outside 1..12, day
    // outside the month) gets day number 0.
    TDate(int day, int month, int year);

    std::uint32_t DayNumber() const { return dayNumber_; }
    // 1 Monday .. 7 Sunday.
    int WeekDay() const;
    // The Gregorian calendar year the day number falls in.
    int Year() const;

    static bool IsLeapYear(int year);
    // "Monday" .. "Sunday" for 1..7, nullptr for any other number.
    static const char* WeekDayName(int weekday);

private:
    std::uint32_t dayNumber_;
};

// Length of a month (1..12) in a year, February by the leap-year rule; 31 for any other month.
int DaysInMonth(int month, int year);

// Whether the triple names a day that exists in the years 1 to 9999, the year taken as it is.
bool IsRealDate(int day, int month, int year);

// Today's local date, read through the services seam so tests can fix the clock.
void CurrentDate(int& day, int& month, int& year);

// Copies the English weekday name of the date, with its terminating zero, into buffer
// (at least 10 bytes). An invalid date names "Monday", as its day number is 0.
void NameOfWeekday(int day, int month, int year, char* buffer);

// Replaces the triple by the calendar day before it.
void PreviousDay(int& day, int& month, int& year);

// "January" .. "December"; any other number gives "December".
const char* MonthName(int month);

// The weekday, the day, the month's name and the year in full: "Wednesday 27 January 2027".
std::string LongDate(int day, int month, int year);

// Day of the week of the first of the month, 0 Sunday .. 6 Saturday.
int FirstWeekdaySundayZero(int month, int year);

#pragma once
// Paging the notes book by day and by month. Dates are (day, month, year) with the year in full.

struct DayMonthYear {
    int day;
    int month;
    int year;
    bool operator==(const DayMonthYear&) const = default;
};

DayMonthYear NextDay(DayMonthYear d);
DayMonthYear PreviousDayOf(DayMonthYear d);
// A month on or back: a day of 28 or more is fitted into the new month; across the year's end
// the day stays as it is (January and December both have 31 days).
DayMonthYear NextMonth(DayMonthYear d);
DayMonthYear PreviousMonth(DayMonthYear d);

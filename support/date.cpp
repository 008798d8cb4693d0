#include "support/date.h"

#include <cstring>

#include "platform/services.h"

namespace {

constexpr const char* kWeekDayNames[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                         "Friday", "Saturday", "Sunday"};

constexpr const char* kMonthNames[] = {"January", "February", "March",     "April",
                                       "May",     "June",     "July",      "August",
                                       "September", "October", "November", "December"};

// Julian day number of 1 March of year 0, less one; the epoch of the day-number formula.
constexpr std::uint32_t kDayNumberBase = 1721119;

}  // namespace

TDate::TDate(int day, int month, int year) : dayNumber_(0) {
    if (year < 100) year += 1900;
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(month, year)) return;

    // Counting March as the first month puts the leap day at the end of the year, so the
    // month term needs no leap correction. Unsigned arithmetic throughout, as the stored
    // day numbers were always computed that way.
    std::uint32_t m = static_cast<std::uint32_t>(month);
    std::uint32_t y = static_cast<std::uint32_t>(year);
    if (m < 3) {
        m += 12;
        y -= 1;
    }
    dayNumber_ = (153u * m - 457u) / 5u + ((y % 100u) * 1461u) / 4u + ((y / 100u) * 146097u) / 4u +
                 static_cast<std::uint32_t>(day) + kDayNumberBase;
}

int TDate::WeekDay() const { return static_cast<int>(dayNumber_ % 7u) + 1; }

int TDate::Year() const {
    // Richards' inversion of the Julian day number to the proleptic Gregorian calendar; in
    // 64-bit signed arithmetic it holds for every 32-bit day number, 0 included.
    const std::int64_t j = dayNumber_;
    const std::int64_t f = j + 1401 + (((4 * j + 274277) / 146097) * 3) / 4 - 38;
    const std::int64_t e = 4 * f + 3;
    const std::int64_t h = 5 * ((e % 1461) / 4) + 2;
    const std::int64_t month = ((h / 153 + 2) % 12) + 1;
    return static_cast<int>(e / 1461 - 4716 + (12 + 2 - month) / 12);
}

bool TDate::IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

const char* TDate::WeekDayName(int weekday) {
    if (weekday < 1 || weekday > 7) return nullptr;
    return kWeekDayNames[weekday - 1];
}

int DaysInMonth(int month, int year) {
    switch (month) {
        case 4:
        case 6:
        case 9:
        case 11:
            return 30;
        case 2:
            return TDate::IsLeapYear(year) ? 29 : 28;
        default:
            return 31;
    }
}

bool IsRealDate(int day, int month, int year) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(month, year);
}

void CurrentDate(int& day, int& month, int& year) {
    const wl::LocalTime now = wl::Sys().Now();
    day = now.day;
    month = now.month;
    year = now.year;
}

void NameOfWeekday(int day, int month, int year, char* buffer) {
    std::strcpy(buffer, TDate::WeekDayName(TDate(day, month, year).WeekDay()));
}

void PreviousDay(int& day, int& month, int& year) {
    --day;
    if (day >= 1) return;
    --month;
    if (month == 0) {
        month = 12;
        day = 31;
        --year;
        return;
    }
    day = DaysInMonth(month, year);
}

const char* MonthName(int month) {
    if (month < 1 || month > 12) return kMonthNames[11];
    return kMonthNames[month - 1];
}

std::string LongDate(int day, int month, int year) {
    const char* weekday = TDate::WeekDayName(TDate(day, month, year).WeekDay());
    return std::string(weekday ? weekday : "") + " " + std::to_string(day) + " " + MonthName(month) + " " +
           std::to_string(year);
}

int FirstWeekdaySundayZero(int month, int year) { return TDate(1, month, year).WeekDay() % 7; }

#pragma once
// The little clock's texts for a moment: "Tue Dec 01" and "1998", and " 9:05:07"; and all of
// it as a screen reader reads it, "9:05:07 Tue Dec 01 1998".

#include <string>

#include "platform/services.h"

inline constexpr const char* kClockWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
inline constexpr const char* kClockMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string ClockDateText(const wl::LocalTime& t);
std::string ClockYearText(const wl::LocalTime& t);
std::string ClockTimeText(const wl::LocalTime& t);
std::string ClockSpokenText(const wl::LocalTime& t);

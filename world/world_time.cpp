#include "world/world_time.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "support/date.h"

namespace {

// The hour labels: text 6 pixels left of the tick, ticks from 302 down to 310.
constexpr int kLabelTextY = 312;
constexpr int kLabelTextLeftOfTick = 6;
constexpr int kTickTop = 302;
constexpr int kTickBottom = 310;
// Labels of the home band and east of it stay strictly inside 25..610; those west of it
// only need to clear the left strip's edge.
constexpr int kEastLabelMin = 25;
constexpr int kEastLabelMax = 610;
constexpr int kWestLabelMin = 22;

constexpr wl::Point kEarlierDayAt{26, 325};
constexpr wl::Point kLaterDayAt{535, 325};

// The hour of the day at which the day part of the map begins.
constexpr int kSunriseHour = 6;

int Mod24(std::int64_t v) { return static_cast<int>(((v % 24) + 24) % 24); }

std::string WeekdayName(int weekday) { return TDate::WeekDayName(weekday); }

}  // namespace

HomeBand HomeBandOf(int homeX) {
    // The centre's map x in 64 bits, so a damaged stored position cannot overflow.
    const std::int64_t centre = static_cast<std::int64_t>(homeX) + 10;
    const float f = static_cast<float>(static_cast<double>(centre) / 24.0);
    const auto band = static_cast<std::int64_t>(f);
    // f - B is exact in float; multiplying in double keeps it from rounding up to a whole
    // pixel (10/24 rounds below 10/24, so P is 9 there, not 10).
    const double fraction = static_cast<double>(f - static_cast<float>(band));
    return {static_cast<int>(band), static_cast<int>(fraction * 24.0)};
}

int HourOfBand(int band, int homeBand, int hour) {
    return Mod24(static_cast<std::int64_t>(hour) + band - homeBand);
}

std::string HomeTimeText(int hour, int minute) {
    char text[16];
    if (minute < 10)
        std::snprintf(text, sizeof text, "%2d:0%1d", hour, minute);
    else
        std::snprintf(text, sizeof text, "%2d:%2d", hour, minute);
    return text;
}

std::vector<int> HourLabelOrder(int homeBand) {
    std::vector<int> order;
    for (int b = std::max(homeBand, 0); b < kBandCount; ++b) order.push_back(b);
    for (int b = std::min(homeBand, kBandCount) - 1; b >= 0; --b) order.push_back(b);
    return order;
}

WorldLayout ComputeWorldLayout(int homeX, const WorldClock& clock) {
    WorldLayout layout;
    layout.home = HomeBandOf(homeX);
    const int homeBand = layout.home.band;

    layout.minutePixels = (2 * clock.minute) / 5 - layout.home.offset;

    // The midnight band: bands before it belong to the earlier of the two days shown.
    const std::int64_t hourAtBandZero = static_cast<std::int64_t>(clock.hour) - homeBand;
    layout.earlierDayIsToday = hourAtBandZero >= 0;
    layout.midnightBand = static_cast<int>(layout.earlierDayIsToday ? 24 - hourAtBandZero : -hourAtBandZero);

    for (int b = 0; b < kBandCount; ++b) {
        HourLabel& label = layout.labels[b];
        label.band = b;
        label.hour = HourOfBand(b, homeBand, clock.hour);
        label.x = kBandWidth * b - layout.minutePixels + kMapLeft;
        label.drawn = b >= homeBand ? (label.x > kEastLabelMin && label.x < kEastLabelMax)
                                    : label.x > kWestLabelMin;
        label.colour = b < layout.midnightBand ? kEarlierDayColour : kLaterDayColour;
        char text[4];
        std::snprintf(text, sizeof text, "%2d", label.hour);
        label.text = text;
        label.textAt = {label.x - kLabelTextLeftOfTick, kLabelTextY};
        label.tickFrom = {label.x, kTickTop};
        label.tickTo = {label.x, kTickBottom};
    }

    // Day names: today's, and tomorrow's or yesterday's beside it.
    const int todayWeekday = TDate(clock.day, clock.month, clock.year).WeekDay();
    const std::string today = WeekdayName(todayWeekday);
    if (layout.earlierDayIsToday) {
        layout.earlierDayName = {today, kEarlierDayAt, kEarlierDayColour};
        layout.laterDayName = {WeekdayName(todayWeekday % 7 + 1), kLaterDayAt, kLaterDayColour};
    } else {
        int day = clock.day, month = clock.month, year = clock.year;
        PreviousDay(day, month, year);
        layout.earlierDayName = {WeekdayName(TDate(day, month, year).WeekDay()), kEarlierDayAt, kEarlierDayColour};
        layout.laterDayName = {today, kLaterDayAt, kLaterDayColour};
    }

    // Daylight: 285 map pixels from the left edge of the band showing hour 6, wrapping at the
    // map's right edge.
    layout.sunriseLine = kBandWidth * Mod24(static_cast<std::int64_t>(homeBand) + kSunriseHour - clock.hour);
    const int d = layout.sunriseLine;
    if (d <= kDayWidth)
        layout.daySpans = {{d, kDayWidth}};
    else
        layout.daySpans = {{d, kMapWidth - d}, {0, d - kDayWidth}};

    layout.homeTime = HomeTimeText(clock.hour, clock.minute);
    return layout;
}

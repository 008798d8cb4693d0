#pragma once
// The calendar's pictures: the small months of the year view with their flag markers, and the
// detailed month with its flags. Everything is drawn into the canvas handed in; the routines
// record the rectangles the window later uses to find the month or the day under the mouse.

#include <array>

#include "calendar/calendar_layout.h"
#include "calendar/flag_index.h"
#include "platform/dc.h"
#include "platform/gdi.h"

// Cell colours.
inline constexpr wl::Color kTodayCell = wl::Rgb(0, 255, 255);
inline constexpr wl::Color kCurrentMonthCell = wl::Rgb(255, 255, 196);
inline constexpr wl::Color kOtherMonthCell = wl::Rgb(255, 255, 255);
inline constexpr wl::Color kWeekdayLetters = wl::Rgb(0, 0, 255);

// Bitmap resources, in flag-colour order (red, blue, green, purple).
inline constexpr std::array<int, 4> kMarkerResources{112, 113, 114, 115};
inline constexpr std::array<int, 4> kOpaqueFlagResources{136, 137, 138, 139};
inline constexpr std::array<int, 4> kMaskedFlagResources{141, 142, 143, 144};
inline constexpr int kFlagMaskResource = 145;

// The 4 x 4 month markers, by flag colour 1..4 at index 0..3.
struct MarkerBitmaps {
    std::array<wl::Bitmap*, 4> byColour{};
};

// The 25 x 20 flag pictures: opaque on white for other months; on black, to be combined with
// the mask, for today's month.
struct FlagBitmaps {
    std::array<wl::Bitmap*, 4> opaque{};
    std::array<wl::Bitmap*, 4> masked{};
    wl::Bitmap* mask = nullptr;
};

// The raised frame both kinds of month panel sit on, over `r` (right and bottom exclusive).
void DrawPanelFrame(wl::DC& dc, const wl::Rect& r);

// One small month in the box (left, top)-(right, bottom).
void DrawSmallMonth(wl::DC& canvas, int year, int month, const wl::Rect& box, const CalendarDay& today,
                    wl::Color otherCell, const FlagIndex& noted, const MarkerBitmaps& markers);

// The detailed month in the panel (left, top)-(right, bottom); writes the box of every day it
// draws into `dayBoxes` and leaves the other entries alone.
void DrawMonthPanel(wl::DC& canvas, int year, int month, const wl::Rect& panel, const CalendarDay& today,
                    wl::Color otherCell, const FlagIndex& noted, const FlagBitmaps& flags,
                    DayBoxTable& dayBoxes);

// The fifteen small months around the centre month (which goes in box 3); rewrites boxes 1..15
// of the month-box table.
void DrawYearView(wl::DC& yearCanvas, YearMonth centre, const CalendarDay& today, const FlagIndex& noted,
                  const MarkerBitmaps& markers, MonthBoxTable& monthBoxes);

// The detailed month of a month box on the detail canvas, after clearing the day-box table.
void DrawMonthDetail(wl::DC& detailCanvas, const MonthBox& box, const CalendarDay& today, const FlagIndex& noted,
                     const FlagBitmaps& flags, DayBoxTable& dayBoxes);

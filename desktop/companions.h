#pragma once
// Where each companion window opens: its caption, outer size, normal and tiled positions and
// the frame style it loses. One row per window, in the desktop bar's order.

#include "platform/frame.h"
#include "platform/geometry.h"

struct CompanionLayout {
    const char* caption;
    int width;
    int height;
    wl::Point normal;
    wl::Point tiled;
    unsigned removedStyle;  // style bits the frame loses
};

inline constexpr CompanionLayout kCalendarLayout{"Calendar - click on a month", 620, 416, {2, 58}, {10, 60}, 0};
inline constexpr CompanionLayout kClockLayout{"Time", 140, 85, {495, 397}, {495, 397},
                                              wl::WS_MAXIMIZEBOX | wl::WS_THICKFRAME};
inline constexpr CompanionLayout kWorldLayout{"World Time View", 620, 400, {10, 70}, {20, 220},
                                              wl::WS_MAXIMIZEBOX | wl::WS_THICKFRAME};
inline constexpr CompanionLayout kNotesLayout{"Notes for a Date", 545, 280, {20, 60}, {260, 330}, wl::WS_MAXIMIZEBOX};
inline constexpr CompanionLayout kPuzzleLayout{"Puzzle", 507, 461, {75, 45}, {90, 100},
                                               wl::WS_MAXIMIZEBOX | wl::WS_THICKFRAME};

// Where tiling moves a window that is already open.
inline constexpr wl::Point kTileClock{500, 70};
inline constexpr wl::Point kTileCalendar{2, 60};
inline constexpr wl::Point kTileWorld{35, 110};
inline constexpr wl::Point kTileNotes{150, 280};
inline constexpr wl::Point kTilePuzzle{100, 180};

// Places a new companion frame by its row (tiled position while the tile flag is 77) on the
// desktop's screen, takes away the style bits of the row, gives it icon 2 and creates it; it
// shows at once.
void PlaceAndCreateCompanion(wl::FrameWindow& frame, const CompanionLayout& layout);

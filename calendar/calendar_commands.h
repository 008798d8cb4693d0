#pragma once
// Command numbers of the calendar bar; each is also its button's bitmap and tooltip string.

#include "shared/velmora_frames.h"

enum CalendarCommand : int {
    CM_CALENDAR_CLOSE = 148,
    CM_YEAR_BACK = 30,
    CM_YEAR_FORWARD = 31,
    CM_CENTRE_TODAY = 1,
    CM_CALENDAR_INFO = 3,
};

// The calendar bar, left to right.
inline constexpr BarItem kCalendarBar[] = {
        Cmd(CM_CALENDAR_CLOSE), Sep(2), Cmd(CM_YEAR_BACK), Sep(2), Cmd(CM_YEAR_FORWARD), Sep(2),
        Cmd(CM_CENTRE_TODAY), Sep(2), Cmd(CM_CALENDAR_INFO),
};

inline constexpr wl::Accelerator kCalendarKeys[] = {{"Ctrl+W", CM_CALENDAR_CLOSE}};

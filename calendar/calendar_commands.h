#pragma once
// Command numbers of the calendar bar; each is also its button's bitmap and tooltip string.

enum CalendarCommand : int {
    CM_CALENDAR_CLOSE = 148,
    CM_YEAR_BACK = 30,
    CM_YEAR_FORWARD = 31,
    CM_CENTRE_TODAY = 1,
    CM_CALENDAR_INFO = 3,
};

#pragma once
// Command numbers of the desktop bar. Each is also the number of the button's bitmap and of its
// tooltip string.

#include "shared/velmora_frames.h"

enum DesktopCommand : int {
    CM_CLOSEDOWN = 147,
    CM_BACKGROUND = 80,
    CM_SHRINK = 81,
    CM_CALENDAR = 50,
    CM_CLOCK = 256,
    CM_WORLD = 53,
    CM_NOTES = 54,
    CM_PUZZLE = 111,
    CM_CYCLE = 108,
    CM_STOPCYCLE = 109,
    CM_TILE = 58,
    CM_ABOUT = 88,
    CM_HELP = 208,
};

// The desktop bar, left to right; every button but the last is followed by a separator,
// except inside the two exclusive pairs.
inline constexpr BarItem kDesktopBar[] = {
        Cmd(CM_CLOSEDOWN), Sep(),
        Excl(CM_BACKGROUND), Excl(CM_SHRINK), Sep(),
        Cmd(CM_CALENDAR), Sep(),
        Cmd(CM_CLOCK), Sep(),
        Cmd(CM_WORLD), Sep(),
        Cmd(CM_NOTES), Sep(),
        Cmd(CM_PUZZLE), Sep(),
        Excl(CM_CYCLE), Excl(CM_STOPCYCLE), Sep(),
        Cmd(CM_TILE), Sep(),
        Cmd(CM_ABOUT), Sep(),
        Cmd(CM_HELP),
};

// Keys that work in every window of the suite.
inline constexpr wl::Accelerator kProgramKeys[] = {{"F1", CM_HELP}};

// Window timers of the desktop window.
enum DesktopTimer : int {
    kClockTickTimer = 3,     // every 1000 ms
    kWorldRefreshTimer = 5,  // every 30000 ms
    kCycleTimer = 7,         // every 4000 ms
};

inline constexpr int kClockTickMs = 1000;
// The clock's tick falls this long after each full second of the system clock, so the second it
// shows changes just after the real one.
inline constexpr int kClockTickAfterSecondMs = 5;
inline constexpr int kClockTickSlackMs = 30;
inline constexpr int kWorldRefreshMs = 30000;
inline constexpr int kCycleMs = 4000;

inline constexpr const char* kHelpFile = "velhp.hlp";

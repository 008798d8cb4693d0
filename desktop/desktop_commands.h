#pragma once
// Command numbers of the desktop bar. Each is also the number of the button's bitmap and of its
// tooltip string.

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

// Window timers of the desktop window.
enum DesktopTimer : int {
    kClockTickTimer = 3,     // every 1000 ms
    kWorldRefreshTimer = 5,  // every 30000 ms
    kCycleTimer = 7,         // every 4000 ms
};

inline constexpr int kClockTickMs = 1000;
inline constexpr int kWorldRefreshMs = 30000;
inline constexpr int kCycleMs = 4000;

inline constexpr const char* kHelpFile = "velhp.hlp";

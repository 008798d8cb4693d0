#pragma once
// Command numbers of the world view's bar; each is also its button's bitmap and tooltip string.

#include "shared/velmora_frames.h"

enum WorldCommand : int {
    CM_WORLD_CLOSE = 148,
    CM_START_PLANE = 251,
    CM_STOP_PLANE = 255,
    CM_SHOW_CITIES = 161,
    CM_HIDE_CITIES = 128,
    CM_HIDE_GRID = 4,
    CM_SHOW_GRID = 5,
    CM_START_BOAT = 25,
    CM_STOP_BOAT = 26,
    CM_WORLD_INFO = 3,
    CM_SET_HOME = 254,
};

// The world view's bar, left to right; the two exclusive pairs work as radio pairs.
inline constexpr BarItem kWorldBar[] = {
        Cmd(CM_WORLD_CLOSE), Sep(2),
        Cmd(CM_START_PLANE), Sep(1),
        Cmd(CM_STOP_PLANE), Sep(4),
        Excl(CM_SHOW_CITIES), Excl(CM_HIDE_CITIES), Sep(2),
        Excl(CM_HIDE_GRID), Excl(CM_SHOW_GRID), Sep(2),
        Cmd(CM_START_BOAT), Sep(1),
        Cmd(CM_STOP_BOAT), Sep(3),
        Cmd(CM_WORLD_INFO), Sep(19),
        Cmd(CM_SET_HOME),
};

inline constexpr wl::Accelerator kWorldKeys[] = {{"Ctrl+W", CM_WORLD_CLOSE}};

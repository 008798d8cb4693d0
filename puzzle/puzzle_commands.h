#pragma once
// Command numbers of the puzzle bar; each is also its button's bitmap and tooltip string.

#include "shared/velmora_frames.h"

enum PuzzleCommand : int {
    CM_PUZZLE_EXIT = 156,
    CM_FINISHED_PICTURE = 121,
    CM_EASY = 122,
    CM_HARD = 189,
    CM_VERY_HARD = 146,
    CM_RANDOM_MOVES = 123,  // AUTO
    CM_STOP_RANDOM_MOVES = 2,  // PARK
    CM_PUZZLE_SAVE = 157,
    CM_PUZZLE_GET = 158,
    CM_BOLT_IN = 162,
    CM_ORIGINAL_PICTURE = 193,
    CM_PUZZLE_INFO = 124,
};

// The puzzle bar, top to bottom: a separator after every button but inside the AUTO/PARK pair
// and after the last.
inline constexpr BarItem kPuzzleBar[] = {
        Cmd(CM_PUZZLE_EXIT), Sep(),
        Cmd(CM_FINISHED_PICTURE), Sep(),
        Cmd(CM_EASY), Sep(),
        Cmd(CM_HARD), Sep(),
        Cmd(CM_VERY_HARD), Sep(),
        Excl(CM_RANDOM_MOVES), Excl(CM_STOP_RANDOM_MOVES), Sep(),
        Cmd(CM_PUZZLE_SAVE), Sep(),
        Cmd(CM_PUZZLE_GET), Sep(),
        Cmd(CM_BOLT_IN), Sep(),
        Cmd(CM_ORIGINAL_PICTURE), Sep(),
        Cmd(CM_PUZZLE_INFO),
};

inline constexpr wl::Accelerator kPuzzleKeys[] = {{"Ctrl+W", CM_PUZZLE_EXIT}};

// The picture buttons are 55 x 17.
inline constexpr int kPuzzleButtonWidth = 55;
inline constexpr int kPuzzleButtonHeight = 17;

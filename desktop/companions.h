#pragma once
// The companion windows the desktop opens, one row each in the desktop bar's order: caption,
// size, places, the frame style each loses, its bar and its open marker. OpenCompanion builds
// any of them from its row.

#include <cstdint>
#include <span>

#include "platform/geometry.h"
#include "platform/window.h"
#include "shared/program_values.h"
#include "shared/velmora_frames.h"

enum class Companion { Calendar, Clock, World, Notes, Puzzle };

// Where a companion's bar goes; None means the layer's plain frame, without a bar.
enum class BarPlace { None, Top, Left };

struct CompanionRow {
    const char* caption;
    wl::Size size;          // outer size
    wl::Point normal;       // where a new window opens
    wl::Point tiled;        // where a new window opens while the tile flag is 77
    wl::Point tileMove;     // where tiling moves the window when it is already open
    unsigned removedStyle;  // style bits the frame loses
    BarPlace barPlace;
    std::span<const BarItem> bar;
    const char* barName;    // what a screen reader calls the bar
    std::int32_t ProgramValues::*openMarker;
    bool raiseWhenOpen;     // opening it while open brings it to the top; else nothing happens
    // Builds the client window under the desktop and records in the program-wide values what
    // they keep of it.
    wl::Window* (*buildClient)(wl::Window& desktop);
};

const CompanionRow& RowOf(Companion c);
bool IsOpen(Companion c);

// Opens the companion in its frame, with its bar, at its place (its tiled place while the tile
// flag is 77) on the desktop's screen, with icon 2; it shows at once. An open one is brought to the top instead, when
// its row says so.
void OpenCompanion(wl::Window& desktop, Companion c);

#pragma once
// The boat that sails a fixed route of 23 legs over the world map, one pixel a step, stepped
// by window timer 19 every 500 ms. Its headings are compass bearings.

#include <array>

#include "world/sprite_cell.h"

inline constexpr int kBoatIdle = -99;            // since the window was set up
inline constexpr int kBoatStopped = -90;
inline constexpr int kBoatStopRequested = -888;  // the next step erases the boat
inline constexpr int kBoatEndOfRoute = -777;     // the next step starts the route again

inline constexpr int kBoatCellSize = 22;
inline constexpr wl::Point kBoatStart{190, 100};
inline constexpr int kBoatTimerId = 19;
inline constexpr int kBoatTimerMs = 500;

struct BoatState {
    int state = kBoatIdle;  // the heading 0..315 while sailing, else one of the codes above
    int step = 0;           // steps taken on the current leg
    int leg = 0;
    int x = 0;
    int y = 0;
    int running = kAnimationNotRunning;  // 77 while timer 19 runs
};

// One heading: the step and the pictures. North-west has no step; the route never uses it.
struct BoatHeading {
    int heading;
    int dx;
    int dy;
    int picture;
    int mask;
};
extern const std::array<BoatHeading, 8> kBoatHeadings;
const BoatHeading* FindBoatHeading(int heading);

// A leg of the route: the boat leaves it at the step that takes its step count past limit.
struct BoatLeg {
    int heading;
    int limit;
};
inline constexpr int kBoatLegCount = 23;
extern const std::array<BoatLeg, kBoatLegCount> kBoatRoute;

// Start (command 25). Returns true when window timer 19 must be started (the boat was not
// running). A boat that is not sailing starts the route again from (190, 100); any image left
// by a stop that has not been stepped yet stays until the next full redraw.
bool StartBoat(BoatState& boat);
// Stop (command 26): the next step erases the boat and stops timer 19.
void StopBoat(BoatState& boat);

struct BoatStep {
    SpriteCell cell;
    bool stopTimer = false;  // window timer 19 must be stopped
};
// One step. The step that finishes the last leg shows only the background in the boat's cell;
// the step after it erases that cell again and puts the boat back at the start.
BoatStep StepBoat(BoatState& boat);

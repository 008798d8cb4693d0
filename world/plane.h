#pragma once
// The plane that bounces about the world map, one pixel a step, stepped every 20 ms. Its
// heading codes are not compass bearings: 90 flies west and 180 east.

#include <array>
#include <functional>

#include "world/sprite_cell.h"

inline constexpr int kPlaneIdle = -99;           // since the window was set up
inline constexpr int kPlaneStopped = -1;
inline constexpr int kPlaneStopRequested = 888;  // the next step erases the plane

enum PlaneCode : int {
    kPlaneNorthEast = 45,
    kPlaneSouthEast = 135,
    kPlaneWest = 90,
    kPlaneNorthWest = 270,
    kPlaneEast = 180,
};

inline constexpr int kPlaneCellSize = 15;
inline constexpr wl::Point kPlaneStart{300, 80};

struct PlaneState {
    int code = kPlaneIdle;
    int x = 0;
    int y = 0;
    int running = kAnimationNotRunning;  // 77 while flying
};

// One heading: the step, the pictures, and when (after the step) the plane turns to which
// code. A next code of kPlaneTurnsAtRandom picks one of 180, 45 and 135.
inline constexpr int kPlaneTurnsAtRandom = 0;
struct PlaneHeading {
    int code;
    int dx;
    int dy;
    int picture;
    int mask;
    bool (*leaves)(int x, int y);
    int next;
};
extern const std::array<PlaneHeading, 5> kPlaneHeadings;
// The row of a code, or nullptr for a code that is not a heading.
const PlaneHeading* FindPlaneHeading(int code);

// Gives non-negative pseudo-random integers for the north-west leg's choice.
using PlaneRandom = std::function<int()>;
// r mod 3: 1 gives 180, 2 gives 45, 0 gives 135.
int RandomPlaneCode(int r);
// A seeded pseudo-random source for the window; the three outcomes come about equally often.
PlaneRandom MakePlaneRandom(unsigned seed);

// Start (command 251): a plane that is not flying starts south-east from (300, 80); a start
// while flying or while a stop is pending changes nothing but the running flag.
void StartPlane(PlaneState& plane);
// Stop (command 255): a flying plane is asked to stop; its next step erases it.
void StopPlane(PlaneState& plane);
// One step. In the step in which the north-east leg turns east the plane also takes the east
// step and its check, so a plane can turn twice in one step.
SpriteCell StepPlane(PlaneState& plane, const PlaneRandom& random);

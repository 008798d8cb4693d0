#pragma once
// The flight of the greeting box: six toy figures, one after another, fly in along the top of
// the box and drop into a pile between its two buttons. The flight is a state machine over
// plain numbers; each step says which figure the box must copy where, and the box only draws.
// No background is ever restored: every figure has a light grey border at least one pixel wide
// and moves at most one pixel each way per step, so its own border wipes the edge it leaves.

#include <array>
#include <cstdint>
#include <optional>

#include "platform/geometry.h"

namespace intro {

inline constexpr int kLegCount = 6;
inline constexpr int kFlightOver = kLegCount + 1;  // `flightLeg` once the last figure rests
inline constexpr int kFlightSteps = 4000;          // steps the box runs; the flight needs 3566
inline constexpr int kFigureSize = 26;             // figures are 26 x 26 pixels

// Where every leg starts: along the top, at the right edge or at the left edge.
inline constexpr std::int32_t kStartY = 10;
inline constexpr std::int32_t kStartRightX = 600;
inline constexpr std::int32_t kStartLeftX = 1;
// A figure is drawn this far right of its position.
inline constexpr int kDrawOffsetX = 10;

enum class EntersFrom { Right, Left };

struct Leg {
    int figure;  // bitmap number
    EntersFrom from;
    std::int32_t legX;
    std::int32_t legY;
};

// Legs 1 to 6 in flying order. The fifth drops on the right, slides left along its row and
// climbs onto the pile.
inline constexpr std::array<Leg, kLegCount> kLegs = {{
    {16, EntersFrom::Right, 220, 270},  // red cube
    {12, EntersFrom::Left, 300, 290},   // yellow ball
    {11, EntersFrom::Right, 245, 300},  // magenta ball
    {14, EntersFrom::Left, 255, 260},   // cyan pyramid
    {17, EntersFrom::Right, 541, 329},  // blue pyramid
    {15, EntersFrom::Left, 286, 265},   // green block
}};

// Progress inside leg 5.
enum SlideStage : std::int32_t { kDrop = 0, kSlideLeft = 1, kClimb = 2, kSlideDone = 3 };

// The leg 5 slide ends once the figure is left of this position.
inline constexpr std::int32_t kSlideEndX = 275;
// How far the fifth figure climbs back up onto the pile.
inline constexpr std::int32_t kClimbHeight = 25;

// The flight's state, as the greeting box keeps it; StartFlight makes it. Legs are numbered
// 1 to 6; index 0 of the leg targets is unused.
struct FlightState {
    std::int32_t spriteX = kStartRightX;
    std::array<std::int32_t, kLegCount + 1> legX{};
    std::int32_t spriteY = kStartY;
    std::int32_t flightLeg = 1;
    std::array<std::int32_t, kLegCount + 1> legY{};
    std::int32_t slideStage = kDrop;
};

// One step's drawing: copy the figure of `leg` (bitmap `figure`, 26 x 26, plain copy) with
// its top-left corner at `at` in the box's client area.
struct FigureDraw {
    int leg = 0;
    int figure = 0;
    wl::Point at;
    friend bool operator==(const FigureDraw&, const FigureDraw&) = default;
};

// The state at the box's set-up: leg 1 at the right edge of the top row, targets from kLegs.
FlightState StartFlight();

// What RUN does when it is pressed before the intro has been drawn: back to the first leg on
// the top row. The horizontal position stays as it is.
void ResetFlight(FlightState& state);

// One step of the flight. Nothing to draw once the flight is over.
std::optional<FigureDraw> FlightStep(FlightState& state);

}  // namespace intro

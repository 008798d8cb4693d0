#include "intro/intro_flight.h"

namespace intro {
namespace {

// Leg 5: in from the right, down onto the row, left along the row behind RUN, then up.
void FlySlidingLeg(FlightState& s) {
    const std::int32_t px = s.LegX[5], py = s.LegY[5];
    if (px + 1 < s.SpriteX) s.SpriteX -= 1;
    if (py > s.SpriteY && px + 2 > s.SpriteX && s.SlideStage < kSlideLeft) s.SpriteY += 1;
    if (py - 1 < s.SpriteY && px + 2 > s.SpriteX && s.SlideStage < kSlideLeft) s.SlideStage = kSlideLeft;
    if (s.SlideStage == kSlideLeft) {
        s.SpriteX -= 1;
        if (s.SpriteX < kSlideEndX) s.SlideStage = kClimb;
    }
    if (s.SlideStage == kClimb) {
        s.SpriteY -= 1;
        if (py - kClimbHeight > s.SpriteY) s.SlideStage = kSlideDone;
    }
    if (s.SlideStage == kSlideDone) {
        s.SpriteX = kStartLeftX;
        s.FlightLeg = 6;
        s.SpriteY = kStartY;
    }
}

// Legs 1 and 3: in from the right, then down; the next leg enters from the left.
void FlyFromRight(FlightState& s) {
    const std::int32_t px = s.LegX[s.FlightLeg], py = s.LegY[s.FlightLeg];
    if (px + 1 < s.SpriteX) s.SpriteX -= 1;
    if (py > s.SpriteY && px + 2 > s.SpriteX) s.SpriteY += 1;
    if (py - 1 < s.SpriteY && px + 2 > s.SpriteX) {
        s.SpriteX = kStartLeftX;
        s.FlightLeg += 1;
        s.SpriteY = kStartY;
    }
}

// Legs 2, 4 and 6: in from the left, then down; the next leg enters from the right.
void FlyFromLeft(FlightState& s) {
    const std::int32_t px = s.LegX[s.FlightLeg], py = s.LegY[s.FlightLeg];
    if (px > s.SpriteX) s.SpriteX += 1;
    if (py > s.SpriteY && px - 1 < s.SpriteX) s.SpriteY += 1;
    if (py - 1 < s.SpriteY && px - 1 < s.SpriteX) {
        s.SpriteX = kStartRightX;
        s.FlightLeg += 1;
        s.SpriteY = kStartY;
    }
}

}  // namespace

FlightState StartFlight() {
    FlightState s;
    s.FlightLeg = 1;
    s.SpriteY = kStartY;
    s.SlideStage = kDrop;
    s.SpriteX = kStartRightX;
    for (int leg = 1; leg <= kLegCount; ++leg) {
        s.LegX[leg] = kLegs[leg - 1].legX;
        s.LegY[leg] = kLegs[leg - 1].legY;
    }
    return s;
}

void ResetFlight(FlightState& s) {
    s.FlightLeg = 1;
    s.SpriteY = kStartY;
    s.SlideStage = kDrop;
}

std::optional<FigureDraw> FlightStep(FlightState& s) {
    if (s.FlightLeg >= kFlightOver || s.FlightLeg < 1) return std::nullopt;
    // The blocks run in this order, each on the leg as it stands after the one before, so a
    // leg that ends hands its step on to the next leg when that leg's block comes later.
    if (s.FlightLeg == 5) FlySlidingLeg(s);
    if (s.FlightLeg == 1 || s.FlightLeg == 3) FlyFromRight(s);
    if (s.FlightLeg == 2 || s.FlightLeg == 4 || s.FlightLeg == 6) FlyFromLeft(s);
    if (s.FlightLeg >= kFlightOver) return std::nullopt;
    return FigureDraw{s.FlightLeg, kLegs[s.FlightLeg - 1].figure, {s.SpriteX + kDrawOffsetX, s.SpriteY}};
}

}  // namespace intro

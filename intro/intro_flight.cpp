#include "intro/intro_flight.h"

namespace intro {
namespace {

// Leg 5: in from the right, down onto the row, left along the row behind RUN, then up.
void FlySlidingLeg(FlightState& s) {
    const std::int32_t px = s.legX[5], py = s.legY[5];
    if (px + 1 < s.spriteX) s.spriteX -= 1;
    if (py > s.spriteY && px + 2 > s.spriteX && s.slideStage < kSlideLeft) s.spriteY += 1;
    if (py - 1 < s.spriteY && px + 2 > s.spriteX && s.slideStage < kSlideLeft) s.slideStage = kSlideLeft;
    if (s.slideStage == kSlideLeft) {
        s.spriteX -= 1;
        if (s.spriteX < kSlideEndX) s.slideStage = kClimb;
    }
    if (s.slideStage == kClimb) {
        s.spriteY -= 1;
        if (py - kClimbHeight > s.spriteY) s.slideStage = kSlideDone;
    }
    if (s.slideStage == kSlideDone) {
        s.spriteX = kStartLeftX;
        s.flightLeg = 6;
        s.spriteY = kStartY;
    }
}

// Legs 1 and 3: in from the right, then down; the next leg enters from the left.
void FlyFromRight(FlightState& s) {
    const std::int32_t px = s.legX[s.flightLeg], py = s.legY[s.flightLeg];
    if (px + 1 < s.spriteX) s.spriteX -= 1;
    if (py > s.spriteY && px + 2 > s.spriteX) s.spriteY += 1;
    if (py - 1 < s.spriteY && px + 2 > s.spriteX) {
        s.spriteX = kStartLeftX;
        s.flightLeg += 1;
        s.spriteY = kStartY;
    }
}

// Legs 2, 4 and 6: in from the left, then down; the next leg enters from the right.
void FlyFromLeft(FlightState& s) {
    const std::int32_t px = s.legX[s.flightLeg], py = s.legY[s.flightLeg];
    if (px > s.spriteX) s.spriteX += 1;
    if (py > s.spriteY && px - 1 < s.spriteX) s.spriteY += 1;
    if (py - 1 < s.spriteY && px - 1 < s.spriteX) {
        s.spriteX = kStartRightX;
        s.flightLeg += 1;
        s.spriteY = kStartY;
    }
}

}  // namespace

FlightState StartFlight() {
    FlightState s;
    s.flightLeg = 1;
    s.spriteY = kStartY;
    s.slideStage = kDrop;
    s.spriteX = kStartRightX;
    for (int leg = 1; leg <= kLegCount; ++leg) {
        s.legX[leg] = kLegs[leg - 1].legX;
        s.legY[leg] = kLegs[leg - 1].legY;
    }
    return s;
}

void ResetFlight(FlightState& s) {
    s.flightLeg = 1;
    s.spriteY = kStartY;
    s.slideStage = kDrop;
}

std::optional<FigureDraw> FlightStep(FlightState& s) {
    if (s.flightLeg >= kFlightOver || s.flightLeg < 1) return std::nullopt;
    // The blocks run in this order, each on the leg as it stands after the one before, so a
    // leg that ends hands its step on to the next leg when that leg's block comes later.
    if (s.flightLeg == 5) FlySlidingLeg(s);
    if (s.flightLeg == 1 || s.flightLeg == 3) FlyFromRight(s);
    if (s.flightLeg == 2 || s.flightLeg == 4 || s.flightLeg == 6) FlyFromLeft(s);
    if (s.flightLeg >= kFlightOver) return std::nullopt;
    return FigureDraw{s.flightLeg, kLegs[s.flightLeg - 1].figure, {s.spriteX + kDrawOffsetX, s.spriteY}};
}

}  // namespace intro

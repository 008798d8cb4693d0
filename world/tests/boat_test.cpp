/*
 * Drives the boat through its public functions and compares positions, state codes and returned
 * cells with numbers written out by hand. The tests cover the first turn, every leg of the route,
 * a whole lap, and stops and starts in different orders. Each test owns its BoatState, so none
 * depends on another.
 */
#include "world/boat.h"

#include <gtest/gtest.h>

namespace {

// Spells out the offset 25 and the size 22 instead of calling SpriteCellAt, so a change to either
// constant shows up as a failure.
wl::Rect BoatCell(int x, int y) { return wl::Rect::FromXYWH(x + 25, y, 22, 22); }

// Drops StartBoat's answer about the timer; tests that care about it call StartBoat themselves.
BoatState Started() {
    BoatState boat;
    StartBoat(boat);
    return boat;
}

TEST(Boat, StartsEastFromTheHarbourAndTurnsAtTheThirdStep) {
    BoatState boat;
    EXPECT_TRUE(StartBoat(boat));  // timer 19 must be started
    EXPECT_EQ(boat.state, 90);
    EXPECT_EQ(boat.running, kAnimationRunning);
    // Leg 0 has limit 2, so the third step reaches x 193 by moving east yet already shows the
    // south-east picture 500. The first diagonal move comes one step later.
    const SpriteCell expected[] = {
        {CellAction::Draw, BoatCell(191, 100), 60, 61},
        {CellAction::Draw, BoatCell(192, 100), 60, 61},
        {CellAction::Draw, BoatCell(193, 100), 500, 501},
        {CellAction::Draw, BoatCell(194, 101), 500, 501},
    };
    for (const SpriteCell& cell : expected) {
        const BoatStep step = StepBoat(boat);
        EXPECT_EQ(step.cell, cell);
        EXPECT_FALSE(step.stopTimer);
    }
    EXPECT_EQ(boat.state, 135);
    EXPECT_EQ(boat.leg, 1);
}

TEST(Boat, LeavesEachLegWhereTheRouteSays) {
    const struct {
        int x, y;
    } leaving[kBoatLegCount] = {
        {193, 100}, {224, 131}, {224, 252}, {295, 252}, {331, 216}, {331, 200}, {357, 174}, {383, 174},
        {424, 215}, {424, 261}, {510, 261}, {551, 220}, {551, 12},  {300, 12},  {174, 138}, {153, 138},
        {112, 179}, {71, 179},  {71, 98},   {50, 98},   {50, 179},  {131, 179}, {131, 163},
    };
    BoatState boat = Started();
    for (int leg = 0; leg < kBoatLegCount; ++leg) {
        SCOPED_TRACE("leg " + std::to_string(leg));
        // Exactly limit steps must leave the boat on the same leg; the single step after the loop
        // is the one that leaves it.
        for (int s = 0; s < kBoatRoute[leg].limit; ++s) StepBoat(boat);
        EXPECT_EQ(boat.leg, leg);
        const BoatStep step = StepBoat(boat);
        EXPECT_EQ(boat.x, leaving[leg].x);
        EXPECT_EQ(boat.y, leaving[leg].y);
        EXPECT_EQ(boat.step, 0);
        // The last leg has no successor to compare with; its end is checked after the loop.
        if (leg + 1 < kBoatLegCount) {
            EXPECT_EQ(boat.leg, leg + 1);
            EXPECT_EQ(boat.state, kBoatRoute[leg + 1].heading);
            EXPECT_EQ(step.cell.picture, FindBoatHeading(kBoatRoute[leg + 1].heading)->picture);
        }
    }
    EXPECT_EQ(boat.state, kBoatEndOfRoute);
}

// The number of steps is the sum of the 23 limits, 1489, plus one extra step for each leg: 1489 +
// 23 = 1512.
TEST(Boat, OneLapIs1512StepsInsideItsWatersThenTheRouteStartsAgain) {
    BoatState boat = Started();
    int steps = 0;
    BoatStep last;
    // The bound of 5000 ends the loop if the end of the route is never reached, so the test fails
    // instead of hanging.
    while (boat.state != kBoatEndOfRoute && steps < 5000) {
        last = StepBoat(boat);
        ++steps;
        ASSERT_GE(boat.x, 50);
        ASSERT_LE(boat.x, 551);
        ASSERT_GE(boat.y, 12);
        ASSERT_LE(boat.y, 261);
    }
    EXPECT_EQ(steps, 1512);
    // The last leg ends at (131, 163) showing only the background there ...
    EXPECT_EQ(last.cell, (SpriteCell{CellAction::Erase, BoatCell(131, 163), 0, 0}));
    // ... the next step erases that cell again and goes back to the start ...
    EXPECT_EQ(StepBoat(boat).cell, (SpriteCell{CellAction::Erase, BoatCell(131, 163), 0, 0}));
    EXPECT_EQ(boat.state, 90);
    EXPECT_EQ(boat.leg, 0);
    EXPECT_EQ(boat.x, 190);
    EXPECT_EQ(boat.y, 100);
    // ... and the step after shows the boat again.
    EXPECT_EQ(StepBoat(boat).cell, (SpriteCell{CellAction::Draw, BoatCell(191, 100), 60, 61}));
}

TEST(Boat, StopErasesAtTheNextStepAndStopsTheTimer) {
    BoatState boat = Started();
    // Three steps east reach (193, 100), then two south-east reach (195, 102).
    for (int i = 0; i < 5; ++i) StepBoat(boat);  // at (195, 102)
    StopBoat(boat);
    const BoatStep step = StepBoat(boat);
    EXPECT_EQ(step.cell, (SpriteCell{CellAction::Erase, BoatCell(195, 102), 0, 0}));
    EXPECT_TRUE(step.stopTimer);
    EXPECT_EQ(boat.state, kBoatStopped);
    EXPECT_EQ(boat.running, kAnimationNotRunning);
    EXPECT_EQ(StepBoat(boat).cell.action, CellAction::None);

    // The stop cleared the running flag, so this start asks for the timer again and the route
    // begins from its first leg.
    EXPECT_TRUE(StartBoat(boat));
    EXPECT_EQ(StepBoat(boat).cell, (SpriteCell{CellAction::Draw, BoatCell(191, 100), 60, 61}));
}

// The start overwrites the pending stop code, so the next step draws at the start and nothing
// erases the cell at (195, 102).
TEST(Boat, StopAndStartBeforeATickRestartsTheRouteWithoutErasing) {
    BoatState boat = Started();
    for (int i = 0; i < 5; ++i) StepBoat(boat);
    StopBoat(boat);
    EXPECT_FALSE(StartBoat(boat));  // timer 19 still runs
    EXPECT_EQ(boat.state, 90);
    EXPECT_EQ(boat.x, 190);
    EXPECT_EQ(boat.y, 100);
    EXPECT_EQ(boat.running, kAnimationRunning);
    const BoatStep step = StepBoat(boat);
    EXPECT_EQ(step.cell, (SpriteCell{CellAction::Draw, BoatCell(191, 100), 60, 61}));
    EXPECT_FALSE(step.stopTimer);
}

TEST(Boat, StartWhileSailingChangesNothingAndAnIdleBoatStaysStill) {
    BoatState boat = Started();
    // Leg 0 takes 3 steps and leg 1 takes 31, so after 40 the boat is 6 steps into leg 2. Leg and
    // step are then both non-zero, and a restart would be noticed.
    for (int i = 0; i < 40; ++i) StepBoat(boat);
    const BoatState before = boat;
    EXPECT_FALSE(StartBoat(boat));
    EXPECT_EQ(boat.x, before.x);
    EXPECT_EQ(boat.y, before.y);
    EXPECT_EQ(boat.leg, before.leg);
    EXPECT_EQ(boat.step, before.step);

    BoatState idle;
    EXPECT_EQ(StepBoat(idle).cell.action, CellAction::None);
    StopBoat(idle);  // marks the stop, but a boat that is not running takes no step
    EXPECT_EQ(StepBoat(idle).cell.action, CellAction::None);
    EXPECT_FALSE(StepBoat(idle).stopTimer);
    // The stop left a negative code, so this start still places the boat at the beginning of the
    // route.
    EXPECT_TRUE(StartBoat(idle));
    EXPECT_EQ(idle.x, 190);
    EXPECT_EQ(idle.state, 90);
}

}  // namespace

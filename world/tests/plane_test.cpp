/*
 * Checks the plane's flight, turns, random choice and start and stop rules against coordinates
 * worked out by hand. Most tests replace the random source with FixedRandom, which makes the
 * north-west turn predictable and shows how often it was asked. Some fly from the normal start,
 * while others place the plane right beside a limit so that a single step decides the result.
 */
#include "world/plane.h"

#include <gtest/gtest.h>

namespace {

// A random source that always answers r and counts how often it was asked.
struct FixedRandom {
    int r = 0;
    int calls = 0;
    // The function holds a pointer to this object, so the object must outlive it. Copies of the
    // function still add to the same count.
    PlaneRandom Source() {
        return [this] {
            ++calls;
            return r;
        };
    }
};

// The offset 25 and size 15 are written out so that the expected cells do not depend on the code
// under test.
wl::Rect PlaneCell(int x, int y) { return wl::Rect::FromXYWH(x + 25, y, 15, 15); }

// Builds a state in mid-flight without StartPlane, so a test can begin with any heading at any
// position.
PlaneState Flying(int code, int x, int y) { return {code, x, y, kAnimationRunning}; }

TEST(Plane, FliesSouthEastFromTheStartOnePixelATick) {
    FixedRandom random;
    PlaneState plane;
    StartPlane(plane);
    EXPECT_EQ(plane.code, kPlaneSouthEast);
    // After 25 steps the plane is at (325, 105), well inside the south-east limits of x 460 and y
    // 290, so no turn interferes.
    for (int tick = 1; tick <= 25; ++tick) {
        const SpriteCell cell = StepPlane(plane, random.Source());
        ASSERT_EQ(cell, (SpriteCell{CellAction::Draw, PlaneCell(300 + tick, 80 + tick), 65, 70})) << "tick " << tick;
    }
    EXPECT_EQ(plane.x, 325);
    EXPECT_EQ(plane.y, 105);
    EXPECT_EQ(plane.code, kPlaneSouthEast);
}

TEST(Plane, TurnsWhereItsHeadingRunsOut) {
    FixedRandom random{1};
    PlaneState plane;
    StartPlane(plane);
    // Each row begins where the one before ended. South-east goes from x 300 to 461 in 161 steps,
    // west from 461 to 99 in 362, and north-west from 99 to 19 in 80.
    const struct {
        int steps, x, y, newCode, picture;
    } turns[] = {
        {161, 461, 241, kPlaneWest, 66},       // south-east runs past x 460
        {362, 99, 241, kPlaneNorthWest, 74},   // west runs past x 100
        {80, 19, 161, kPlaneEast, 23},         // north-west runs past x 20: random 1 gives east
    };
    for (const auto& t : turns) {
        const int before = plane.code;
        SpriteCell cell;
        int steps = 0;
        // A turn is seen as a change of code; the bound of 1000 stops the loop if none comes.
        while (plane.code == before && steps < 1000) {
            cell = StepPlane(plane, random.Source());
            ++steps;
        }
        EXPECT_EQ(steps, t.steps) << "turn to " << t.newCode;
        EXPECT_EQ(plane.x, t.x);
        EXPECT_EQ(plane.y, t.y);
        EXPECT_EQ(plane.code, t.newCode);
        // The step that turns already shows the new heading's picture.
        EXPECT_EQ(cell.picture, t.picture);
    }
    // Of the three turns only the one from north-west may ask the random source.
    EXPECT_EQ(random.calls, 1);
}

TEST(Plane, TurnsFromNorthEastAndStepsOnInTheSameTick) {
    // In the second case (460, 100) becomes (461, 99) and turns east; the east step to x 462 is
    // past 400, so the plane turns south-east in the same step.
    const struct {
        int x, y;
        int endX, endY, endCode, picture;
    } cases[] = {
        {300, 40, 302, 39, kPlaneEast, 23},        // y < 40, then one east step
        {460, 100, 462, 99, kPlaneSouthEast, 65},  // x > 460, and the east check fires too
        {300, 41, 301, 40, kPlaneNorthEast, 129},  // y 40 is still inside: no turn
        {300, 100, 301, 99, kPlaneNorthEast, 129}, // no turn
    };
    FixedRandom random;
    for (const auto& c : cases) {
        PlaneState plane = Flying(kPlaneNorthEast, c.x, c.y);
        const SpriteCell cell = StepPlane(plane, random.Source());
        EXPECT_EQ(plane.x, c.endX) << c.x << "," << c.y;
        EXPECT_EQ(plane.y, c.endY) << c.x << "," << c.y;
        EXPECT_EQ(plane.code, c.endCode) << c.x << "," << c.y;
        EXPECT_EQ(cell, (SpriteCell{CellAction::Draw, PlaneCell(c.endX, c.endY), c.picture, cell.mask}));
    }
}

// One step from (100, 57) gives y 56, just under the limit of 57. The position stays (99, 56) even
// when the choice is north-east, since the north-east move comes earlier in the step and is not
// repeated.
TEST(Plane, NorthWestEndsInARandomChoiceOfThree) {
    const struct {
        int r, code;
    } cases[] = {{0, kPlaneSouthEast}, {1, kPlaneEast}, {2, kPlaneNorthEast}, {3, kPlaneSouthEast}, {1000, kPlaneEast}};
    for (const auto& c : cases) {
        FixedRandom random{c.r};
        PlaneState plane = Flying(kPlaneNorthWest, 100, 57);
        StepPlane(plane, random.Source());
        EXPECT_EQ(plane.x, 99);
        EXPECT_EQ(plane.y, 56);
        EXPECT_EQ(plane.code, c.code) << "r " << c.r;
        EXPECT_EQ(random.calls, 1);
    }
}

// The fixed seed makes the counts repeatable. An even split of 3000 draws is 1000 each, and the
// test allows 100 either way. It counts remainders by 3 because RandomPlaneCode chooses by them.
TEST(Plane, SeededRandomChoosesEachTurnAboutEquallyOften) {
    PlaneRandom random = MakePlaneRandom(1998);
    int count[3] = {};
    for (int i = 0; i < 3000; ++i) {
        const int r = random();
        ASSERT_GE(r, 0);
        ++count[r % 3];
    }
    for (int c : count) {
        EXPECT_GT(c, 900);
        EXPECT_LT(c, 1100);
    }
}

TEST(Plane, StopErasesWithinOneTickAndStartPutsItBackAtTheStart) {
    FixedRandom random;
    PlaneState plane;
    StartPlane(plane);
    // Ten diagonal steps from (300, 80) reach (310, 90), the cell that the stop must erase.
    for (int i = 0; i < 10; ++i) StepPlane(plane, random.Source());
    StopPlane(plane);
    EXPECT_EQ(plane.code, kPlaneStopRequested);
    StartPlane(plane);  // a start while the stop is pending changes nothing
    EXPECT_EQ(plane.code, kPlaneStopRequested);

    EXPECT_EQ(StepPlane(plane, random.Source()), (SpriteCell{CellAction::Erase, PlaneCell(310, 90), 0, 0}));
    EXPECT_EQ(plane.code, kPlaneStopped);
    EXPECT_EQ(plane.running, kAnimationNotRunning);
    EXPECT_EQ(StepPlane(plane, random.Source()).action, CellAction::None);
    // The code is already negative here; turning it into 888 would make the next start keep a
    // pending stop instead of placing the plane.
    StopPlane(plane);  // a stop while not flying changes nothing
    EXPECT_EQ(plane.code, kPlaneStopped);

    StartPlane(plane);
    EXPECT_EQ(plane.code, kPlaneSouthEast);
    EXPECT_EQ(plane.x, 300);
    EXPECT_EQ(plane.y, 80);
    EXPECT_EQ(StepPlane(plane, random.Source()), (SpriteCell{CellAction::Draw, PlaneCell(301, 81), 65, 70}));
}

TEST(Plane, StartWhileFlyingChangesNothingAndAnIdlePlaneStaysStill) {
    FixedRandom random;
    PlaneState idle;
    EXPECT_EQ(StepPlane(idle, random.Source()).action, CellAction::None);
    StopPlane(idle);
    EXPECT_EQ(idle.code, kPlaneIdle);

    // The position is away from the start point, so a start that wrongly reset the plane would
    // change it.
    PlaneState plane = Flying(kPlaneWest, 200, 150);
    StartPlane(plane);
    EXPECT_EQ(plane.code, kPlaneWest);
    EXPECT_EQ(plane.x, 200);
    EXPECT_EQ(plane.y, 150);

    // Flying state without the running flag does not move.
    PlaneState parked{kPlaneWest, 200, 150, kAnimationNotRunning};
    EXPECT_EQ(StepPlane(parked, random.Source()).action, CellAction::None);
    EXPECT_EQ(parked.x, 200);
}

}  // namespace

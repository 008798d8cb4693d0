/*
 * Flies the plane by a table of headings, each with its step, its pictures, a test for leaving and
 * the heading that follows. StepPlane applies Fly to the caller's PlaneState and turns the result
 * into a cell to draw or erase. The random source is asked only when the north-west heading runs
 * out.
 */
#include "world/plane.h"

#include <memory>
#include <random>

//                          code             dx  dy  picture mask  leaves (after the step)                           next
const std::array<PlaneHeading, 5> kPlaneHeadings = {{
    {kPlaneNorthEast, 1, -1, 129, 159, [](int x, int y) { return x > 460 || y < 40; }, kPlaneEast},
    {kPlaneSouthEast, 1, 1, 65, 70, [](int x, int y) { return x > 460 || y > 290; }, kPlaneWest},
    {kPlaneWest, -1, 0, 66, 69, [](int x, int) { return x < 100; }, kPlaneNorthWest},
    {kPlaneNorthWest, -1, -1, 74, 75, [](int x, int y) { return y < 57 || x < 20; }, kPlaneTurnsAtRandom},
    {kPlaneEast, 1, 0, 23, 24, [](int x, int) { return x > 400; }, kPlaneSouthEast},
}};

const PlaneHeading* FindPlaneHeading(int code) {
    for (const PlaneHeading& h : kPlaneHeadings)
        if (h.code == code) return &h;
    return nullptr;
}

int RandomPlaneCode(int r) {
    // The remainder of a negative int is negative in C++, so 3 is added and the remainder taken
    // again: -1 becomes 2, which gives north-east.
    switch (((r % 3) + 3) % 3) {
        case 1: return kPlaneEast;
        case 2: return kPlaneNorthEast;
        default: return kPlaneSouthEast;
    }
}

PlaneRandom MakePlaneRandom(unsigned seed) {
    // Copies of the returned function share this engine, so they continue one sequence instead of
    // each repeating it.
    auto engine = std::make_shared<std::minstd_rand>(seed);
    return [engine] { return static_cast<int>((*engine)() & 0x7fffffff); };
}

void StartPlane(PlaneState& plane) {
    // A pending stop is 888, not negative, so a start does not cancel it.
    if (plane.code < 0) {
        plane.code = kPlaneSouthEast;
        plane.x = kPlaneStart.x;
        plane.y = kPlaneStart.y;
    }
    plane.running = kAnimationRunning;
}

void StopPlane(PlaneState& plane) {
    if (plane.code >= 0) plane.code = kPlaneStopRequested;
}

namespace {

void Fly(PlaneState& plane, const PlaneHeading& heading, const PlaneRandom& random) {
    plane.x += heading.dx;
    plane.y += heading.dy;
    if (heading.leaves(plane.x, plane.y))
        plane.code = heading.next == kPlaneTurnsAtRandom ? RandomPlaneCode(random()) : heading.next;
}

}  // namespace

SpriteCell StepPlane(PlaneState& plane, const PlaneRandom& random) {
    if (plane.running != kAnimationRunning || plane.code < 0) return {};

    // North-east first; whatever the code is then flies too, unless it is still north-east.
    if (plane.code == kPlaneNorthEast) Fly(plane, *FindPlaneHeading(kPlaneNorthEast), random);
    // A plane that turned east above flies again here: from (300, 40) it goes to (301, 39), turns,
    // and ends at (302, 39).
    if (plane.code != kPlaneNorthEast)
        if (const PlaneHeading* heading = FindPlaneHeading(plane.code)) Fly(plane, *heading, random);

    const wl::Rect cell = SpriteCellAt(plane.x, plane.y, kPlaneCellSize);
    // 888 has no row in the table, so the plane has not moved and the cell is the one last drawn.
    if (plane.code == kPlaneStopRequested) {
        plane.running = kAnimationNotRunning;
        plane.code = kPlaneStopped;
        return {CellAction::Erase, cell, 0, 0};
    }
    const PlaneHeading* heading = FindPlaneHeading(plane.code);
    if (!heading) return {};
    return {CellAction::Draw, cell, heading->picture, heading->mask};
}

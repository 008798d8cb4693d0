/*
 * Moves the boat along its fixed route and reports what to paint after each timer step. The caller
 * keeps one BoatState: StartBoat puts it at the first leg, each StepBoat moves it one pixel and
 * returns a cell to draw or erase, and StopBoat leaves a request that the next step carries out.
 * Headings are zero or more and the special codes negative, so the sign of the state tells sailing
 * from the rest.
 */
#include "world/boat.h"

//                                 heading  dx  dy  picture mask
const std::array<BoatHeading, 8> kBoatHeadings = {{
    {0, 0, -1, 508, 509},
    {45, 1, -1, 506, 507},
    {90, 1, 0, 60, 61},
    {135, 1, 1, 500, 501},
    {180, 0, 1, 510, 511},
    {225, -1, 1, 502, 503},
    {270, -1, 0, 55, 56},
    {315, 0, 0, 504, 505},
}};

//                                          heading limit      leaves at
const std::array<BoatLeg, kBoatLegCount> kBoatRoute = {{
    {90, 2},     //  0   193, 100
    {135, 30},   //  1   224, 131
    {180, 120},  //  2   224, 252
    {90, 70},    //  3   295, 252
    {45, 35},    //  4   331, 216
    {0, 15},     //  5   331, 200
    {45, 25},    //  6   357, 174
    {90, 25},    //  7   383, 174
    {135, 40},   //  8   424, 215
    {180, 45},   //  9   424, 261
    {90, 85},    // 10   510, 261
    {45, 40},    // 11   551, 220
    {0, 207},    // 12   551,  12
    {270, 250},  // 13   300,  12
    {225, 125},  // 14   174, 138
    {270, 20},   // 15   153, 138
    {225, 40},   // 16   112, 179
    {270, 40},   // 17    71, 179
    {0, 80},     // 18    71,  98
    {270, 20},   // 19    50,  98
    {180, 80},   // 20    50, 179
    {90, 80},    // 21   131, 179
    {0, 15},     // 22   131, 163
}};

const BoatHeading* FindBoatHeading(int heading) {
    for (const BoatHeading& h : kBoatHeadings)
        if (h.heading == heading) return &h;
    return nullptr;
}

namespace {

// Leaves running alone, so a finished lap can begin again while the timer keeps going.
void PutAtStart(BoatState& boat) {
    boat.step = 0;
    boat.leg = 0;
    boat.x = kBoatStart.x;
    boat.y = kBoatStart.y;
    boat.state = kBoatRoute[0].heading;
}

SpriteCell Erased(const BoatState& boat) {
    return {CellAction::Erase, SpriteCellAt(boat.x, boat.y, kBoatCellSize), 0, 0};
}

}  // namespace

bool StartBoat(BoatState& boat) {
    // Read before running is set below, otherwise the answer would be false for every start.
    const bool startTimer = boat.running != kAnimationRunning;
    if (boat.state < 0) {
        PutAtStart(boat);
        boat.running = kAnimationRunning;
    }
    return startTimer;
}

void StopBoat(BoatState& boat) { boat.state = kBoatStopRequested; }

BoatStep StepBoat(BoatState& boat) {
    if (boat.running != kAnimationRunning) return {};

    if (boat.state >= 0) {
        ++boat.step;
        if (const BoatHeading* h = FindBoatHeading(boat.state)) {
            boat.x += h->dx;
            boat.y += h->dy;
        }
        // The step is counted and moved first, so a leg takes limit + 1 steps. Leg 0 has limit 2
        // and carries the boat from x 190 to 193.
        if (boat.step > kBoatRoute[boat.leg].limit) {
            boat.step = 0;
            if (boat.leg + 1 < kBoatLegCount) {
                ++boat.leg;
                boat.state = kBoatRoute[boat.leg].heading;
            } else {
                boat.state = kBoatEndOfRoute;
                return {Erased(boat), false};
            }
        }
        // Looked up again because the leg may have just changed: the turning step moves by the old
        // heading but shows the new one's picture.
        const BoatHeading* h = FindBoatHeading(boat.state);
        if (!h) return {};
        return {{CellAction::Draw, SpriteCellAt(boat.x, boat.y, kBoatCellSize), h->picture, h->mask}, false};
    }
    if (boat.state == kBoatStopRequested) {
        const SpriteCell erased = Erased(boat);
        boat.running = kAnimationNotRunning;
        boat.state = kBoatStopped;
        return {erased, true};
    }
    if (boat.state == kBoatEndOfRoute) {
        // Taken before PutAtStart overwrites x and y, or the wrong cell would be erased.
        const SpriteCell erased = Erased(boat);
        PutAtStart(boat);
        return {erased, false};
    }
    return {};
}

// The greeting box's flight, step by step.

#include "intro/intro_flight.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <vector>

namespace wl {
void PrintTo(const Point& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
}  // namespace wl

namespace {

using intro::FigureDraw;
using intro::FlightState;
using wl::Point;

// Every drawing of a whole flight of 4000 steps, in order.
std::vector<FigureDraw> FlyAll() {
    FlightState state = intro::StartFlight();
    std::vector<FigureDraw> draws;
    for (int step = 0; step < intro::kFlightSteps; ++step)
        if (auto draw = intro::FlightStep(state)) draws.push_back(*draw);
    return draws;
}

std::vector<FigureDraw> DrawsOfLeg(const std::vector<FigureDraw>& all, int leg) {
    std::vector<FigureDraw> draws;
    for (const FigureDraw& d : all)
        if (d.leg == leg) draws.push_back(d);
    return draws;
}

TEST(IntroFlight, EveryFigureComesToRestOnThePileOneAfterAnother) {
    struct Rest {
        int figure;
        Point at;
    };
    const Rest rests[] = {
        {16, {231, 269}},  // red cube
        {12, {310, 289}},  // yellow ball
        {11, {256, 299}},  // magenta ball
        {14, {265, 259}},  // cyan pyramid
        {17, {284, 304}},  // blue pyramid
        {15, {296, 264}},  // green block
    };
    const std::vector<FigureDraw> all = FlyAll();
    for (int leg = 1; leg <= intro::kLegCount; ++leg) {
        SCOPED_TRACE(leg);
        const std::vector<FigureDraw> draws = DrawsOfLeg(all, leg);
        ASSERT_FALSE(draws.empty());
        EXPECT_EQ(draws.back().figure, rests[leg - 1].figure);
        EXPECT_EQ(draws.back().at, rests[leg - 1].at);
        EXPECT_EQ(draws.front().at.y, intro::kStartY);
        // The figure's one-pixel border wipes its trail only if it never moves further.
        for (size_t i = 1; i < draws.size(); ++i) {
            ASSERT_LE(std::abs(draws[i].at.x - draws[i - 1].at.x), 1) << i;
            ASSERT_LE(std::abs(draws[i].at.y - draws[i - 1].at.y), 1) << i;
        }
    }
    // The legs fly in their order, each once.
    for (size_t i = 1; i < all.size(); ++i) ASSERT_LE(all[i - 1].leg, all[i].leg);
}

TEST(IntroFlight, IsOverAfter3566StepsAndLaterStepsDoNothing) {
    FlightState state = intro::StartFlight();
    for (int step = 1; step < 3566; ++step) ASSERT_TRUE(intro::FlightStep(state).has_value()) << step;
    EXPECT_EQ(state.flightLeg, 6);
    EXPECT_FALSE(intro::FlightStep(state).has_value());
    EXPECT_EQ(state.flightLeg, intro::kFlightOver);
    const FlightState over = state;
    for (int step = 3567; step <= intro::kFlightSteps; ++step) ASSERT_FALSE(intro::FlightStep(state).has_value());
    EXPECT_EQ(state.spriteX, over.spriteX);
    EXPECT_EQ(state.spriteY, over.spriteY);
}

TEST(IntroFlight, FifthFigureDropsOnTheRightSlidesLeftAndClimbsOntoThePile) {
    // The fifth figure's path as straight runs: the direction of each move and where the run
    // ends, in client pixels.
    struct Run {
        Point direction;
        Point end;
        bool operator==(const Run&) const = default;
    };
    const std::vector<Run> expected = {
        {{-1, 0}, {553, 10}},    // along the top from the right edge
        {{-1, 1}, {552, 11}},    // turning down
        {{0, 1}, {552, 328}},    // the drop on the right
        {{-1, 1}, {551, 329}},   // landing, and the slide begins
        {{-1, 0}, {285, 329}},   // left along the row, behind RUN
        {{-1, -1}, {284, 328}},  // the climb begins
        {{0, -1}, {284, 304}},   // up 25 pixels onto the pile
    };
    FlightState state = intro::StartFlight();
    std::vector<FigureDraw> draws;
    std::vector<int> stages;  // SlideStage after each drawing of the fifth figure
    for (int step = 0; step < intro::kFlightSteps; ++step) {
        const auto draw = intro::FlightStep(state);
        if (draw && draw->leg == 5) {
            draws.push_back(*draw);
            stages.push_back(state.slideStage);
        }
    }
    ASSERT_FALSE(draws.empty());
    // The step that ends leg 4 already draws the fifth figure at the right edge.
    EXPECT_EQ(draws.front().at, (Point{610, 10}));
    std::vector<Run> runs;
    std::vector<int> stageAtRunEnd;
    for (size_t i = 1; i < draws.size(); ++i) {
        const Point d{draws[i].at.x - draws[i - 1].at.x, draws[i].at.y - draws[i - 1].at.y};
        if (runs.empty() || runs.back().direction != d) {
            runs.push_back({d, draws[i].at});
            stageAtRunEnd.push_back(stages[i]);
        } else {
            runs.back().end = draws[i].at;
            stageAtRunEnd.back() = stages[i];
        }
    }
    ASSERT_EQ(runs.size(), expected.size());
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].direction, expected[i].direction) << "run " << i;
        EXPECT_EQ(runs[i].end, expected[i].end) << "run " << i;
    }
    EXPECT_EQ(stageAtRunEnd, (std::vector<int>{intro::kDrop, intro::kDrop, intro::kDrop, intro::kSlideLeft,
                                               intro::kSlideLeft, intro::kClimb, intro::kClimb}));
    // The step that ends the climb already moves the sixth figure in from the left edge.
    const std::vector<FigureDraw> all = FlyAll();
    size_t last5 = 0;
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].leg == 5) last5 = i;
    ASSERT_LT(last5 + 1, all.size());
    EXPECT_EQ(all[last5 + 1], (FigureDraw{6, 15, {12, 10}}));
}

}  // namespace

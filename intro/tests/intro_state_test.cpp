// The greeting box's timer ticks and its RUN answer.

#include "intro/intro_state.h"

#include <gtest/gtest.h>

namespace {

using namespace intro;

TEST(IntroTicks, OnlyTheFirstTickDrawsAndTheCountNeverComesBackToOne) {
    IntroState state;
    BeginIntro(state);
    EXPECT_EQ(AnswerRun(state), RunAnswer::RestartFlight);

    TickWork first = BeginTick(state);
    EXPECT_EQ(first, (TickWork{true, true, true}));
    EXPECT_EQ(state.introDrawing, 1);
    EXPECT_EQ(AnswerRun(state), RunAnswer::RestartFlight);  // the intro is not shown while it is drawn
    FinishTick(state, first);
    EXPECT_EQ(state.introDrawing, 0);
    EXPECT_EQ(state.introStage, kIntroShown);
    EXPECT_EQ(AnswerRun(state), RunAnswer::Close);

    state.introTicks = kTicksWrap - 1;
    for (int tick = 0; tick < 3; ++tick) {
        const TickWork later = BeginTick(state);
        EXPECT_EQ(later, TickWork{});
        FinishTick(state, later);
    }
    EXPECT_EQ(state.introTicks, kTicksRestart + 1);
    EXPECT_EQ(state.introStage, kIntroShown);
}

}  // namespace

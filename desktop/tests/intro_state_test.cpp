// The greeting box's timer ticks, its RUN answer and the places of dialog 601.

#include "desktop/intro_state.h"
#include "desktop/intro_template.h"

#include <gtest/gtest.h>

namespace {

using namespace intro;

TEST(IntroTicks, OnlyTheFirstTickDrawsAndTheCountNeverComesBackToOne) {
    IntroState state;
    BeginIntro(state);
    // Before any tick the stage is not yet kIntroShown, so RUN starts the flight again instead of
    // closing the box.
    EXPECT_EQ(AnswerRun(state), RunAnswer::RestartFlight);

    TickWork first = BeginTick(state);
    EXPECT_EQ(first, (TickWork{true, true, true}));
    EXPECT_EQ(state.IntroDrawing, 1);
    EXPECT_EQ(AnswerRun(state), RunAnswer::RestartFlight);  // the intro is not shown while it is drawn
    // FinishTick needs the work its own BeginTick returned: only a tick that drew moves the stage
    // to kIntroShown, and from then on RUN closes.
    FinishTick(state, first);
    EXPECT_EQ(state.IntroDrawing, 0);
    EXPECT_EQ(state.IntroStage, kIntroShown);
    EXPECT_EQ(AnswerRun(state), RunAnswer::Close);

    // Three ticks from one below kTicksWrap must end one past kTicksRestart, so the wrap falls
    // inside the loop. An empty TickWork each time shows that the wrapped count is not taken for a
    // first tick.
    state.IntroTicks = kTicksWrap - 1;
    for (int tick = 0; tick < 3; ++tick) {
        const TickWork later = BeginTick(state);
        EXPECT_EQ(later, TickWork{});
        FinishTick(state, later);
    }
    EXPECT_EQ(state.IntroTicks, kTicksRestart + 1);
    EXPECT_EQ(state.IntroStage, kIntroShown);
}

TEST(IntroTemplate, DialogUnitsOfTheBoxAndItsButtonsBecomePixels) {
    struct Case {
        const char* what;
        DialogRect units;
        wl::Rect pixels;
    };
    // The scale is 1.5 across and 1.625 down, rounded to the nearest pixel with halves away from
    // zero: -3 gives -4.5 and so -5, -5 gives -8.125 and so -8.
    const Case cases[] = {
        {"box", kIntroTemplate.rect, wl::Rect::FromXYWH(18, 78, 564, 366)},
        {"RUN", kIntroTemplate.controls[0].rect, wl::Rect::FromXYWH(393, 258, 126, 85)},
        {"EXIT", kIntroTemplate.controls[1].rect, wl::Rect::FromXYWH(35, 258, 126, 85)},
        {"negative", {-3, -5, 1, 1}, wl::Rect::FromXYWH(-5, -8, 2, 2)},
    };
    for (const Case& c : cases) EXPECT_EQ(DialogRectToPixels(c.units, kIntroTemplate.baseUnits), c.pixels) << c.what;
}

}  // namespace

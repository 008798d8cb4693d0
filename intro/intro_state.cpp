/*
 * Decides from a tick count and a stage what a timer tick has to draw and how RUN is answered.
 * BeginIntro comes first; then each BeginTick needs its FinishTick, which clears the flag that
 * keeps the buttons from painting.
 */
#include "intro/intro_state.h"

namespace intro {

IntroState& Intro() {
    static IntroState state;
    return state;
}

void BeginIntro(IntroState& state) {
    state.introStage = kIntroPending;
    state.introTicks = 0;
    state.introDrawing = 0;
}

TickWork BeginTick(IntroState& state) {
    state.introTicks += 1;
    // Tick 32000 is followed by 10, so the count equals 1 only on the first tick after BeginIntro.
    if (state.introTicks > kTicksWrap) state.introTicks = kTicksRestart;
    state.introDrawing = 1;
    TickWork work;
    work.fly = state.introTicks == 1 && state.introStage == kIntroPending;
    work.writeGreeting = state.introTicks == 1;
    work.writeInformation = state.introStage == kIntroPending;
    return work;
}

void FinishTick(IntroState& state, const TickWork& work) {
    if (work.writeInformation) state.introStage = kIntroShown;
    state.introDrawing = 0;
}

RunAnswer AnswerRun(const IntroState& state) {
    return state.introStage == kIntroShown ? RunAnswer::Close : RunAnswer::RestartFlight;
}

}  // namespace intro

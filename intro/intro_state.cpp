#include "intro/intro_state.h"

namespace intro {

IntroState& Intro() {
    static IntroState state;
    return state;
}

void BeginIntro(IntroState& state) {
    state.IntroStage = kIntroPending;
    state.IntroTicks = 0;
    state.IntroDrawing = 0;
}

TickWork BeginTick(IntroState& state) {
    state.IntroTicks += 1;
    if (state.IntroTicks > kTicksWrap) state.IntroTicks = kTicksRestart;
    state.IntroDrawing = 1;
    TickWork work;
    work.fly = state.IntroTicks == 1 && state.IntroStage == kIntroPending;
    work.writeGreeting = state.IntroTicks == 1;
    work.writeInformation = state.IntroStage == kIntroPending;
    return work;
}

void FinishTick(IntroState& state, const TickWork& work) {
    if (work.writeInformation) state.IntroStage = kIntroShown;
    state.IntroDrawing = 0;
}

RunAnswer AnswerRun(const IntroState& state) {
    return state.IntroStage == kIntroShown ? RunAnswer::Close : RunAnswer::RestartFlight;
}

}  // namespace intro

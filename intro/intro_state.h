#pragma once
// The intro state that the greeting box shares with its two picture buttons, the box's timer
// tick and its RUN command, as plain numbers and decisions. The box and the buttons live on
// the one GUI thread and meet through the process-wide instance.

#include <cstdint>

namespace intro {

// `introStage`: set up, intro not yet drawn; then drawn.
inline constexpr std::int32_t kIntroPending = 1;
inline constexpr std::int32_t kIntroShown = 222;

// The tick count never returns to 1 once it has passed this; it starts again at kTicksRestart.
inline constexpr std::int32_t kTicksWrap = 32000;
inline constexpr std::int32_t kTicksRestart = 10;

struct IntroState {
    std::int32_t introStage = 0;
    std::int32_t introDrawing = 0;  // 1 while a timer tick draws; the buttons then draw nothing
    std::int32_t introTicks = 0;
};

// The one instance.
IntroState& Intro();

// The box's set-up: intro pending, no tick yet, nothing drawing.
void BeginIntro(IntroState& state);

// What one timer tick must draw, in this order.
struct TickWork {
    bool fly = false;               // run the flight
    bool writeGreeting = false;     // write the greeting into the buffer
    bool writeInformation = false;  // write the information lines and copy the buffer
    friend bool operator==(const TickWork&, const TickWork&) = default;
};

// Starts a tick: counts it and marks the box as drawing. Only the first tick draws.
TickWork BeginTick(IntroState& state);
// Ends the tick begun by BeginTick: the intro counts as shown once its lines are written.
void FinishTick(IntroState& state, const TickWork& work);

// RUN closes the box once the intro is shown; pressed earlier, it sends the flight back to
// its start and the box stays open.
enum class RunAnswer { Close, RestartFlight };
RunAnswer AnswerRun(const IntroState& state);

}  // namespace intro

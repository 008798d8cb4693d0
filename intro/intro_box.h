#pragma once
// The greeting box "VELMORA SOFTWARE": dialog 601 on a light grey ground with the picture
// buttons RUN and EXIT. At its first timer tick six toy figures fly in one after another along
// the top and drop into a pile between the buttons; then the greeting for the hour the box was
// opened and the information lines are copied onto it. Once that is done RUN or EXIT closes it;
// the Escape key and the close box do too, and every way out cleans up alike.
//
// The flight is shown as it happens: the first tick starts it, and each later tick of timer 9
// (1 ms) draws the next step straight onto the screen, so the 3566 steps take a few seconds.
// Until the flight is over ticks do not count and the buttons draw nothing; a click, a key or a
// close request that comes meanwhile waits, and is answered once the last figure has landed, as
// input queued behind one long tick would be.

#include <array>
#include <memory>

#include "intro/intro_flight.h"
#include "intro/intro_state.h"
#include "intro/intro_text.h"
#include "platform/dialog.h"
#include "platform/gdi.h"

class TButton_I_DRAWIT;

inline constexpr int kIntroTimer = 9;
inline constexpr int kIntroTimerMs = 1;
// Flight steps drawn by one tick of timer 9 while the figures fly.
inline constexpr int kFlightStepsPerTick = 1;
// What RUN, EXIT and the other ways out end the box with.
inline constexpr int kIntroResult = 2;

class IntroBox : public wl::Dialog {
public:
    explicit IntroBox(wl::Window* parent);
    ~IntroBox() override;
    void SetupWindow() override;
    const wl::ResponseTableBase* Responses() const override;
    // The Escape key and the close box.
    void CmCancel() override;

    // True from the first tick until the last figure has come to rest.
    bool Flying() const { return flying_; }

protected:
    void BeforeDestroyWidget() override;

private:
    void CmRun();
    void CmExit();
    void EvTimer(int timerId);

    void FlyOn();
    void WriteIntro(const intro::TickWork& work);
    void StopTicksOnceShown();
    void EndBox();
    void CleanUp();

    intro::TimeOfDay openTime_;
    std::unique_ptr<wl::Bitmap> introBuffer_;
    TButton_I_DRAWIT* runButton_;
    TButton_I_DRAWIT* exitButton_;
    std::array<std::unique_ptr<wl::Bitmap>, intro::kLegCount> sprites_;  // legs 1 to 6
    intro::FlightState flight_;  // spriteX, legX, spriteY, flightLeg, legY, slideStage

    // The first tick's work while its flight is shown step by step.
    bool flying_ = false;
    int flightSteps_ = 0;
    intro::TickWork firstTick_;
    bool cleanedUp_ = false;
};

// Opens the greeting box without an owner; it deletes itself once it has ended, and ends with
// the program's main window.
void ShowIntroBox();

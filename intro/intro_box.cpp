#include "intro/intro_box.h"

#include <optional>

#include "intro/intro_button.h"
#include "shared/classic_colours.h"
#include "shared/program_values.h"
#include "platform/dc.h"
#include "platform/services.h"

namespace {

constexpr wl::Color kBlack = wl::Rgb(0, 0, 0);

// The text font's remaining request bytes: ANSI characters, TrueType output and clipping,
// proof quality.
constexpr int kAnsiCharset = 0;
constexpr int kTrueTypePrecision = 4;
constexpr int kTrueTypeClipping = 0x20;
constexpr int kProofQuality = 2;

wl::FontRequest TextFont() {
    wl::FontRequest r = wl::FontRequest::Of(intro::kTextFont, intro::kTextHeight, wl::FW_NORMAL, wl::FF_DECORATIVE);
    r.charSet = kAnsiCharset;
    r.outPrecision = kTrueTypePrecision;
    r.clipPrecision = kTrueTypeClipping;
    r.quality = kProofQuality;
    return r;
}

// Dialog 601, the greeting box, in dialog units of its 8-point "MS Sans Serif", whose base
// units are 6 x 13 pixels: 1.5 pixels across and 1.625 down a unit. The caption bar has no
// system menu; the box clips its children so its own drawing leaves its buttons alone. It is
// system-modal in its template; the layer's dialogs are modeless, so the desktop stays usable
// while the box is up.
constexpr wl::BaseUnits kIntroBaseUnits{6, 13};

wl::DialogTemplate IntroTemplate() {
    return {{12, 48, 376, 225},
            kIntroCaption,
            wl::WS_POPUP | wl::WS_VISIBLE | wl::WS_CLIPSIBLINGS | wl::WS_CLIPCHILDREN | wl::WS_CAPTION |
                wl::DS_MODALFRAME | wl::DS_3DLOOK | wl::DS_SYSMODAL | wl::DS_SETFONT | wl::DS_ABSALIGN,
            {{intro::IDC_RUN, {262, 159, 84, 52}, wl::BS_OWNERDRAW, "RUN"},
             {intro::IDC_EXIT, {23, 159, 84, 52}, wl::BS_OWNERDRAW, "EXIT"}}};
}

}  // namespace

IntroBox::IntroBox(wl::Window* parent)
    : wl::Dialog(parent, IntroTemplate(), kIntroBaseUnits),
      runButton_(new TButton_I_DRAWIT(this, intro::IDC_RUN)),
      exitButton_(new TButton_I_DRAWIT(this, intro::IDC_EXIT)) {}

IntroBox::~IntroBox() { CleanUp(); }

const wl::ResponseTableBase* IntroBox::Responses() const {
    static const wl::ResponseTable<IntroBox> table(wl::Dialog::Responses(), {
        wl::OnCommand(intro::IDC_RUN, &IntroBox::CmRun),
        wl::OnCommand(intro::IDC_EXIT, &IntroBox::CmExit),
        wl::OnTimer(&IntroBox::EvTimer),
    });
    return &table;
}

void IntroBox::SetupWindow() {
    SetTimer(kIntroTimer, kIntroTimerMs);
    const wl::LocalTime now = wl::Sys().Now();
    openTime_ = {now.minute, now.hour, now.hundredths, now.second};
    intro::BeginIntro(intro::Intro());  // intro pending, no tick yet, nothing drawing
    flight_ = intro::StartFlight();
    for (int leg = 1; leg <= intro::kLegCount; ++leg)
        sprites_[leg - 1] = std::make_unique<wl::Bitmap>(wl::Bitmap::FromResource(intro::kLegs[leg - 1].figure));
    wl::Dialog::SetupWindow();
    introBuffer_ = std::make_unique<wl::Bitmap>(intro::kBufferSize.cx, intro::kBufferSize.cy);
    SetBackground(kClassicFace);
}

void IntroBox::EvTimer(int) {
    if (!introBuffer_) return;
    // The first tick goes on until the flight is over; ticks meanwhile only pace it.
    if (flying_) {
        FlyOn();
        return;
    }
    const intro::TickWork work = intro::BeginTick(intro::Intro());
    if (work.fly) {
        firstTick_ = work;
        flying_ = true;
        flightSteps_ = 0;
        HoldInput(true);
        FlyOn();
        return;
    }
    WriteIntro(work);
    intro::FinishTick(intro::Intro(), work);
    StopTicksOnceShown();
}

void IntroBox::StopTicksOnceShown() {
    // Once the intro is shown a tick has nothing left to do: no 1 ms wake-ups while it stays up.
    if (intro::Intro().introStage == intro::kIntroShown) KillTimer(kIntroTimer);
}

void IntroBox::FlyOn() {
    for (int i = 0; i < kFlightStepsPerTick; ++i) {
        // The steps left once the last figure rests do nothing, so they take no time either.
        if (flightSteps_ >= intro::kFlightSteps || flight_.flightLeg >= intro::kFlightOver) break;
        ++flightSteps_;
        const std::optional<intro::FigureDraw> draw = intro::FlightStep(flight_);
        if (!draw) continue;
        // Straight onto the box; the buttons above it stay as they are.
        wl::MemoryDC figure(*sprites_[draw->leg - 1]);
        wl::DirectClientDC dc(*this);
        dc.BitBlt(draw->at.x, draw->at.y, intro::kFigureSize, intro::kFigureSize, figure, 0, 0, wl::Rop::SrcCopy);
    }
    if (flightSteps_ < intro::kFlightSteps && flight_.flightLeg < intro::kFlightOver) return;
    flying_ = false;
    WriteIntro(firstTick_);
    intro::FinishTick(intro::Intro(), firstTick_);
    StopTicksOnceShown();
    // A click or key that came during the flight is answered now, and may end the box.
    HoldInput(false);
}

void IntroBox::WriteIntro(const intro::TickWork& work) {
    if (!work.writeGreeting && !work.writeInformation) return;
    wl::MemoryDC mem(*introBuffer_);
    const wl::Font font(TextFont());
    mem.SelectFont(&font);
    mem.SetTextColor(kBlack);
    mem.SetBkColor(kClassicFace);
    if (work.writeGreeting) {
        mem.FillRect({0, 0, intro::kBufferFill.cx, intro::kBufferFill.cy}, wl::Brush{kClassicFace});
        mem.TextOut(intro::kGreetingAt.x, intro::kGreetingAt.y, intro::Greeting(openTime_));
    }
    if (work.writeInformation) {
        for (const intro::TextLine& line : intro::kInformationLines) mem.TextOut(line.at.x, line.at.y, line.text);
        mem.TextOut(intro::kClosingLine.at.x, intro::kClosingLine.at.y, intro::kClosingLine.text);
        wl::DirectClientDC dc(*this);
        dc.BitBlt(intro::kTextCopyAt.x, intro::kTextCopyAt.y, intro::kTextCopy.cx, intro::kTextCopy.cy, mem, 0, 0,
                  wl::Rop::SrcCopy);
    }
    mem.SelectFont(nullptr);
}

void IntroBox::CmRun() {
    if (intro::AnswerRun(intro::Intro()) == intro::RunAnswer::Close) EndBox();
    else intro::ResetFlight(flight_);
}

void IntroBox::CmExit() { EndBox(); }

void IntroBox::CmCancel() { EndBox(); }

void IntroBox::EndBox() { EndDialog(kIntroResult); }

void IntroBox::BeforeDestroyWidget() {
    // Every way out comes here: RUN, EXIT, Escape, the close box, and the owner going.
    CleanUp();
}

void IntroBox::CleanUp() {
    // Once only: a box that has ended may be deleted after the next one has opened.
    if (cleanedUp_) return;
    cleanedUp_ = true;
    for (auto& sprite : sprites_) sprite.reset();
    introBuffer_.reset();
    KillTimer(kIntroTimer);
    if (flying_) intro::Intro().introDrawing = 0;
    flying_ = false;
    Program().introShowing = 0;
}

void ShowIntroBox() {
    auto* box = new IntroBox(nullptr);
    box->DeleteWhenEnded();
    if (!box->Create()) delete box;
}

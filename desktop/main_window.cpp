#include "desktop/main_window.h"

#include <string>
#include <utility>
#include <vector>

#include <QWidget>

#include "calendar/month_drawing.h"
#include "clock/time_window.h"
#include "desktop/companions.h"
#include "desktop/desktop_commands.h"
#include "intro/intro_box.h"
#include "shared/program_values.h"
#include "shared/tooltip_step.h"
#include "shared/window_placement.h"
#include "notes/notes_commands.h"
#include "notes/notes_file.h"
#include "notes/notes_window.h"
#include "platform/accelerators.h"
#include "platform/dc.h"
#include "platform/services.h"
#include "platform/toplevel.h"
#include "support/date.h"
#include "world/world_window.h"

namespace {

constexpr wl::Size kShrunkSize{560, 60};
constexpr wl::Size kNormalSize{640, 480};
// Posted to the desktop by its first paint.
constexpr int kPrepareCompanionText = 1;
constexpr int kTellFilesNotMade = 2;

// The panel's three lines, each 18 pixels below the one before.
struct PanelLine {
    int x, y;
    const char* text;
};
constexpr PanelLine kPanelLines[] = {
    {215, 67, "Product: Velmora Software Desktop"},
    {246, 85, "Version Number 2.02"},
    {227, 103, "Version Date 22 February 1998"},
};

// At the top-left corner of the screen the desktop is on, not of the whole display.
void PlaceMainFrame(wl::Size outer) {
    const wl::Point at = OnDesktopScreen({0, 0});
    wl::SetTopLevelPos(wl::TopLevelOf(Program().mainFrame), false, at.x, at.y, outer.cx, outer.cy,
                       wl::SWP_NOACTIVATE | wl::SWP_NOZORDER);
}

// Touches nothing but the picture it makes: it runs on a thread of its own too.
std::unique_ptr<wl::Bitmap> DrawDesktopPicture(wl::Color face) {
    auto picture = std::make_unique<wl::Bitmap>(TMainWin::kPictureWidth, TMainWin::kPictureHeight);
    wl::MemoryDC dc(*picture);
    dc.FillRect({0, 0, kNormalSize.cx, kNormalSize.cy}, wl::Brush{face});
    // A sunken panel: grey top and left edges, white right and bottom edges.
    dc.SelectPen(wl::Pen{wl::PenStyle::Solid, 2, wl::Rgb(128, 128, 128)});
    dc.MoveTo(90, 160);
    dc.LineTo(90, 60);
    dc.LineTo(540, 60);
    dc.SelectPen(wl::Pen{wl::PenStyle::Solid, 2, wl::Rgb(255, 255, 255)});
    dc.LineTo(540, 160);
    dc.LineTo(90, 160);
    const wl::Font font(wl::FontRequest::Of("Arial", 15, 200, wl::FF_DECORATIVE));
    dc.SelectFont(&font);
    dc.SetBkMode(wl::BkMode::Transparent);
    dc.SetTextColor(wl::Rgb(0, 0, 128));
    for (const PanelLine& line : kPanelLines) dc.TextOut(line.x, line.y, line.text);
    dc.SelectFont(nullptr);
    return picture;
}

}  // namespace

// Started as soon as the desktop exists, so that the picture is ready by the time the window
// manager has put the frame on the screen.
TMainWin::TMainWin() : TBaseMain(nullptr) { StartDrawingPicture(); }

TMainWin::~TMainWin() { WaitForPicture(); }

const wl::ResponseTableBase* TMainWin::Responses() const {
    static const wl::ResponseTable<TMainWin> table(nullptr, {
        wl::OnCommand(CM_CLOSEDOWN, &TMainWin::CmCloseDown),
        wl::OnCommand(CM_BACKGROUND, &TMainWin::CmBackground),
        wl::OnCommand(CM_SHRINK, &TMainWin::CmShrink),
        wl::OnCommand(CM_CALENDAR, &TMainWin::CmCalendar),
        wl::OnCommand(CM_CLOCK, &TMainWin::CmClock),
        wl::OnCommand(CM_WORLD, &TMainWin::CmWorld),
        wl::OnCommand(CM_NOTES, &TMainWin::CmNotes),
        wl::OnCommand(CM_PUZZLE, &TMainWin::CmPuzzle),
        wl::OnCommand(CM_CYCLE, &TMainWin::CmCycle),
        wl::OnCommand(CM_STOPCYCLE, &TMainWin::CmStopCycle),
        wl::OnCommand(CM_TILE, &TMainWin::CmTile),
        wl::OnCommand(CM_ABOUT, &TMainWin::CmAbout),
        wl::OnCommand(CM_HELP, &TMainWin::CmHelp),
        wl::OnTimer(&TMainWin::EvTimer),
        wl::OnMessage(wl::Msg::User, &TMainWin::EvPrepareCompanionText, kPrepareCompanionText),
        wl::OnMessage(wl::Msg::User, &TMainWin::EvTellFilesNotMade, kTellFilesNotMade),
    });
    return &table;
}

void TMainWin::SetupWindow() {
    TBaseMain::SetupWindow();
    ProgramValues& p = Program();
    p.puzzlePalette.reset();
    p.shrunkFlag = 0;
    showsPicture_ = true;
    // Its paint draws the whole window from the picture, and nothing draws on it elsewhere.
    SetPaintedAgainWhenNeeded();
    StartDrawingPicture();
    notMade_.clear();
    if (!param::CreateAtStartup(record_) && !param::LastFailure().empty()) {
        notMade_.push_back("The settings file cannot be made: " + param::LastFailure() + ".");
    }
    p.introShowing = 0;
    p.tileFlag = 0;
    KeepTickAfterFullSecond();
    SetTimer(kWorldRefreshTimer, kWorldRefreshMs);
    SetTimer(kCycleTimer, kCycleMs);
    p.notes = 0;
    p.handOff.marker = 0;
    int day, month, year;
    CurrentDate(day, month, year);
    if (std::string failure; !CreateSampleNotes(day, month, year, &failure) && !failure.empty()) {
        notMade_.push_back("The notes file cannot be made: " + failure + ".");
    }
    // Said once the loop runs, over the desktop; it goes on as when a file cannot be read.
    if (!notMade_.empty()) {
        wl::Message m;
        m.kind = wl::Msg::User;
        m.id = kTellFilesNotMade;
        wl::PostMessage(Handle(), m);
    }
    // The desktop's own frame holds it: no need to ask the display for a window of that title.
    QWidget* frame = Widget() ? Widget()->window() : nullptr;
    const bool own = frame && frame->windowTitle() == QLatin1String(kDesktopCaption);
    p.mainFrame = wl::KeepTopLevel(own ? wl::TopLevel{frame, 0} : wl::FindTopLevel(kDesktopCaption));
    if (const wl::FrameWindow* client = wl::FrameOf(*this)) wl::SetProgramAccelerators(*client, kProgramKeys);
    TooltipStep(tooltipFlag_);
}

void TMainWin::StartDrawingPicture() {
    // Nothing but the thread touches the picture until it is waited for.
    if (pictureDrawing_.joinable() || picture_) return;
    // The picture's text needs the font configuration and font engines, which take longer to
    // make than the window system takes to put the frame on the screen: it is drawn on a thread
    // of its own meanwhile, and the first paint waits for it.
    pictureDrawing_ = std::thread(
        [this, face = wl::GetSysColor(wl::COLOR_BTNFACE)] { picture_ = DrawDesktopPicture(face); });
}

void TMainWin::WaitForPicture() {
    if (pictureDrawing_.joinable()) pictureDrawing_.join();
}

std::unique_ptr<wl::Bitmap> TMainWin::DesktopPicture() {
    WaitForPicture();
    if (!showsPicture_) return nullptr;
    // The one drawn while the frame was mapped serves once; later ones are drawn on the spot.
    if (picture_) return std::move(picture_);
    return DrawDesktopPicture(wl::GetSysColor(wl::COLOR_BTNFACE));
}

void TMainWin::Paint(wl::DC& dc, bool, const wl::Rect&) {
    WaitForPicture();
    if (!showsPicture_) return;
    if (!painted_) {
        // Once the desktop is on the screen, and not before, the companions' text is readied.
        painted_ = true;
        wl::Message m;
        m.kind = wl::Msg::User;
        m.id = kPrepareCompanionText;
        wl::PostMessage(Handle(), m);
    }
    const wl::Rect frame = wl::GetTopLevelRect(wl::TopLevelOf(Program().mainFrame));
    // Made for the paint and let go after it: the window keeps what it shows, and a picture of a
    // few lines and words costs less to draw again than to keep.
    const std::unique_ptr<wl::Bitmap> picture = DesktopPicture();
    // The picture covers the window from its corner: on a window that holds no pixels yet it
    // becomes them, one copy of the whole window fewer on the way to the screen.
    if (TakePicture(picture->Image())) return;
    wl::MemoryDC mem(*picture);
    dc.BitBlt(0, 0, frame.Width(), frame.Height(), mem, 0, 0, wl::Rop::SrcCopy);
}

// The faces of the calendar's and the world view's text, their font engines and the glyphs they
// draw cost a few milliseconds the first time in a process; readied while the desktop waits for
// the user, they are not paid when either window first opens. The world view is also composed
// once out of sight, for what else its first opening met for the first time.
void TMainWin::EvPrepareCompanionText(const wl::Message&) {
    std::vector<wl::FontRequest> fonts = CalendarFonts();
    for (const wl::FontRequest& f : WorldViewFonts()) fonts.push_back(f);
    std::string text;
    for (char c = ' '; c <= '~'; ++c) text += c;
    wl::PrepareText(fonts, text);
    TWorldWin::PrepareOutOfSight();
}

void TMainWin::EvTellFilesNotMade(const wl::Message&) {
    for (const std::string& text : std::exchange(notMade_, {})) {
        wl::Sys().MessageBox(this, text + " The desktop goes on without it.", kDesktopCaption, wl::MB_OK | wl::MB_ICONERROR);
    }
}

bool TMainWin::CanClose() {
    // Unsaved typing in the notes book is asked about before any window closes: Cancel keeps
    // the program running as it was.
    if (auto* notes = wl::WindowOf<TEditWindow>(Program().notes); notes && !notes->SettleUnsaved()) return false;
    TBaseMain::CanClose();  // every companion window runs its own close clean-up
    WaitForPicture();
    picture_.reset();
    showsPicture_ = false;
    wl::Sys().HelpQuit(kHelpFile);
    return true;
}

void TMainWin::CmCloseDown() {
    if (CanClose()) Destroy();
}

void TMainWin::CmBackground() {
    PlaceMainFrame(kNormalSize);
    Program().shrunkFlag = 0;
}

void TMainWin::CmShrink() {
    PlaceMainFrame(kShrunkSize);
    Program().shrunkFlag = 1;
}

void TMainWin::CmCalendar() { OpenCompanion(*this, Companion::Calendar); }
void TMainWin::CmClock() { OpenCompanion(*this, Companion::Clock); }
void TMainWin::CmWorld() { OpenCompanion(*this, Companion::World); }
void TMainWin::CmNotes() { OpenCompanion(*this, Companion::Notes); }
void TMainWin::CmPuzzle() { OpenCompanion(*this, Companion::Puzzle); }

void TMainWin::CmCycle() {
    for (int i = 0; i < 4; ++i) wl::Sys().Beep();
    CmTile();
    Program().cyclingFlag = kOpen;
}

void TMainWin::CmStopCycle() {
    Program().cyclingFlag = 0;
    for (int i = 0; i < 4; ++i) wl::Sys().Beep();
}

void TMainWin::CmTile() {
    ProgramValues& p = Program();
    const CompanionRow& clock = RowOf(Companion::Clock);
    if (IsOpen(Companion::Clock)) RaiseWithoutActivation(clock.caption, clock.tileMove);
    p.tileFlag = kOpen;
    // The puzzle comes last, so it ends up above the others.
    for (Companion c : {Companion::Calendar, Companion::Clock, Companion::World, Companion::Notes, Companion::Puzzle}) {
        const CompanionRow& row = RowOf(c);
        if (!IsOpen(c)) OpenCompanion(*this, c);
        else if (row.raiseWhenOpen) RaiseWithoutActivation(row.caption, row.tileMove);
    }
    p.tileFlag = 0;
}

void TMainWin::CmAbout() {
    // One greeting box at a time; the box clears the flag on every way out. About while it is
    // up brings it back to the top, where another window may have buried it.
    ProgramValues& p = Program();
    if (p.introShowing != 0) {
        BringToTop(kIntroCaption);
        return;
    }
    p.introShowing = 1;
    ShowIntroBox();
}

void TMainWin::CmHelp() {
    // F1 opens the help at the part about the window it was pressed in; the button at its top.
    static constexpr std::pair<const char*, const char*> kSections[] = {
        {kDesktopCaption, "desktop"}, {kCalendarCaption, "calendar"}, {kNotesCaption, "notes"},
        {kWorldCaption, "world"},     {kPuzzleCaption, "puzzle"},     {kClockCaption, "clock"},
    };
    if (const wl::FrameWindow* from = wl::KeyFrame())
        for (const auto& [caption, section] : kSections)
            if (from->Title() == caption) {
                wl::Sys().HelpSection(this, kHelpFile, section);
                return;
            }
    wl::Sys().HelpFinder(this, kHelpFile);
}

void TMainWin::ShowNotesForDate() {
    Program().handOff.marker = kOpen;
    OpenCompanion(*this, Companion::Notes);
    // An open notes book takes the day once the click that handed it over is done with; a new
    // one has taken it at its set-up.
    wl::Message take;
    take.kind = wl::Msg::User;
    take.id = kNotesTakeHandOff;
    wl::PostMessage(Program().notes, take);
}

void TMainWin::CycleStep() {
    // Steps 1 to 4 raise these in turn; a step whose window is closed does nothing.
    static constexpr Companion kCycleOrder[] = {Companion::Puzzle, Companion::World, Companion::Notes,
                                                Companion::Calendar};
    ProgramValues& p = Program();
    p.cycleStep = p.cycleStep + 1 > 4 ? 1 : p.cycleStep + 1;
    const Companion c = kCycleOrder[p.cycleStep - 1];
    if (IsOpen(c)) RaiseWithoutActivation(RowOf(c).caption);
}

void TMainWin::KeepShrunkFrameHeight() {
    const wl::TopLevel frame = wl::TopLevelOf(Program().mainFrame);
    const wl::Rect r = wl::GetTopLevelRect(frame);
    wl::SetTopLevelPos(frame, true, r.left, r.top, r.Width(), kShrunkSize.cy, wl::SWP_NOACTIVATE);
}

void TMainWin::EvTimer(int timerId) {
    ProgramValues& p = Program();
    if (timerId == kCycleTimer && p.cyclingFlag == kOpen) CycleStep();
    if (p.clockOpen == kOpen) RaiseWithoutActivation(kClockCaption);
    if (timerId == kClockTickTimer && p.clockOpen == kOpen) {
        if (auto* clock = wl::WindowOf<TBaseTime>(p.clock)) clock->UpdateClock();
    }
    if (timerId == kWorldRefreshTimer && p.worldOpen == kOpen) {
        if (auto* world = wl::WindowOf<TBaseWorld>(p.world)) world->RedrawWorld();
    }
    if (timerId == kClockTickTimer && p.shrunkFlag == 1) KeepShrunkFrameHeight();
    if (timerId == kClockTickTimer) KeepTickAfterFullSecond();
}

void TMainWin::KeepTickAfterFullSecond() {
    // A timer keeps the phase it was started at: a tick that has slipped from just after the
    // second is put back there once, and runs every second from then on.
    const int past = wl::Sys().Now().hundredths * 10;
    if (past < kClockTickSlackMs) {
        if (tickRealigned_ || !HasTimer(kClockTickTimer)) SetTimer(kClockTickTimer, kClockTickMs);
        tickRealigned_ = false;
        return;
    }
    SetTimer(kClockTickTimer, (1000 - past) % 1000 + kClockTickAfterSecondMs);
    tickRealigned_ = true;
}

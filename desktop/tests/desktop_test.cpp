// The desktop, headless: the main frame and its bar, the desktop picture, shrinking, cycling,
// tiling, the clock and closing down.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QCoreApplication>
#include <QAbstractButton>
#include <QStyle>
#include <QWidget>
#include <gtest/gtest.h>

#include "app/tests/running_desktop.h"
#include "app/velmora_app.h"
#include "calendar/calendar_layout.h"
#include "calendar/calendar_window.h"
#include "calendar/month_drawing.h"
#include "clock/time_window.h"
#include "desktop/desktop_commands.h"
#include "desktop/main_window.h"
#include "shared/program_values.h"
#include "shared/velmora_frames.h"
#include "notes/find_box.h"
#include "notes/notes_commands.h"
#include "notes/notes_file.h"
#include "notes/notes_window.h"
#include "notes/notes_edit.h"
#include "platform/dc.h"
#include "platform/toplevel.h"
#include "tests/fake_services.h"
#include "tests/scoped_work_dir.h"
#include "world/world_window.h"

namespace {

// Drives a started desktop without waiting for real time: timer messages are dispatched by hand,
// the services are fakes, and window placements are recorded as they are asked for. A test usually
// gives a command or a tick, then compares the program-wide values, the window rectangles and the
// recorded placements. The base class has the program running before a test body begins, so tests
// use `app` at once.
class DesktopTest : public RunningDesktop {
protected:
    void SetUp() override {
        RunningDesktop::SetUp();
        // Set after the base has started the program, so the placements made during that start are
        // not in the list.
        wl::SetPlacementObserver([this](const wl::PlacementRequest& r) { placements.push_back(r); });
    }
    void TearDown() override {
        // The observer holds `this`. It goes before the base takes the program down, since closing
        // windows raises others and those requests would still be written into this fixture.
        wl::SetPlacementObserver(nullptr);
        RunningDesktop::TearDown();
    }
    TMainWin& Desk() { return *app->Desktop(); }
    wl::FrameWindow& MainFrame() { return *app->GetMainWindow(); }
    // Hands the desktop a timer message directly and returns once it is handled. The test thus
    // decides which timer fires, how often and in what order.
    void Tick(int timerId) {
        wl::Message m;
        m.kind = wl::Msg::Timer;
        m.id = timerId;
        Desk().Dispatch(m);
    }
    wl::Rect RectOf(const char* caption) { return wl::GetTopLevelRect(wl::FindTopLevel(caption)); }
    // Titles in the order the windows were asked to the top, repeats included. Requests that
    // merely move or size a window are left out, so a tiling move does not count as a raise.
    std::vector<std::string> RaisedTitles() const {
        std::vector<std::string> titles;
        for (const auto& p : placements)
            if (p.toTop) titles.push_back(p.title);
        return titles;
    }

    // Grows through the whole test; a test clears it just before the step it wants to measure.
    std::vector<wl::PlacementRequest> placements;
};

TEST_F(DesktopTest, MainFrameHasItsTitleSizeAndPlace) {
    EXPECT_EQ(MainFrame().Title(), "VELMORA SOFTWARE - Desktop");
    EXPECT_STREQ(MainFrame().GetClassName(), "Velmora_X");
    EXPECT_STREQ(Desk().GetClassName(), "Velmora_M");
    // Rect takes left, top, right and bottom, so at the corner the last two equal the width and
    // height. The shrunk frame further down shows the difference: {100, 50, 660, 110} is 560 wide
    // and 60 high.
    EXPECT_EQ(MainFrame().GetWindowRect(), (wl::Rect{0, 0, 640, 480}));
    // The user can neither drag the frame larger nor maximise it. Its two sizes come from the
    // shrink and background commands.
    EXPECT_FALSE(MainFrame().Style() & wl::WS_THICKFRAME);
    EXPECT_FALSE(MainFrame().Style() & wl::WS_MAXIMIZEBOX);
    EXPECT_TRUE(MainFrame().Style() & wl::WS_MINIMIZEBOX);
    EXPECT_EQ(MainFrame().IconResource(), 2);
    EXPECT_TRUE(app->HasAppTooltip());
}

TEST_F(DesktopTest, BarHoldsThirteenButtonsInOrderWithTheirTooltips) {
    VelmoraControlBar& bar = *app->DesktopBar();
    EXPECT_STREQ(bar.GetClassName(), "Velmora_C");
    EXPECT_EQ(bar.Id(), 32041);
    EXPECT_EQ(MainFrame().ChildWithId(32041), &bar);
    struct Expected {
        int id;
        int width;
        const char* tooltip;
    };
    // In bar order, because the loop below pairs row and button by index. The width is that of the
    // button's picture; the height is 24 for the whole bar.
    const Expected expected[] = {
        {147, 26, "Close Down Velmora Software Desktop"},
        {80, 24, "Make this Window the Background"},
        {81, 24, "Shrink this Window to just show it's buttons"},  // the longest, shown whole
        {50, 24, "Open or Bring to Top the Calendar Window"},
        {256, 24, "Bring up the little Clock"},
        {53, 24, "Open or Bring to Top The World View Window"},
        {54, 24, "Open or Bring to Top The Notes Window"},
        {111, 25, "Open or Bring to Top The Puzzle Window"},
        {108, 24, "Open and Cycle all the Windows in Desktop"},
        {109, 24, "Stop Cycling the Windows"},
        {58, 24, "Open and Tile all Windows"},
        {88, 49, "About Velmora Software"},
        {208, 28, "Get some more detailed Help"},
    };
    // Separators are gadgets too. Without dropping them the indexes would drift from the table
    // after the first one.
    std::vector<wl::ControlBar::Gadget> buttons;
    for (const auto& g : bar.Gadgets())
        if (g.kind != wl::GadgetKind::Separator) buttons.push_back(g);
    // Stops the test on a wrong count, so the loop cannot read past the end of `expected`.
    ASSERT_EQ(buttons.size(), std::size(expected));
    for (size_t i = 0; i < buttons.size(); ++i) {
        SCOPED_TRACE(expected[i].id);
        EXPECT_EQ(buttons[i].id, expected[i].id);
        EXPECT_EQ(buttons[i].bitmapSize, (wl::Size{expected[i].width, 24}));
        // The string resources start with a blank and a line break, as the bar tests check. The
        // bar gives the text back without them, so the table holds the bare sentence.
        EXPECT_EQ(bar.TooltipOf(expected[i].id), expected[i].tooltip);
    }
    EXPECT_TRUE(bar.TooltipActive());
    // Separators: none inside the exclusive pairs and none after the last button.
    const auto& g = bar.Gadgets();
    EXPECT_EQ(g.back().id, 208);
    // The second button sits at index 2, so one separator stands before it, while 81 follows
    // directly at index 3.
    EXPECT_EQ(g[2].id, 80);
    EXPECT_EQ(g[3].id, 81);
}

TEST_F(DesktopTest, ExclusivePairsRaiseEachOther) {
    VelmoraControlBar& bar = *app->DesktopBar();
    // Even the exclusive buttons start raised: neither half of a pair is chosen until the user
    // presses one.
    for (int id : bar.ButtonIds()) EXPECT_FALSE(bar.IsDown(id)) << id;
    // Each press is followed by its opposite. After 81 is pressed, 80 was up anyway; it is the
    // next row, pressing 80, that shows 81 coming up again. The second pair works in the same way.
    const std::pair<int, int> pairs[] = {{81, 80}, {80, 81}, {109, 108}, {108, 109}};
    for (auto [press, other] : pairs) {
        bar.Press(press);
        SettleEvents();
        EXPECT_TRUE(bar.IsDown(press)) << press;
        EXPECT_FALSE(bar.IsDown(other)) << other;
    }
    // A plain command button, for contrast: it springs back once the press is handled, where an
    // exclusive one stays down.
    bar.Press(CM_CLOCK);
    SettleEvents();
    EXPECT_FALSE(bar.IsDown(CM_CLOCK));
}

TEST_F(DesktopTest, DesktopPictureShowsTheSunkenPanel) {
    const std::unique_ptr<wl::Bitmap> picture = Desk().DesktopPicture();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width(), 645);
    EXPECT_EQ(picture->Height(), 485);
    const QImage& img = picture->Image();
    EXPECT_EQ(img.pixel(10, 10), qRgb(192, 192, 192));  // the classic button face
    EXPECT_EQ(img.pixel(300, 60), qRgb(128, 128, 128));  // top edge
    EXPECT_EQ(img.pixel(90, 100), qRgb(128, 128, 128));  // left edge
    EXPECT_EQ(img.pixel(540, 100), qRgb(255, 255, 255)); // right edge
    EXPECT_EQ(img.pixel(300, 160), qRgb(255, 255, 255)); // bottom edge
    int navy = 0;
    // The box is 260 by 58 pixels, 15080 in all. Asking for more than 300 navy ones proves that
    // text was drawn without tying the test to the exact shape of the letters.
    for (int y = 67; y < 125; ++y)
        for (int x = 200; x < 460; ++x) navy += img.pixel(x, y) == qRgb(0, 0, 128);
    EXPECT_GT(navy, 300);  // the three lines of text
    // The window shows the picture by one block copy, drawn again for each paint.
    Desk().Invalidate(false);
    // Paints at once rather than at the next round of events, so the surface can be read on the
    // following line.
    Desk().UpdateWindow();
    EXPECT_EQ(Desk().Surface().pixel(300, 60), qRgb(128, 128, 128));
    // The picture is 645 x 485, larger than the client area of a 640 x 480 frame, so just the part
    // that fits is compared, from the top left corner.
    const wl::Rect c = Desk().GetClientRect();
    EXPECT_EQ(Desk().Surface().copy(0, 0, c.Width(), c.Height()), img.copy(0, 0, c.Width(), c.Height()));
}

// The picture is drawn after the frame is shown; a paint that comes first still shows it whole.
TEST(DesktopStart, APaintBeforeAnyEventShowsThePanelsText) {
    TempDirectory dir;
    FakeServices services;
    auto app = std::make_unique<VelmoraApp>();
    // No events are handled between this start and the paint below. That is why the test stands
    // outside the fixture, whose tests begin with a desktop that has settled.
    ASSERT_TRUE(app->Start());
    TMainWin& desk = *app->Desktop();
    desk.Invalidate(false);
    desk.UpdateWindow();
    int navy = 0;
    for (int y = 67; y < 125; ++y)
        for (int x = 200; x < 460; ++x) navy += desk.Surface().pixel(x, y) == qRgb(0, 0, 128);
    EXPECT_GT(navy, 300);
    // The program goes first and its remaining events are handled next, while the directory and
    // the fake services still exist.
    app.reset();
    SettleEvents();
}

TEST_F(DesktopTest, DesktopBarsAndClockShareTheClassicGrey) {
    const QRgb grey = qRgb(192, 192, 192);
    EXPECT_EQ(QApplication::style()->name().toLower().toStdString(), "windows");
    // Well outside the sunken panel, whose edges lie at 90 and 540 across and at 60 and 160 down,
    // so this is bare ground.
    EXPECT_EQ(Desk().DesktopPicture()->Image().pixel(600, 400), grey);
    // The bar is the toolkit's: its ground and its raised buttons are drawn in the same grey.
    VelmoraControlBar& bar = *app->DesktopBar();
    const QImage barImage = bar.Widget()->grab().toImage();
    // Two pixels from the right end of the bar, past its last button, where the bar's own ground
    // shows.
    EXPECT_EQ(barImage.pixel(barImage.width() - 2, barImage.height() / 2), grey);
    const QImage button = bar.Button(CM_CLOCK)->grab().toImage();
    // A raised button is light along its top and left and dark along its right. One pixel in from
    // the left the face begins, and two pixels in from the right the shadow still shows.
    EXPECT_EQ(button.pixel(0, 0), qRgb(255, 255, 255));  // highlight
    EXPECT_EQ(button.pixel(1, button.height() / 2), grey);  // face
    EXPECT_EQ(button.pixel(button.width() - 2, button.height() / 2), qRgb(128, 128, 128));  // shadow
    Command(CM_CLOCK);
    // The handle is zero until the clock has been opened; the next line needs a real window behind
    // it.
    ASSERT_TRUE(Program().clock);
    EXPECT_EQ(wl::WindowOf<TBaseTime>(Program().clock)->Surface().pixel(1, 1), grey);
}

TEST_F(DesktopTest, ShrinkThenBackground) {
    Command(CM_SHRINK);
    EXPECT_EQ(Program().shrunkFlag, 1);
    // Shrinking keeps the top left corner and leaves 560 by 60, room for the title and the bar.
    EXPECT_EQ(MainFrame().GetWindowRect(), (wl::Rect{0, 0, 560, 60}));
    // The mask picks out two flags, so others may be set as well. Shrinking must neither activate
    // the frame nor change its place among the windows.
    EXPECT_EQ(placements.back().flags & (wl::SWP_NOACTIVATE | wl::SWP_NOZORDER),
              wl::SWP_NOACTIVATE | wl::SWP_NOZORDER);
    Command(CM_BACKGROUND);
    EXPECT_EQ(Program().shrunkFlag, 0);
    EXPECT_EQ(MainFrame().GetWindowRect(), (wl::Rect{0, 0, 640, 480}));
}

TEST_F(DesktopTest, ShrunkFrameIsForcedBackToSixtyHighOnTheClockTick) {
    Command(CM_SHRINK);
    // Makes the frame 200 high instead of 60 and moves it from the corner, so the test can tell a
    // corrected height from a full reset of the rectangle.
    MainFrame().SetWindowPos(false, 100, 50, 560, 200, wl::SWP_NOZORDER);
    // The world view's timer leaves the height alone; the correction belongs to the clock's timer.
    Tick(kWorldRefreshTimer);
    EXPECT_EQ(MainFrame().GetWindowRect().Height(), 200);
    Tick(kClockTickTimer);
    // Just the height is put back: left 100, top 50 and width 560 stay as they were, giving right
    // 100 + 560 = 660 and bottom 50 + 60 = 110.
    EXPECT_EQ(MainFrame().GetWindowRect(), (wl::Rect{100, 50, 660, 110}));
}

TEST_F(DesktopTest, ClockIsRaisedOnEveryTickAndUpdatedOnTimerThree) {
    Command(CM_CLOCK);
    ASSERT_EQ(Program().clockOpen, kOpen);
    placements.clear();
    // The fake time stands still until it is set again, so the three ticks that follow see the
    // same second.
    services.SetNow(1998, 3, 10, 9, 5, 7);
    for (int id : {kClockTickTimer, kWorldRefreshTimer, kCycleTimer}) Tick(id);
    EXPECT_EQ(RaisedTitles(), (std::vector<std::string>{"Time", "Time", "Time"}));
    // Raised without being activated, or the clock would take the keyboard from the window being
    // typed in with each tick.
    for (const auto& p : placements) EXPECT_TRUE(p.flags & wl::SWP_NOACTIVATE);

    // One second later only the time line changes, and only timer 3 draws it.
    const QImage& shown = wl::WindowOf<TBaseTime>(Program().clock)->Surface();
    // `shown` refers to the live surface, while this is a separate copy of it at 9:05:07, the time
    // drawn by the clock's tick in the loop above. Later comparisons therefore see what has
    // changed since.
    const QImage before = shown.copy();
    services.SetNow(1998, 3, 10, 9, 5, 8);
    Tick(kWorldRefreshTimer);
    Tick(kCycleTimer);
    EXPECT_EQ(shown, before);
    Tick(kClockTickTimer);
    // The top 40 rows hold the time line and must differ after the tick; the 20 rows below them
    // must not, which shows that the rest is left as drawn.
    EXPECT_NE(shown.copy(0, 0, 140, 40), before.copy(0, 0, 140, 40));
    EXPECT_EQ(shown.copy(0, 40, 140, 20), before.copy(0, 40, 140, 20));
}

// A tick that has slipped gets a period reaching 5 ms past the next full second. At 37 hundredths,
// 630 ms remain, so it is 635; at 99, 10 remain, so it is 15; at 50 it is 505. The tick after such
// a short period sets 1000 again, and a tick that is already on time leaves the timer alone.
TEST_F(DesktopTest, ClockTicksJustAfterEachFullSecond) {
    // The hundredths of a second the tick fell at, and the period the clock's timer is given:
    // to the next second once the tick has slipped, then every second again.
    const struct {
        int hundredths;
        // Empty when the tick must not set the timer again. The rows form one run and depend on
        // their order: 0 hundredths gives 1000 after the slipped 37 but nothing at the end, where
        // the timer already has its full period.
        std::optional<int> period;
    } ticks[] = {{37, 635}, {0, 1000}, {1, std::nullopt}, {99, 15}, {50, 505}, {2, 1000}, {0, std::nullopt}};
    for (const auto& t : ticks) {
        SCOPED_TRACE(t.hundredths);
        // Cleared for each row, so that an entry found below was made by this tick.
        services.timerPeriods.clear();
        // Just the hundredths of the fake time change; the tick's lateness is judged by them and
        // not by the hour or second.
        services.now.hundredths = t.hundredths;
        Tick(kClockTickTimer);
        if (t.period) {
            ASSERT_EQ(services.timerPeriods.size(), 1u);
            EXPECT_EQ(services.timerPeriods[0].count(), *t.period);
        } else {
            EXPECT_TRUE(services.timerPeriods.empty());
        }
        // Giving the timer another period must not leave it stopped, whichever branch was taken.
        EXPECT_TRUE(Desk().HasTimer(kClockTickTimer));
    }
}

TEST_F(DesktopTest, CyclingBeepsFourTimesEachWayAndKeepsItsStep) {
    Command(CM_CYCLE);
    EXPECT_EQ(services.beeps, 4);
    EXPECT_EQ(Program().cyclingFlag, kOpen);
    // The command does more than set a flag: it tiles first, and tiling opens what is closed.
    EXPECT_EQ(Program().clockOpen, kOpen);  // tiling opened the clock
    for (int i = 0; i < 3; ++i) Tick(kCycleTimer);
    EXPECT_EQ(Program().cycleStep, 3);
    Command(CM_STOPCYCLE);
    // The counter runs on from the start of the test, so 8 is the four beeps of the start plus
    // four for the stop.
    EXPECT_EQ(services.beeps, 8);
    EXPECT_EQ(Program().cyclingFlag, 0);
    // With cycling off the tick still arrives but the step stays at 3, so cycling later goes on
    // from where it stopped.
    Tick(kCycleTimer);
    EXPECT_EQ(Program().cycleStep, 3);
    Command(CM_CYCLE);
    Tick(kCycleTimer);
    // Resumed at 3, the first tick gives 4 and the next goes round to 1. The 0 before the first
    // tick of all does not come back.
    EXPECT_EQ(Program().cycleStep, 4);
    Tick(kCycleTimer);
    EXPECT_EQ(Program().cycleStep, 1);
}

TEST_F(DesktopTest, CyclingRaisesOnlyOpenWindowsInStepOrder) {
    // Only the clock is open: the cycle steps find no window and only the clock is raised.
    Command(CM_CLOCK);
    // Set by hand, because the cycle command would tile and so open the other windows, and the
    // test needs them closed.
    Program().cyclingFlag = kOpen;
    placements.clear();
    for (int i = 0; i < 4; ++i) Tick(kCycleTimer);
    // Four copies of "Time", one for each tick. Round brackets matter here: they choose the count
    // and value constructor. A step whose window is closed passes without raising another in its
    // place.
    EXPECT_EQ(RaisedTitles(), (std::vector<std::string>(4, "Time")));
}

TEST_F(DesktopTest, EachCompanionOpensOnceAtItsPlaceInItsFrameWithItsBar) {
    // The bar's buttons, left to right or top to bottom; none for the clock, which has no bar.
    // Opened again, a companion is brought up (the clock, always on top, is left as it is) and
    // no second one is built.
    const struct {
        int command;
        const char* caption;
        wl::Rect rect;
        bool sizingBorder;
        // Pointers to members let each row name the variables that its own window sets; they are
        // read below as `Program().*c.marker`. The puzzle's row has no handle, so for it the
        // handle comparison is skipped and the count of visible windows has to do.
        std::int32_t ProgramValues::*marker;
        wl::WindowHandle ProgramValues::*handle;
        std::vector<int> buttons;
        wl::ControlBar::Direction direction;
        std::vector<std::string> raisedAgain;
    } companions[] = {
        {CM_CLOCK, "Time", wl::Rect::FromXYWH(495, 397, 140, 85), false, &ProgramValues::clockOpen,
         &ProgramValues::clock, {}, wl::ControlBar::Direction::Horizontal, {}},
        {CM_PUZZLE, "Puzzle", wl::Rect::FromXYWH(75, 45, 507, 461), false, &ProgramValues::puzzleOpen, nullptr,
         {156, 121, 122, 189, 146, 123, 2, 157, 158, 162, 193, 124}, wl::ControlBar::Direction::Vertical, {"Puzzle"}},
        {CM_NOTES, "Notes for a Date", wl::Rect::FromXYWH(20, 60, 545, 280), true, &ProgramValues::notesState,
         &ProgramValues::notes, {148, 94, 90, 91, 92, 95, 96, 97, 98, 103, 102, 99, 101, 104},
         wl::ControlBar::Direction::Horizontal, {"Notes for a Date"}},
        {CM_WORLD, "World Time View", wl::Rect::FromXYWH(10, 70, 620, 400), false, &ProgramValues::worldOpen,
         &ProgramValues::world, {148, 251, 255, 161, 128, 4, 5, 25, 26, 3, 254}, wl::ControlBar::Direction::Horizontal,
         {"World Time View"}},
    };
    services.SetNow(1998, 12, 1, 10, 0, 0);
    for (const auto& c : companions) {
        SCOPED_TRACE(c.caption);
        Command(c.command);
        EXPECT_EQ(RectOf(c.caption), c.rect);
        EXPECT_EQ(Program().*c.marker, kOpen);
        // Goes from the caption to the widget and from there to the window object. The cast gives
        // null when that window is not a frame, which the next line catches.
        auto* frame = dynamic_cast<wl::FrameWindow*>(wl::Window::FromWidget(wl::FindTopLevel(c.caption).own));
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(bool(frame->Style() & wl::WS_THICKFRAME), c.sizingBorder);
        EXPECT_FALSE(frame->Style() & wl::WS_MAXIMIZEBOX);
        if (c.buttons.empty()) {
            EXPECT_TRUE(frame->Decorations().empty());
        } else {
            // A companion's frame carries one decoration, its bar. The check comes before index 0
            // is read.
            ASSERT_EQ(frame->Decorations().size(), 1u);
            auto* bar = dynamic_cast<wl::ControlBar*>(frame->Decorations()[0].first);
            ASSERT_NE(bar, nullptr);
            EXPECT_EQ(bar->GetDirection(), c.direction);
            EXPECT_EQ(bar->ButtonIds(), c.buttons);
        }
        // Kept from the first opening. Had the second command built another window, the handle
        // would have changed.
        const wl::WindowHandle first = c.handle ? Program().*c.handle : 0;
        placements.clear();
        Command(c.command);
        if (c.handle) {
            EXPECT_EQ(Program().*c.handle, first);
        }
        // The clock's list is empty, since the command leaves an open clock alone; the others are
        // brought up once each.
        EXPECT_EQ(RaisedTitles(), c.raisedAgain);
        int shown = 0;
        // A second window would carry the same caption, so the visible windows with that caption
        // are counted. Hidden ones still waiting to be deleted are not.
        for (QWidget* w : QApplication::topLevelWidgets()) shown += w->windowTitle() == c.caption && w->isVisible();
        EXPECT_EQ(shown, 1);
    }
    // The clock and the world view draw on the suite's window class.
    for (const char* caption : {"Time", "World Time View"}) {
        // The class name is asked of the client inside the frame, which does the drawing, and not
        // of the frame.
        auto* frame = dynamic_cast<wl::FrameWindow*>(wl::Window::FromWidget(wl::FindTopLevel(caption).own));
        ASSERT_NE(frame, nullptr);
        EXPECT_STREQ(frame->Client()->GetClassName(), "Velmora_A") << caption;
    }
}

TEST_F(DesktopTest, ClosingTheClockStopsItsUpdatesAndRaisesTheDesktop) {
    Command(CM_CLOCK);
    auto* clockFrame = dynamic_cast<wl::FrameWindow*>(wl::Window::FromWidget(wl::FindTopLevel("Time").own));
    placements.clear();
    clockFrame->CloseWindow();
    SettleEvents();
    EXPECT_EQ(Program().clockOpen, 0);
    // Closing the clock asks for the desktop to come to the top, so the user is returned there.
    EXPECT_EQ(RaisedTitles(), (std::vector<std::string>{"VELMORA SOFTWARE - Desktop"}));
    EXPECT_FALSE(wl::FindTopLevel("Time"));
    placements.clear();
    // While the clock was open each tick raised it. With it closed the same tick must place
    // nothing on top.
    Tick(kClockTickTimer);
    EXPECT_TRUE(RaisedTitles().empty());
}

TEST_F(DesktopTest, TileMovesAnOpenClock) {
    Command(CM_CLOCK);
    Command(CM_TILE);
    // An open clock is moved from its ordinary place at 495, 397 to the tiled one at 500, 70, and
    // keeps its size of 140 by 85.
    EXPECT_EQ(RectOf("Time"), wl::Rect::FromXYWH(500, 70, 140, 85));
    // The flag is back to 0 once the command has finished, so windows opened later by their own
    // buttons get their ordinary places.
    EXPECT_EQ(Program().tileFlag, 0);
}

TEST_F(DesktopTest, TileOpensTheClosedWindowsAtTheirTiledPlacesThenMovesThemWhenOpen) {
    // Where the first tiling opens each window, and where the second moves it.
    const struct {
        const char* caption;
        // Two places for each window, because tiling opens a closed window and moves an open one.
        // The clock, for example, opens at 495, 397 on the first tiling and goes to 500, 70 on the
        // second. The size is the same in both.
        wl::Point opened, moved;
        wl::Size size;
    } windows[] = {
        {"Calendar - click on a month", {10, 60}, {2, 60}, {620, 416}},
        {"Time", {495, 397}, {500, 70}, {140, 85}},
        {"Notes for a Date", {260, 330}, {150, 280}, {545, 280}},
        {"Puzzle", {90, 100}, {100, 180}, {507, 461}},
        {"World Time View", {20, 220}, {35, 110}, {620, 400}},
    };
    Command(CM_TILE);
    for (const auto& w : windows)
        EXPECT_EQ(RectOf(w.caption), wl::Rect::FromXYWH(w.opened.x, w.opened.y, w.size.cx, w.size.cy)) << w.caption;
    Command(CM_TILE);
    for (const auto& w : windows)
        EXPECT_EQ(RectOf(w.caption), wl::Rect::FromXYWH(w.moved.x, w.moved.y, w.size.cx, w.size.cy)) << w.caption;
    // Covers the requests of both tilings. The companions are arranged without taking the
    // activation; the desktop's own requests are exempt.
    for (const auto& p : placements) {
        if (p.title != "VELMORA SOFTWARE - Desktop") {
            EXPECT_TRUE(p.flags & wl::SWP_NOACTIVATE) << p.title;
        }
    }
}

TEST_F(DesktopTest, OpenCommandsUseTheNormalPlacesAndBringAnOpenWindowUp) {
    Command(CM_CALENDAR);
    Command(CM_NOTES);
    // Not the tiled places: tiling would open the calendar at 10, 60 and the notes at 260, 330.
    EXPECT_EQ(RectOf("Calendar - click on a month"), wl::Rect::FromXYWH(2, 58, 620, 416));
    EXPECT_EQ(RectOf("Notes for a Date"), wl::Rect::FromXYWH(20, 60, 545, 280));
    // The calendar alone keeps its sizing border and maximise box.
    auto* calendarFrame = wl::Window::FromWidget(wl::FindTopLevel("Calendar - click on a month").own);
    // Establishes the frame's type, which the unchecked cast in the next statement relies on.
    ASSERT_TRUE(dynamic_cast<VelmoraFrame*>(calendarFrame));
    EXPECT_EQ(static_cast<VelmoraFrame*>(calendarFrame)->Style() & (wl::WS_MAXIMIZEBOX | wl::WS_THICKFRAME),
              wl::WS_MAXIMIZEBOX | wl::WS_THICKFRAME);
    placements.clear();
    Command(CM_CALENDAR);
    Command(CM_NOTES);
    EXPECT_EQ(RaisedTitles(), (std::vector<std::string>{"Calendar - click on a month", "Notes for a Date"}));
    // Unlike a cycling or tiling step, an open command is the user's choice of a window, so
    // bringing it up activates it as well.
    for (const auto& p : placements) EXPECT_FALSE(p.flags & wl::SWP_NOACTIVATE);
    int calendars = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        calendars += w->windowTitle() == "Calendar - click on a month" && w->isVisible();
    EXPECT_EQ(calendars, 1);
}

TEST_F(DesktopTest, ThePuzzlesBarIsOnTheLeftWithItsTooltipsWhole) {
    Command(CM_PUZZLE);
    auto* frame = dynamic_cast<VelmoraFrame*>(wl::Window::FromWidget(wl::FindTopLevel("Puzzle").own));
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->Decorations().size(), 1u);
    // The vertical kind of bar. A horizontal one in its place would give null here.
    auto* bar = dynamic_cast<VelmoraControlBarV*>(frame->Decorations()[0].first);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(frame->Decorations()[0].second);
    EXPECT_EQ(bar->TooltipOf(146), "Set Puzzle to Vert Hard Mode");
    // 49 characters, the most a tooltip shows: whole.
    EXPECT_EQ(bar->TooltipOf(162), "Link to a different picture to use as the puzzle.");
    // A weak pointer: `lock` gives null once the palette itself has gone, as the deletion test
    // further down expects. While the puzzle is open it must find the palette.
    EXPECT_NE(Program().puzzlePalette.lock(), nullptr);
}

TEST_F(DesktopTest, TheNotesBooksBarHasItsWideButtonsAndTooltips) {
    Command(CM_NOTES);
    auto* frame = dynamic_cast<VelmoraFrame*>(wl::Window::FromWidget(wl::FindTopLevel("Notes for a Date").own));
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->Decorations().size(), 1u);
    auto* bar = dynamic_cast<VelmoraControlBar*>(frame->Decorations()[0].first);
    ASSERT_NE(bar, nullptr);
    // Index 2 is the save button, the second button after one separator. Its picture is 35 wide
    // where most on this bar are 25.
    EXPECT_EQ(bar->Gadgets()[2].bitmapSize, (wl::Size{35, 20}));
    EXPECT_EQ(bar->TooltipOf(94), "Save this days note and flag.");
    EXPECT_EQ(bar->TooltipOf(104), "Remove this note and flag.");
}

TEST_F(DesktopTest, OnceTheDesktopHasPaintedTheCalendarAndWorldViewFindTheirFacesReady) {
    // Taken after the desktop's first paint and before any companion is open. The windows opened
    // next must find their faces loaded and leave the count as it is.
    const int loaded = wl::Font::BitmapFaceFilesLoaded();
    // Guards the comparison at the end, which would also hold if no face were ever counted.
    EXPECT_GT(loaded, 0);
    Command(CM_CALENDAR);
    Command(CM_WORLD);
    // Makes sure that the view did open; otherwise an unchanged count would prove nothing.
    ASSERT_TRUE(wl::FindTopLevel("World Time View").own);
    EXPECT_EQ(wl::Font::BitmapFaceFilesLoaded(), loaded);
}

TEST_F(DesktopTest, TheWorldViewsBarHoldsItsGadgetsAndTheViewRedrawsOnTimerFive) {
    Command(CM_WORLD);
    auto* frame = dynamic_cast<wl::FrameWindow*>(wl::Window::FromWidget(wl::FindTopLevel("World Time View").own));
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->IconResource(), 2);

    // Button, picture width, kind and the separators after it, left to right.
    struct Expected {
        // `separators` counts the gaps that follow the button up to the next one: 19 after button
        // 3 push the last button far to the right, and the exclusive pairs have 0 between their
        // halves.
        int id;
        int width;
        wl::GadgetKind kind;
        int separators;
    };
    constexpr auto cmd = wl::GadgetKind::Command, excl = wl::GadgetKind::Exclusive;
    const Expected expected[] = {
        {148, 26, cmd, 2}, {251, 20, cmd, 1}, {255, 20, cmd, 4}, {161, 20, excl, 0}, {128, 20, excl, 2},
        {4, 25, excl, 0}, {5, 25, excl, 2}, {25, 25, cmd, 1}, {26, 25, cmd, 3}, {3, 24, cmd, 19}, {254, 40, cmd, 0},
    };
    auto* bar = dynamic_cast<VelmoraControlBar*>(frame->Decorations().at(0).first);
    ASSERT_TRUE(bar);
    std::vector<Expected> seen;
    for (const auto& g : bar->Gadgets()) {
        // A separator is added to the button before it, so the bar has to start with a button:
        // `back()` needs an entry to work on.
        if (g.kind == wl::GadgetKind::Separator) ++seen.back().separators;
        else seen.push_back({g.id, g.bitmapSize.cx, g.kind, 0});
        if (g.kind != wl::GadgetKind::Separator) {
            EXPECT_TRUE(g.enabled) << g.id;
        }
    }
    ASSERT_EQ(seen.size(), std::size(expected));
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(expected[i].id);
        EXPECT_EQ(seen[i].id, expected[i].id);
        EXPECT_EQ(seen[i].width, expected[i].width);
        EXPECT_EQ(seen[i].kind, expected[i].kind);
        EXPECT_EQ(seen[i].separators, expected[i].separators);
    }
    for (int id : bar->ButtonIds()) EXPECT_FALSE(bar->IsDown(id)) << id;
    // Ordered so that each press undoes the one before it within its pair, as in the desktop bar's
    // test.
    for (auto [press, other] : {std::pair{161, 128}, {128, 161}, {5, 4}, {4, 5}}) {
        bar->Press(press);
        SettleEvents();
        EXPECT_TRUE(bar->IsDown(press)) << press;
        EXPECT_FALSE(bar->IsDown(other)) << other;
    }

    // The refresh timer recomposes the view: a home stored meanwhile moves the marker.
    auto* world = wl::WindowOf<TWorldWin>(Program().world);
    ASSERT_TRUE(world);
    param::Record record{};
    // The home goes straight into the settings file and the open view is not told. It can learn of
    // the new values only by reading the file again.
    ASSERT_EQ(param::ReadModifyWrite(record, [](param::Record& r) {
        param::SetInt(r, param::kHomeX, 100);
        param::SetInt(r, param::kHomeY, 60);
    }), param::ReadStatus::Ok);
    Tick(kClockTickTimer);
    // The clock's tick does not make the view read the file, so it still shows 250, 250, the home
    // a newly made settings file holds.
    EXPECT_EQ(world->Home(), (wl::Point{250, 250}));
    Tick(kWorldRefreshTimer);
    // The world view's own timer does read it, and the marker moves to 100, 60 without the window
    // being reopened.
    EXPECT_EQ(world->Home(), (wl::Point{100, 60}));

    // Closing it raises the desktop.
    placements.clear();
    frame->CloseWindow();
    SettleEvents();
    EXPECT_EQ(Program().worldOpen, kClosed);
    EXPECT_EQ(RaisedTitles(), (std::vector<std::string>{"VELMORA SOFTWARE - Desktop"}));
    EXPECT_FALSE(wl::FindTopLevel("World Time View"));
    // With the view closed, the refresh tick has no window to redraw. Getting past this call is
    // the whole check.
    Tick(kWorldRefreshTimer);
}

TEST_F(DesktopTest, CyclingRaisesTheOpenWindowsStepByStep) {
    Command(CM_CYCLE);  // tiles: opens the calendar, the clock, the world view, the notes window and the puzzle
    // Drops the requests made by the tiling, so the list below starts with the first cycling step.
    placements.clear();
    for (int i = 0; i < 4; ++i) Tick(kCycleTimer);
    // Step 1 raises the puzzle and step 2 the world view; the clock is raised on every tick.
    EXPECT_EQ(RaisedTitles(), (std::vector<std::string>{"Puzzle", "Time", "World Time View", "Time", "Notes for a Date", "Time",
                                                        "Calendar - click on a month", "Time"}));
}

TEST_F(DesktopTest, ADayClickedInTheCalendarOpensTheNotesBookOnThatDay) {
    Command(CM_CALENDAR);
    auto* frame = dynamic_cast<wl::FrameWindow*>(wl::Window::FromWidget(wl::FindTopLevel("Calendar - click on a month").own));
    ASSERT_TRUE(frame);
    wl::Window& calendar = *frame->Client();
    // The calendar acts on the release of the button. It is painted again before the next click,
    // and then the posted work is handled, such as the opening of the notes book.
    const auto click = [&](int x, int y) {
        wl::Message m;
        m.kind = wl::Msg::LButtonUp;
        m.point = {x, y};
        calendar.Dispatch(m);
        calendar.UpdateWindow();
        SettleEvents();
    };
    click(50, 170);   // June 1998, the first box of the second row
    click(300, 100);  // its 3rd, a Wednesday
    ASSERT_EQ(Program().notesState, kOpen);
    // Paints the notes book now, so that the day handed over is in effect before the date is read.
    wl::WindowOf<TEditWindow>(Program().notes)->UpdateWindow();
    EXPECT_EQ(std::make_tuple(Notes().day, Notes().month, Notes().year), std::make_tuple(3, 6, 1998));
    // The calendar leaves the chosen day in a hand-off that the notes book collects. A marker of 0
    // says it has been taken and is not waiting to be applied again.
    EXPECT_EQ(Program().handOff.marker, 0);
    // With the notes book open, another day is shown there as it comes to the front.
    click(255, 100);  // 2 June
    wl::Message activate;
    // An open notes book collects the day when it is activated. The test sends that message itself
    // instead of relying on the focus moving between headless windows.
    activate.kind = wl::Msg::Activate;
    activate.id = 1;
    wl::WindowOf<TEditWindow>(Program().notes)->Dispatch(activate);
    wl::WindowOf<TEditWindow>(Program().notes)->UpdateWindow();
    EXPECT_EQ(std::make_tuple(Notes().day, Notes().month), std::make_tuple(2, 6));
    EXPECT_EQ(Notes().flagColour, 2);  // the sample note of 2 June 1998 is blue
}

// With the calendar's detail panel closed, the small month of June 1998 (blue on the 2nd, green
// on the 16th) takes a red note saved on the 3rd in the notes book at once, and loses it again
// when the note is removed there.
TEST_F(DesktopTest, TheCalendarsSmallMonthsFollowASaveAndARemovalInTheNotesBook) {
    Command(CM_CALENDAR);
    auto* calendar = wl::WindowOf<TCalenderWindow>(Program().calendar);
    ASSERT_TRUE(calendar);
    const int june = 6;  // its box
    const auto click = [&](wl::Msg kind, wl::Point at) {
        wl::Message m;
        m.kind = kind;
        m.point = at;
        calendar->Dispatch(m);
        SettleEvents();
    };
    // The first click, inside June's box of the year, opens the month with its detail panel; the
    // right click that follows closes the panel again.
    click(wl::Msg::LButtonUp, {YearBoxRect(june).left + 50, YearBoxRect(june).top + 50});
    click(wl::Msg::RButtonDown, {300, 200});
    ASSERT_EQ(calendar->ViewState(), TCalenderWindow::kDetailClosed);
    // Reads one pixel at the corner of each of the first three marker places in June's box. The
    // surface is read anew on each call, so it shows the effect of the last save or removal. A
    // place with no marker gives the ground colour.
    const auto markers = [&] {
        std::vector<QRgb> shown;
        const MonthBox& box = calendar->MonthBoxes()[june];
        for (int k = 1; k <= 3; ++k) {
            const wl::Point at = MarkerOrigin({box.box.left, box.box.top}, k);
            shown.push_back(calendar->Surface().pixel(at.x, at.y));
        }
        return shown;
    };
    // The expected colour comes from the marker's own picture, so the test names no colour values.
    // Flags count from 1 and the table from 0: blue is flag 2 and therefore entry 1.
    const auto colour = [](int flag) { return wl::Bitmap::FromResource(kMarkerResources[flag - 1]).Image().pixel(0, 0); };
    // June starts with two notes, so the third place is empty and shows the ground.
    const QRgb ground = markers()[2];
    ASSERT_EQ(markers(), (std::vector<QRgb>{colour(note::kBlue), colour(note::kGreen), ground}));

    Command(CM_NOTES);
    auto* notes = wl::WindowOf<TEditWindow>(Program().notes);
    ASSERT_TRUE(notes);
    wl::FrameWindow& book = *wl::FrameOf(*notes);
    // Moves the open book to 3 June before anything is typed, so there is no unsaved text to ask
    // about.
    ASSERT_TRUE(notes->GoToDay({3, june, 1998}));
    notes->Editor().SetFocus();
    SettleEvents();
    notes->Editor().Type("Dentist");
    // The flag is chosen before the save, as note and flag are stored together.
    book.RouteCommand(CM_FLAG_RED);
    book.RouteCommand(CM_NOTES_SAVE);
    SettleEvents();
    // The markers do not follow the days: red for the 3rd comes before blue for the 2nd, and the
    // two older ones move along by one place.
    EXPECT_EQ(markers(), (std::vector<QRgb>{colour(note::kRed), colour(note::kBlue), colour(note::kGreen)})) << "saved";

    // Removing a note asks first. The answer has to be ready before the command, because the fake
    // box takes it at once.
    services.boxAnswers = {wl::IDYES};
    book.RouteCommand(CM_REMOVE_NOTE);
    SettleEvents();
    EXPECT_EQ(markers(), (std::vector<QRgb>{colour(note::kBlue), colour(note::kGreen), ground})) << "removed";
    // The small months were redrawn without opening the closed detail panel again.
    EXPECT_EQ(calendar->ViewState(), TCalenderWindow::kDetailClosed);
}

TEST_F(DesktopTest, HelpOpensAndCloseDownQuitsIt) {
    Command(CM_HELP);
    EXPECT_EQ(services.helpCalls, (std::vector<std::string>{"finder velhp.hlp"}));
    // Opens the companions, so that the close-down has windows to close and flags to clear.
    Command(CM_TILE);
    Command(CM_CLOSEDOWN);
    EXPECT_EQ(Program().calendarOpen, 0);
    EXPECT_EQ(Program().notesState, 0);
    // Closing down also tells the help viewer to quit, after the call that opened it.
    EXPECT_EQ(services.helpCalls, (std::vector<std::string>{"finder velhp.hlp", "quit velhp.hlp"}));
    EXPECT_EQ(Program().clockOpen, 0);
    EXPECT_FALSE(app->MainWindowAlive());
    EXPECT_FALSE(wl::FindTopLevel("Time"));
    EXPECT_FALSE(wl::FindTopLevel("VELMORA SOFTWARE - Desktop"));
}

TEST_F(DesktopTest, UnsavedTypingInTheNotesBookIsAskedAboutBeforeTheProgramCloses) {
    // Both ways out have to ask the same question. A pass ends with the program closed, so each
    // one finishes by starting a new program for the next.
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "the main frame's close box" : "the close-down command");
        const auto close = [&] {
            if (closeBox) MainFrame().CloseWindow();
            else Command(CM_CLOSEDOWN);
            SettleEvents();
        };
        Command(CM_CALENDAR);
        Command(CM_NOTES);
        auto* notes = wl::WindowOf<TEditWindow>(Program().notes);
        ASSERT_TRUE(notes);
        notes->Editor().Type("Dentist ");
        services.boxes.clear();
        services.helpCalls.clear();
        // The answers are set before the close, since the question is put while the close is being
        // handled.
        services.boxAnswers = {2 /* Cancel */};
        close();
        ASSERT_EQ(services.boxes.size(), 1u);
        EXPECT_EQ(services.boxes[0].text, "Save the changes to the note for Tuesday 10 March 1998?");
        // Cancel keeps the program running as it was, every window included.
        EXPECT_TRUE(app->MainWindowAlive());
        EXPECT_EQ(Program().notesState, kOpen);
        EXPECT_EQ(Program().calendarOpen, kOpen);
        // The request to quit help belongs to the clean-up. An empty list shows that the question
        // comes before any of it, so a cancelled close has nothing to undo.
        EXPECT_TRUE(services.helpCalls.empty());
        services.boxAnswers = {wl::IDYES};
        close();
        // The list was not cleared after the cancelled attempt, so 2 means that one more question
        // was asked.
        EXPECT_EQ(services.boxes.size(), 2u);
        EXPECT_FALSE(app->MainWindowAlive());
        // The text of a note starts 40 bytes into its record, and this is the first record of the
        // file. The typed word stands at the front of the note that was there, so the Yes did
        // write it to disk.
        EXPECT_EQ(ReadFileBytes("velds0.tnf").substr(40, 8), "Dentist ");
        // The old program goes completely, its pending events included, before the next one is
        // built, as both use the same program-wide values.
        app.reset();
        SettleEvents();
        app = std::make_unique<VelmoraApp>();
        ASSERT_TRUE(app->Start());
        SettleEvents();
    }
}

// Ctrl+F in the notes book, or a right click on its info box, opens the find box beside it;
// a day chosen there is handed over as a day clicked in the calendar is, the question about
// unsaved typing included.
TEST_F(DesktopTest, TheFindBoxOpensBesideTheNotesBookAndHandsTheChosenDayOver) {
    Command(CM_NOTES);
    auto* notes = wl::WindowOf<TEditWindow>(Program().notes);
    ASSERT_TRUE(notes);
    wl::Message right;
    right.kind = wl::Msg::RButtonDown;
    right.point = {200, 100};  // the editor's side: nothing
    // A right click counts only over the info box; the same message 160 pixels further right opens
    // the find box.
    notes->Dispatch(right);
    SettleEvents();
    EXPECT_FALSE(wl::FindTopLevel(kFindCaption));
    right.point = {360, 120};  // the info box
    notes->Dispatch(right);
    SettleEvents();
    ASSERT_TRUE(wl::FindTopLevel(kFindCaption));
    const wl::Rect box = RectOf(kFindCaption), book = RectOf(kNotesCaption);
    // The expected place is worked out by the same function from the book's rectangle, the work
    // area and the box's size. The test checks that the window is put where that function says,
    // whatever the numbers are.
    const wl::Point at = FindBoxPlace(book, wl::ScreenWorkArea(wl::TopLevel{}), {box.Width(), box.Height()});
    EXPECT_EQ(std::make_pair(box.left, box.top), std::make_pair(at.x, at.y));
    auto* frame = dynamic_cast<wl::FrameWindow*>(wl::Window::FromWidget(wl::FindTopLevel(kFindCaption).own));
    ASSERT_TRUE(frame);
    // Closed again so that the box found after Ctrl+F must be a new one.
    frame->CloseWindow();
    SettleEvents();
    ASSERT_FALSE(wl::FindTopLevel(kFindCaption));

    // Sent to the editor's widget, which has the keyboard while a note is being typed, so the
    // shortcut has to work from there.
    Key(notes->Editor().Widget(), Qt::Key_F, Qt::ControlModifier);
    frame = dynamic_cast<wl::FrameWindow*>(wl::Window::FromWidget(wl::FindTopLevel(kFindCaption).own));
    ASSERT_TRUE(frame);
    auto* find = dynamic_cast<TFindWindow*>(frame->Client());
    ASSERT_TRUE(find);
    // Typed before a day is chosen, so that handing the day over meets an unsaved note.
    notes->Editor().Type("Dentist ");
    find->WordLine().Type("trash button");
    // Return works twice in this line: with new words it searches, and once the list is shown it
    // chooses the marked day.
    Key(find->WordLine().Widget(), Qt::Key_Return);
    ASSERT_EQ(find->ShownLines().size(), 10u);  // of the 21 sample notes
    EXPECT_EQ(find->ShownLines()[1], "Wednesday 2 September 1998  Purple  clicking on the trash button and EXIT.");
    // Moves the mark from the first line found to the second, the one of 2 September checked
    // above.
    Key(find->WordLine().Widget(), Qt::Key_Down);
    services.boxes.clear();
    // No drops the typing and still goes to the chosen day. Cancel would be the answer that stays.
    services.boxAnswers = {wl::IDNO};
    Key(find->WordLine().Widget(), Qt::Key_Return);
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].text, "Save the changes to the note for Tuesday 10 March 1998?");
    EXPECT_EQ(std::make_tuple(Notes().day, Notes().month, Notes().year), std::make_tuple(2, 9, 1998));
}

TEST_F(DesktopTest, ClosingTheMainFrameRunsTheCleanUpOnce) {
    MainFrame().CloseWindow();
    SettleEvents();
    // The whole list is compared, so a second clean-up, by the frame and again by its client,
    // would show as a second entry.
    EXPECT_EQ(services.helpCalls, (std::vector<std::string>{"quit velhp.hlp"}));
    EXPECT_FALSE(app->MainWindowAlive());
}

// A window under the desktop that counts its destroy hooks, as a companion window has them.
int childHooks = 0;
// Both hooks add to one counter, so a window closed in the ordinary way counts 2 and one whose
// hooks are passed over counts 0. The counter lives outside the class because it is read after the
// window has gone.
class HookCountingChild final : public wl::Window {
public:
    using wl::Window::Window;

protected:
    void BeforeDestroyWidget() override { ++childHooks; }
    void Destroyed() override { ++childHooks; }
};

TEST_F(DesktopTest, CloseDownRunsTheCompanionsHooksAndDeletingTheDesktopRunsNone) {
    const auto openChild = [this] {
        // Not deleted in the test: it goes with the desktop window, its parent, and how it goes is
        // what the counts below tell.
        auto* child = new HookCountingChild(&Desk());
        child->SetPlacement(0, 0, 10, 10);
        ASSERT_TRUE(child->Create());
        // Set back after the window exists, so that the count covers its end and nothing before.
        childHooks = 0;
    };
    Command(CM_CALENDAR);
    openChild();
    Command(CM_CLOSEDOWN);
    // Closing down destroys the windows in order, and the child gets both calls, before and after
    // its widget goes.
    EXPECT_EQ(childHooks, 2);

    app = std::make_unique<VelmoraApp>();
    ASSERT_TRUE(app->Start());
    Command(CM_CALENDAR);
    Command(CM_PUZZLE);
    openChild();
    // Deletes the running program without closing it first. This path must not call the hooks,
    // whose work would need parts of the program that are already on their way out.
    app.reset();
    EXPECT_EQ(childHooks, 0);
    // The program-wide values name nothing of what has gone.
    EXPECT_EQ(Program().puzzlePalette.lock(), nullptr);
    // The frame's handle may keep its value, but looking it up must find no window.
    EXPECT_FALSE(wl::TopLevelOf(Program().mainFrame));
}

TEST(DesktopFiles, FirstStartCreatesBothFilesAndASecondStartLeavesThemAlone) {
    TempDirectory dir;
    FakeServices services;
    {
        VelmoraApp app;
        ASSERT_TRUE(app.Start());
    }
    SettleEvents();
    const std::string set = ReadFileBytes("velds0.set");
    // One settings record; the size is checked first, so a wrong length is reported as such and
    // not as a long difference in bytes.
    ASSERT_EQ(set.size(), 1500u);
    std::string expected(1500, '\0');
    // A new record is zero but for two numbers of 250, the default home. 250 fits in one byte, so
    // the bytes after each stay zero.
    expected[40] = expected[44] = char(250);
    EXPECT_EQ(set, expected);
    const std::string tnf = ReadFileBytes("velds0.tnf");
    // The 21 sample notes at 550 bytes a record come to 11550 bytes.
    EXPECT_EQ(tnf.size(), 21u * 550u);
    {
        // A different date on purpose: the sample notes are made from the date of the start, so
        // notes made again would differ from the first ones.
        services.SetNow(1999, 6, 1);
        VelmoraApp app;
        ASSERT_TRUE(app.Start());
    }
    SettleEvents();
    EXPECT_EQ(ReadFileBytes("velds0.set"), set);
    EXPECT_EQ(ReadFileBytes("velds0.tnf"), tnf);
}

TEST(DesktopFiles, AFirstStartThatCannotMakeAFileSaysWhichAndWhyAndGoesOn) {
    const struct {
        const char* name;
        // Puts the obstacle in place before the start. Null stands for the full disk, which is a
        // limit on file size and needs no directory.
        void (*block)();
        std::vector<std::string> says;
    } cases[] = {
        {"nothing in the way", [] {}, {}},
        {"velds0.set.new is a directory", [] { std::filesystem::create_directory("velds0.set.new"); },
         {"The settings file cannot be made: cannot create velds0.set.new: Is a directory."}},
        {"velds0.tnf.new is a directory", [] { std::filesystem::create_directory("velds0.tnf.new"); },
         {"The notes file cannot be made: cannot create velds0.tnf.new: Is a directory."}},
        {"the disk is full", nullptr,
         {"The settings file cannot be made: cannot write velds0.set: File too large.",
          "The notes file cannot be made: cannot write velds0.tnf: File too large."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDirectory dir;
        FakeServices services;
        {
            std::optional<testdir::FileSizeLimit> full;
            // No file may grow past 100 bytes, while the two files need 1500 and 11550, so neither
            // can be written and both messages are expected. With a directory in the way of one
            // file, the other is still made and a single message appears.
            if (c.block) c.block();
            else full.emplace(100);
            VelmoraApp app;
            // A file that cannot be made does not stop the start.
            ASSERT_TRUE(app.Start());
            // The limit is lifted once both attempts have failed. The messages come afterwards,
            // from the events handled on the next line.
            full.reset();
            SettleEvents();
            std::vector<std::string> said;
            for (const auto& box : services.boxes) {
                EXPECT_EQ(box.flags, wl::MB_OK | wl::MB_ICONERROR);
                EXPECT_NE(box.owner, nullptr);  // over the desktop, not alone on the screen
                // The messages end with the same sentence, which is cut off so that the table
                // holds the part naming the file and the reason.
                said.push_back(box.text.substr(0, box.text.find(" The desktop goes on without it.")));
            }
            EXPECT_EQ(said, c.says);
        }
        SettleEvents();
    }
}

TEST(StartNotice, IsShownOnceOverTheDesktopWhenItIsUp) {
    TempDirectory dir;
    FakeServices services;
    VelmoraApp app;
    // Given before the start, which is what brings the notice up.
    app.SetStartNotice("What cannot work here.", "Notice");
    ASSERT_TRUE(app.Start());
    SettleEvents();
    // A second round of events, so that a notice posted again by the first would appear and make
    // the count 2.
    SettleEvents();
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].text, "What cannot work here.");
    EXPECT_EQ(services.boxes[0].caption, "Notice");
    // The owner must be the main frame itself, so the notice stands over the desktop.
    EXPECT_EQ(services.boxes[0].owner, app.GetMainWindow());
}

}  // namespace

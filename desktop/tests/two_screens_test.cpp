// The desktop on the second of two screens: every companion opens and tiles, the desktop
// shrinks, and the greeting box and the help open on the desktop's own screen. Runs twice: on Qt's offscreen platform with two screens, and on an
// X server split into two monitors; both give the screens below.

#include <memory>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTextBrowser>
#include <gtest/gtest.h>

#include "app/tests/running_desktop.h"
#include "app/velmora_app.h"
#include "desktop/desktop_commands.h"
#include "desktop/main_window.h"
#include "shared/program_values.h"
#include "shared/window_placement.h"
#include "platform/qt_services.h"
#include "platform/toplevel.h"
#include "tests/fake_services.h"

namespace {

// The first screen, 1024 x 768, at the origin; the second, 1280 x 1024, to its right and lower.
constexpr wl::Point kSecond{1024, 100};

// Turns a place counted from a screen's corner into one on the whole desktop: 2, 58 on the second
// screen is 1026, 158.
wl::Point On(wl::Point origin, int x, int y) { return {origin.x + x, origin.y + y}; }

// A running desktop on a checked pair of screens. The tests move the main window first and then
// give commands, because a window's place is worked out from where the desktop stands at that
// moment.
class TwoScreens : public RunningDesktop {
protected:
    void SetUp() override {
        std::vector<QRect> screens;
        for (const QScreen* s : QGuiApplication::screens()) screens.push_back(s->geometry());
        // A failed assertion here leaves SetUp before the desktop is started, and the test body is
        // then skipped, so wrong screens show up as one clear message and not as many wrong
        // positions.
        ASSERT_EQ(screens, (std::vector<QRect>{QRect(0, 0, 1024, 768), QRect(kSecond.x, kSecond.y, 1280, 1024)}))
            << "the platform did not give the two screens";
        RunningDesktop::SetUp();
    }
    // Moves without resizing: SWP_NOSIZE makes the two zeros for the size count for nothing.
    // Events are settled before returning, so that the next command or check sees the new place.
    void MoveDesktopTo(wl::Point p) {
        wl::SetTopLevelPos(wl::TopLevelOf(Program().mainFrame), false, p.x, p.y, 0, 0,
                           wl::SWP_NOSIZE | wl::SWP_NOZORDER | wl::SWP_NOACTIVATE);
        SettleEvents();
    }
    static wl::Point PlaceOf(const char* caption) {
        return wl::GetTopLevelRect(wl::FindTopLevel(caption)).TopLeft();
    }

};

// The two cases across both screens depend on the desktop's width. Its middle must reach 1024 from
// 800 and stay short of it from 600, which holds for widths from 448 to just under 848. The last
// two cases have the middle on no screen, so the nearest one counts.
TEST_F(TwoScreens, TheScreenThatHoldsTheDesktopIsTheOneUnderItsMiddleElseTheNearest) {
    const struct {
        const char* what;
        wl::Point desktop;
        wl::Point origin;
    } cases[] = {
        {"inside the first", {10, 10}, {0, 0}},
        {"inside the second", On(kSecond, 200, 150), kSecond},
        {"across both, its middle on the second", {800, 120}, kSecond},
        {"across both, its middle on the first", {600, 120}, {0, 0}},
        {"off to the left of everything", {-2000, 0}, {0, 0}},
        {"below the second", {1500, 1400}, kSecond},
    };
    for (const auto& c : cases) {
        MoveDesktopTo(c.desktop);
        EXPECT_EQ(wl::ScreenOrigin(wl::TopLevelOf(Program().mainFrame)), c.origin) << c.what;
        EXPECT_EQ(OnDesktopScreen({2, 58}), On(c.origin, 2, 58)) << c.what;
    }
}

TEST_F(TwoScreens, EveryCompanionOpensAtItsPlaceOnTheDesktopsScreen) {
    // The desktop stands away from its screen's corner on purpose: places counted from the desktop
    // window instead of the screen would be off by 200, 150. The clock, for one, must come to
    // 1519, 497.
    MoveDesktopTo(On(kSecond, 200, 150));
    const struct {
        int command;
        const char* caption;
        wl::Point at;
    } companions[] = {
        {CM_CALENDAR, "Calendar - click on a month", {2, 58}},
        {CM_CLOCK, "Time", {495, 397}},
        {CM_WORLD, "World Time View", {10, 70}},
        {CM_NOTES, "Notes for a Date", {20, 60}},
        {CM_PUZZLE, "Puzzle", {75, 45}},
    };
    for (const auto& c : companions) {
        Command(c.command);
        EXPECT_EQ(PlaceOf(c.caption), On(kSecond, c.at.x, c.at.y)) << c.caption;
    }
}

// Tiling does two different things. The first command finds the companions closed and opens each
// at its first place; the second finds them open and moves them to the other. The calendar goes
// from 1034, 160 to 1026, 160, so the order of the two loops matters.
TEST_F(TwoScreens, TilingOpensAndMovesTheWindowsOnTheDesktopsScreen) {
    MoveDesktopTo(On(kSecond, 300, 40));
    const struct {
        const char* caption;
        wl::Point opened, moved;
    } companions[] = {
        {"Calendar - click on a month", {10, 60}, {2, 60}},
        {"Time", {495, 397}, {500, 70}},
        {"World Time View", {20, 220}, {35, 110}},
        {"Notes for a Date", {260, 330}, {150, 280}},
        {"Puzzle", {90, 100}, {100, 180}},
    };
    Command(CM_TILE);
    for (const auto& c : companions) EXPECT_EQ(PlaceOf(c.caption), On(kSecond, c.opened.x, c.opened.y)) << c.caption;
    Command(CM_TILE);
    for (const auto& c : companions) EXPECT_EQ(PlaceOf(c.caption), On(kSecond, c.moved.x, c.moved.y)) << c.caption;
}

TEST_F(TwoScreens, ShrinkAndBackgroundKeepTheDesktopOnItsScreen) {
    MoveDesktopTo(On(kSecond, 200, 150));
    // Shrinking goes to the corner of the desktop's own screen, 1024, 100, not to the origin of
    // the first. The background command then starts from that shrunk window and must keep the
    // corner while the size grows to 640 x 480.
    Command(CM_SHRINK);
    EXPECT_EQ(wl::GetTopLevelRect(wl::TopLevelOf(Program().mainFrame)), wl::Rect::FromXYWH(kSecond.x, kSecond.y, 560, 60));
    Command(CM_BACKGROUND);
    EXPECT_EQ(wl::GetTopLevelRect(wl::TopLevelOf(Program().mainFrame)), wl::Rect::FromXYWH(kSecond.x, kSecond.y, 640, 480));
}

TEST_F(TwoScreens, TheGreetingBoxAndTheHelpOpenOnTheDesktopsScreen) {
    MoveDesktopTo(On(kSecond, 200, 150));
    Command(CM_ABOUT);
    const wl::TopLevel box = wl::FindTopLevel("VELMORA SOFTWARE");
    ASSERT_TRUE(box.own);
    // Its template puts its client area 12 x 48 dialog units, 18 x 78 pixels, from the screen's corner.
    EXPECT_EQ(box.own->geometry().topLeft(), QPoint(kSecond.x + 18, kSecond.y + 78));

    // Help goes through the services, so the real Qt ones take the place of the fixture's here;
    // they show a window whose place can be measured.
    wl::QtServices real;
    wl::SetServices(&real);
    Command(CM_HELP);
    QWidget* help = nullptr;
    // The help is recognised by its widget type, and hidden browsers are passed over.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QTextBrowser*>(w) && w->isVisible()) help = w;
    ASSERT_NE(help, nullptr);
    // The frame is checked, not just the client area, so the title bar and borders have to fit on
    // the second screen as well.
    EXPECT_TRUE(QRect(kSecond.x, kSecond.y, 1280, 1024).contains(help->frameGeometry())) << "help not on the second screen";
    real.HelpQuit("velhp.hlp");
    SettleEvents();
    wl::SetServices(&services);
}

}  // namespace

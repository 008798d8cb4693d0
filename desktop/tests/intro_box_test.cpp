// The greeting box through the real desktop, headless with the clock fixed: About opens it
// once, every way out (clicks, Space or Enter on a button, Escape, the close box) closes it so
// About opens it again, the figures' pile and the texts once
// the flight is over, the greeting by the hour it was opened, and the buttons' pictures.

#include <functional>
#include <memory>
#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include "app/tests/running_desktop.h"
#include "app/velmora_app.h"
#include "desktop/desktop_commands.h"
#include "intro/intro_box.h"
#include "intro/intro_buttons.h"
#include "intro/intro_flight.h"
#include "intro/intro_text.h"
#include "desktop/main_window.h"
#include "shared/program_values.h"
#include "platform/dc.h"
#include "platform/frame.h"
#include "platform/gdi.h"
#include "platform/toplevel.h"
#include "tests/fake_services.h"

namespace {

constexpr QRgb kLightGrey = qRgb(192, 192, 192);

// The box's client pixels where each figure comes to rest, in flying order.
constexpr wl::Point kRestingCorners[] = {{231, 269}, {310, 289}, {256, 299}, {265, 259}, {284, 304}, {296, 264}};

void Send(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}
void Press(QWidget* w) { Send(w, QEvent::MouseButtonPress, {60, 40}, Qt::LeftButton, Qt::LeftButton); }
void Release(QWidget* w) { Send(w, QEvent::MouseButtonRelease, {60, 40}, Qt::LeftButton, Qt::NoButton); }
// A press taken back: dragged off the button before the release, so nothing is clicked.
void ReleaseOff(QWidget* w) {
    Send(w, QEvent::MouseMove, {300, 40}, Qt::NoButton, Qt::LeftButton);
    Send(w, QEvent::MouseButtonRelease, {300, 40}, Qt::LeftButton, Qt::NoButton);
}
void Escape(QWidget* w) {
    QKeyEvent e(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// True when the top-left 122 x 82 pixels of the surface are the picture.
bool Shows(const QImage& surface, int pictureId) {
    const QImage picture = wl::Bitmap::FromResource(pictureId).Image();
    return !picture.isNull() && surface.copy(0, 0, picture.width(), picture.height()) == picture;
}

class IntroBoxTest : public RunningDesktop {
protected:
    void SetUp() override {
        services.SetNow(1998, 3, 10, 11, 59);
        RunningDesktop::SetUp();
    }
    // The greeting boxes on the screen.
    static std::vector<IntroBox*> Boxes() {
        std::vector<IntroBox*> boxes;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = dynamic_cast<IntroBox*>(wl::Window::FromWidget(w)); box && w->isVisible())
                boxes.push_back(box);
        return boxes;
    }
    IntroBox& OpenBox() {
        Command(CM_ABOUT);
        const auto boxes = Boxes();
        EXPECT_EQ(boxes.size(), 1u);
        return *boxes.at(0);
    }
    static void Tick(IntroBox& box) {
        wl::Message m;
        m.kind = wl::Msg::Timer;
        m.id = kIntroTimer;
        box.Dispatch(m);
    }
    // Ticks until the intro has been drawn; the number of ticks it took.
    static int FinishFlight(IntroBox& box) {
        int ticks = 0;
        while (intro::Intro().introStage != intro::kIntroShown && ticks < 2 * intro::kFlightSteps) {
            Tick(box);
            ++ticks;
        }
        return ticks;
    }
    static QWidget* Button(IntroBox& box, int id) { return box.ChildWithId(id)->Widget(); }
    static const QImage& ButtonSurface(IntroBox& box, int id) { return box.ChildWithId(id)->Surface(); }

    // Every way a user ends the box: its two buttons, Escape and the close box.
    struct WayOut {
        const char* name;
        std::function<void(IntroBox&)> end;
    };
    static std::vector<WayOut> WaysOut() {
        return {
            {"RUN", [](IntroBox& b) {
                 Press(Button(b, intro::IDC_RUN));
                 Release(Button(b, intro::IDC_RUN));
             }},
            {"EXIT", [](IntroBox& b) {
                 Press(Button(b, intro::IDC_EXIT));
                 Release(Button(b, intro::IDC_EXIT));
             }},
            {"Space on RUN", [](IntroBox& b) { Key(Button(b, intro::IDC_RUN), Qt::Key_Space); }},
            {"Enter on RUN", [](IntroBox& b) { Key(Button(b, intro::IDC_RUN), Qt::Key_Return); }},
            {"keypad Enter on EXIT", [](IntroBox& b) { Key(Button(b, intro::IDC_EXIT), Qt::Key_Enter); }},
            {"Escape", [](IntroBox& b) { Escape(Button(b, intro::IDC_EXIT)); }},
            {"close box", [](IntroBox& b) { b.Widget()->close(); }},
        };
    }

};

TEST_F(IntroBoxTest, AboutOpensOneBoxAndEveryWayOutClosesItSoAboutOpensItAgain) {
    for (const WayOut& way : WaysOut()) {
        SCOPED_TRACE(way.name);
        IntroBox& box = OpenBox();
        EXPECT_EQ(box.Title(), "VELMORA SOFTWARE");
        EXPECT_EQ(Program().introShowing, 1);
        EXPECT_TRUE(box.HasTimer(kIntroTimer));
        // About while it is up opens nothing; the desktop's own buttons still work.
        Command(CM_ABOUT);
        EXPECT_EQ(Boxes(), std::vector<IntroBox*>{&box});
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        app->DesktopBar()->Press(CM_CLOCK);
        SettleEvents();
        EXPECT_EQ(Program().clockOpen, kOpen);
        FinishFlight(box);
        way.end(box);
        SettleEvents();
        EXPECT_EQ(Program().introShowing, 0);
        EXPECT_TRUE(Boxes().empty());
    }

    // The clean-up itself, before the box has gone: flag down and timer stopped.
    IntroBox& box = OpenBox();
    box.Dispatch(wl::Message{wl::Msg::Command, intro::IDC_EXIT});
    EXPECT_EQ(Program().introShowing, 0);
    EXPECT_FALSE(box.HasTimer(kIntroTimer));

    // The desktop going down takes an open box with it, and the flag.
    IntroBox& last = OpenBox();
    ASSERT_TRUE(last.IsCreated());
    app->GetMainWindow()->CloseWindow();
    SettleEvents();
    EXPECT_EQ(Program().introShowing, 0);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(IntroBoxTest, AWayOutTakenDuringTheFlightTakesEffectWhenTheFlightEnds) {
    for (const WayOut& way : WaysOut()) {
        SCOPED_TRACE(way.name);
        IntroBox& box = OpenBox();
        Tick(box);
        ASSERT_TRUE(box.Flying());
        way.end(box);
        SettleEvents();
        // The figures fly on to the end, and then the box answers.
        ASSERT_EQ(Boxes(), std::vector<IntroBox*>{&box});
        EXPECT_TRUE(box.Flying());
        FinishFlight(box);
        SettleEvents();
        EXPECT_TRUE(Boxes().empty());
        EXPECT_EQ(Program().introShowing, 0);
    }
}

TEST_F(IntroBoxTest, TheBoxHasNoOwnerAndAboutWhileItIsUpBringsItToTheTop) {
    IntroBox& box = OpenBox();
    EXPECT_EQ(box.Parent(), nullptr);
    EXPECT_EQ(box.Widget()->parentWidget(), nullptr);
    FinishFlight(box);
    Command(CM_WORLD);
    std::vector<wl::PlacementRequest> requests;
    wl::SetPlacementObserver([&](const wl::PlacementRequest& r) { requests.push_back(r); });
    Command(CM_ABOUT);
    wl::SetPlacementObserver(nullptr);
    EXPECT_EQ(Boxes(), std::vector<IntroBox*>{&box});
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].title, "VELMORA SOFTWARE");
    EXPECT_TRUE(requests[0].toTop);
    EXPECT_FALSE(requests[0].flags & wl::SWP_NOACTIVATE);
    EXPECT_TRUE(requests[0].flags & wl::SWP_SHOWWINDOW);
}

TEST_F(IntroBoxTest, FlightLeavesThePileGreetingAndLines) {
    IntroBox& box = OpenBox();
    Tick(box);
    ASSERT_TRUE(box.Flying());
    // The flight goes on a step a tick (a few real ticks may have come while the box opened)
    // and is over after 3566 steps.
    const int ticks = FinishFlight(box);
    EXPECT_GT(ticks, 3500);
    EXPECT_LE(ticks, 3566);
    EXPECT_FALSE(box.Flying());
    EXPECT_FALSE(box.HasTimer(kIntroTimer));

    const QImage& shown = box.Surface();
    for (size_t leg = 0; leg < std::size(kRestingCorners); ++leg) {
        SCOPED_TRACE(leg + 1);
        const QImage figure = wl::Bitmap::FromResource(intro::kLegs[leg].figure).Image();
        ASSERT_FALSE(figure.isNull());
        const wl::Point at = kRestingCorners[leg];
        int checked = 0;
        for (int y = 0; y < intro::kFigureSize; ++y)
            for (int x = 0; x < intro::kFigureSize; ++x) {
                // Figures that came to rest later lie over this one.
                bool covered = false;
                for (size_t later = leg + 1; later < std::size(kRestingCorners); ++later) {
                    const wl::Rect r = wl::Rect::FromXYWH(kRestingCorners[later].x, kRestingCorners[later].y,
                                                          intro::kFigureSize, intro::kFigureSize);
                    covered = covered || (at.x + x >= r.left && at.x + x < r.right && at.y + y >= r.top &&
                                          at.y + y < r.bottom);
                }
                if (covered) continue;
                ++checked;
                ASSERT_EQ(shown.pixel(at.x + x, at.y + y), figure.pixel(x, y)) << x << "," << y;
            }
        EXPECT_GT(checked, 300);
    }
    // Light grey round the pile and along the path the fifth figure slid; text above it, the
    // closing line too.
    for (wl::Point p : {wl::Point{200, 300}, wl::Point{350, 330}, wl::Point{450, 345}, wl::Point{5, 360}})
        EXPECT_EQ(shown.pixel(p.x, p.y), kLightGrey) << p.x << "," << p.y;
    const auto darkPixels = [&](int top, int bottom) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < shown.width(); ++x) n += shown.pixel(x, y) == qRgb(0, 0, 0);
        return n;
    };
    const int textTop = intro::kTextCopyAt.y;
    EXPECT_GT(darkPixels(textTop + intro::kGreetingAt.y, textTop + intro::kFirstLineY), 50);
    EXPECT_GT(darkPixels(textTop + intro::kFirstLineY, textTop + intro::kClosingLine.at.y), 2000);
    EXPECT_GT(darkPixels(textTop + intro::kClosingLine.at.y, textTop + intro::kTextCopy.cy), 100);
}

TEST_F(IntroBoxTest, GreetingFollowsTheHourTheBoxWasOpenedAndStaysWhileItIsOpen) {
    // What the greeting looks like where it is written, as far as the box is wide.
    constexpr int kGreetingWidth = 500;
    const auto rendered = [](std::string_view text) {
        wl::Bitmap b(intro::kBufferFill.cx, 20);
        wl::MemoryDC dc(b);
        dc.FillRect({0, 0, b.Width(), b.Height()}, wl::Brush{wl::Rgb(192, 192, 192)});
        const wl::Font font(wl::FontRequest::Of(intro::kTextFont, intro::kTextHeight, wl::FW_NORMAL, wl::FF_DECORATIVE));
        dc.SelectFont(&font);
        dc.SetBkColor(wl::Rgb(192, 192, 192));
        dc.TextOut(intro::kGreetingAt.x, 0, text);
        return b.Image().copy(0, 0, kGreetingWidth, 17);
    };
    const auto greetingOf = [](IntroBox& box) {
        return box.Surface().copy(intro::kTextCopyAt.x, intro::kTextCopyAt.y + intro::kGreetingAt.y,
                                  kGreetingWidth, 17);
    };
    IntroBox& morning = OpenBox();  // 11:59
    FinishFlight(morning);
    const QImage shown = greetingOf(morning);
    EXPECT_EQ(shown, rendered("GOOD MORNING."));
    services.SetNow(1998, 3, 10, 18, 0);
    for (int i = 0; i < 50; ++i) Tick(morning);
    EXPECT_EQ(greetingOf(morning), shown);
    Escape(morning.Widget());
    SettleEvents();

    IntroBox& evening = OpenBox();  // 18:00
    FinishFlight(evening);
    EXPECT_EQ(greetingOf(evening), rendered("GOOD EVENING."));
}

TEST_F(IntroBoxTest, ButtonsShowTheirPicturesOnPressAndReleaseBeforeAndAfterTheIntro) {
    // Made without letting the event loop run, so no tick has come yet.
    app->GetMainWindow()->RouteCommand(CM_ABOUT);
    ASSERT_EQ(Boxes().size(), 1u);
    IntroBox& box = *Boxes()[0];
    box.UpdateWindow();
    for (int id : {intro::IDC_RUN, intro::IDC_EXIT}) box.ChildWithId(id)->UpdateWindow();
    EXPECT_TRUE(Shows(ButtonSurface(box, intro::IDC_RUN), intro::kRunPark));
    EXPECT_TRUE(Shows(ButtonSurface(box, intro::IDC_EXIT), intro::kExitClosed));

    // RUN before the first tick: NEXT while pressed and after; the box stays and flies later.
    QWidget* run = Button(box, intro::IDC_RUN);
    Press(run);
    EXPECT_TRUE(Shows(ButtonSurface(box, intro::IDC_RUN), intro::kNextPressed));
    Release(run);
    EXPECT_TRUE(Shows(ButtonSurface(box, intro::IDC_RUN), intro::kNext));
    EXPECT_EQ(Program().introShowing, 1);

    // While the box draws, a request to draw the whole button leaves it as it was.
    Tick(box);
    ASSERT_TRUE(box.Flying());
    box.ChildWithId(intro::IDC_RUN)->Invalidate();
    box.ChildWithId(intro::IDC_RUN)->UpdateWindow();
    EXPECT_TRUE(Shows(ButtonSurface(box, intro::IDC_RUN), intro::kNext));

    FinishFlight(box);
    Press(run);
    EXPECT_TRUE(Shows(ButtonSurface(box, intro::IDC_RUN), intro::kRunDrive));
    ReleaseOff(run);
    EXPECT_TRUE(Shows(ButtonSurface(box, intro::IDC_RUN), intro::kRunPark));
    QWidget* exit = Button(box, intro::IDC_EXIT);
    Press(exit);
    EXPECT_TRUE(Shows(ButtonSurface(box, intro::IDC_EXIT), intro::kExitOpen));
    ReleaseOff(exit);
    EXPECT_TRUE(Shows(ButtonSurface(box, intro::IDC_EXIT), intro::kExitClosed));
    EXPECT_EQ(Boxes().size(), 1u);
}

}  // namespace

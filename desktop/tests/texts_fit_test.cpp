// Every text the windows draw ends inside the box or window it was put in: the faces installed
// stand in for the classic ones, and a wider stand-in runs lines past their rooms' edges.

#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include "app/tests/running_desktop.h"
#include "calendar/calendar_layout.h"
#include "desktop/desktop_commands.h"
#include "intro/intro_box.h"
#include "intro/intro_state.h"
#include "platform/dc.h"
#include "platform/frame.h"
#include "platform/toplevel.h"
#include "platform/window.h"
#include "world/world_commands.h"
#include "world/world_time.h"
#include "world/world_window.h"

namespace {

class TextsFitTest : public RunningDesktop {
protected:
    void SetUp() override {
        // The desktop draws its panel while it starts.
        wl::WatchDrawnTexts(&drawn);
        RunningDesktop::SetUp();
    }
    void TearDown() override {
        wl::WatchDrawnTexts(nullptr);
        RunningDesktop::TearDown();
    }
    static void FinishGreeting() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = dynamic_cast<IntroBox*>(wl::Window::FromWidget(w));
            if (!box || !w->isVisible()) continue;
            wl::Message m;
            m.kind = wl::Msg::Timer;
            m.id = kIntroTimer;
            for (int ticks = 0; intro::Intro().introStage != intro::kIntroShown && ticks < 1000; ++ticks)
                box->Dispatch(m);
        }
    }

    std::vector<wl::DrawnText> drawn;
};

// Inside a box's frame of two lines, the light one a pixel in from its top and left edges and
// the dark one along its right and bottom edges, with a pixel clear of them.
wl::Rect InsideFrame(const wl::Rect& r) { return {r.left + 3, r.top + 3, r.right - 2, r.bottom - 2}; }

bool Contains(const wl::Rect& outer, const wl::Rect& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

TEST_F(TextsFitTest, EveryDrawnTextEndsInsideItsBoxAndItsWindow) {
    // The boxes drawn on each window's picture, inside their frames: a text that starts in one
    // ends in it. Every text ends inside the picture it is drawn on.
    std::vector<wl::Rect> smallMonths;
    for (int n = 1; n <= 15; ++n) smallMonths.push_back(InsideFrame(YearBoxRect(n)));
    const struct {
        const char* window;
        std::function<void()> open;
        std::vector<wl::Rect> boxes;
    } windows[] = {
        {"desktop panel", [] {}, {{92, 62, 538, 158}}},
        {"calendar", [this] { Command(CM_CALENDAR); }, smallMonths},
        {"world view",
         [this] {
             Command(CM_WORLD);
             // The prompt of a home to be set is written over the map too.
             auto* frame = dynamic_cast<wl::FrameWindow*>(
                     wl::Window::FromWidget(wl::FindTopLevel("World Time View").own));
             ASSERT_NE(frame, nullptr);
             frame->RouteCommand(CM_SET_HOME);
         },
         {{kMapLeft, 0, kMapLeft + kMapWidth, kMapHeight}}},
        {"notes info box", [this] { Command(CM_NOTES); }, {{306, 51, 424, 144}}},
        {"greeting box",
         [this] {
             Command(CM_ABOUT);
             FinishGreeting();
         },
         {}},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.window);
        w.open();
        EXPECT_FALSE(drawn.empty());
        for (const wl::DrawnText& t : drawn) {
            SCOPED_TRACE(t.text);
            EXPECT_TRUE(Contains({0, 0, t.picture.cx, t.picture.cy}, t.ink))
                << t.ink.left << "," << t.ink.top << " - " << t.ink.right << "," << t.ink.bottom << " on "
                << t.picture.cx << " x " << t.picture.cy;
            for (const wl::Rect& box : w.boxes) {
                if (!Contains(box, {t.ink.left, t.ink.top, t.ink.left + 1, t.ink.top + 1})) continue;
                EXPECT_TRUE(Contains(box, t.ink)) << t.ink.left << "," << t.ink.top << " - " << t.ink.right << ","
                                                  << t.ink.bottom << " in " << box.left << "," << box.top << " - "
                                                  << box.right << "," << box.bottom;
            }
        }
        drawn.clear();
    }
}

}  // namespace

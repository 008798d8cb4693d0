// A vertical bar of large picture buttons on a frame's left edge: as wide as its widest button
// with its bevel and margins, as long as its buttons and separators, the buttons stacked top to
// bottom, the client to its right, and the exclusive pair holding one button down.

#include <QAbstractButton>
#include <gtest/gtest.h>

#include "platform/control_bar.h"
#include "platform/frame.h"
#include "test_pictures.h"
#include "tests/fake_services.h"

namespace {

using namespace testpictures;

constexpr int kNoPicture = 9999;

TEST(VerticalBar, SizeComesFromItsButtonsAndItSitsOnTheLeftEdge) {
    auto* client = new wl::Window(nullptr);
    wl::DecoratedFrame frame(nullptr, "Vertical", client);
    auto* bar = new wl::ControlBar(&frame, wl::ControlBar::Direction::Vertical, nullptr);
    bar->InsertButton(kIndexedButton, wl::GadgetKind::Command);  // 55 x 17
    bar->InsertSeparator();
    bar->InsertButton(kSecondButton, wl::GadgetKind::Exclusive);  // 55 x 17
    bar->InsertButton(kNoPicture, wl::GadgetKind::Exclusive);     // a bare bevel
    bar->InsertSeparator(2);
    bar->InsertButton(kTrueColour, wl::GadgetKind::Command);  // 30 x 20
    frame.Insert(*bar, wl::DecoratedFrame::Location::Left);
    frame.SetInitialPlacement(10, 10, 300, 400);
    ASSERT_TRUE(frame.Create());
    SettleEvents();

    EXPECT_EQ(bar->GetDirection(), wl::ControlBar::Direction::Vertical);
    // Across: the widest button, 55 + 2 x 3 bevel, without margins, so that a 440-pixel picture
    // beside it fits a 507-pixel frame. Along: margins 2 + 2, buttons 23, 23, 6 and 26,
    // separators 6, 6 and 6.
    EXPECT_EQ(bar->DesiredSize(), (wl::Size{61, 100}));
    const wl::Rect clientArea = frame.GetClientRect();
    EXPECT_EQ(bar->Placement(), (wl::Rect{0, 0, 61, clientArea.bottom}));
    EXPECT_EQ(client->Placement(), (wl::Rect{61, 0, clientArea.right, clientArea.bottom}));

    const std::pair<int, QRect> buttons[] = {
        {kIndexedButton, QRect(0, 2, 61, 23)},
        {kSecondButton, QRect(0, 31, 61, 23)},
        {kNoPicture, QRect(0, 54, 6, 6)},
        {kTrueColour, QRect(0, 72, 36, 26)},
    };
    for (const auto& [id, geometry] : buttons) {
        SCOPED_TRACE(id);
        ASSERT_NE(bar->Button(id), nullptr);
        EXPECT_EQ(bar->Button(id)->geometry(), geometry);
    }
    EXPECT_EQ(bar->Button(kIndexedButton)->iconSize(), QSize(kButtonWidth, kButtonHeight));

    bar->Press(kSecondButton);
    EXPECT_TRUE(bar->IsDown(kSecondButton));
    bar->Press(kNoPicture);
    EXPECT_TRUE(bar->IsDown(kNoPicture));
    EXPECT_FALSE(bar->IsDown(kSecondButton));
    EXPECT_FALSE(bar->IsDown(kIndexedButton));
}

}  // namespace

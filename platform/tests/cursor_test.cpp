// The cursor the program shows: a resource cursor made current and the previous one given
// back, so that it can be put back; and the pointer moved on the screen.

#include <QGuiApplication>
#include <gtest/gtest.h>

#include "platform/cursor.h"
#include "test_pictures.h"

namespace {

TEST(Cursor, SetCursorGivesBackTheOneBeforeAndTheArrowEndsTheOverride) {
    const wl::Cursor drag = wl::Cursor::FromResource(testpictures::kCursor, {0, 0});
    ASSERT_EQ(drag.ResourceId(), testpictures::kCursor);
    EXPECT_EQ(drag.Qt().hotSpot(), QPoint(0, 0));
    EXPECT_EQ(drag.Qt().pixmap().size(), QSize(32, 32));
    ASSERT_TRUE(wl::GetCursor().IsArrow());

    // As a window does at set-up: the resource cursor made current, then the arrow.
    const wl::Cursor normal = wl::SetCursor(drag);
    EXPECT_TRUE(normal.IsArrow());
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->hotSpot(), QPoint(0, 0));
    EXPECT_EQ(wl::SetCursor(wl::Cursor::Arrow()), drag);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // Setting it twice and putting the arrow back leaves no override behind.
    wl::SetCursor(drag);
    EXPECT_EQ(wl::SetCursor(drag), drag);
    EXPECT_EQ(wl::SetCursor(normal), drag);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(wl::GetCursor().IsArrow());
}

TEST(Cursor, MissingResourceIsTheArrow) {
    const wl::Cursor none = wl::Cursor::FromResource(1, {3, 3});
    EXPECT_TRUE(none.IsArrow());
    EXPECT_EQ(none.Qt().shape(), Qt::ArrowCursor);
    wl::SetCursor(none);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(Cursor, PointerMovesWhereItIsSent) {
    wl::SetCursorPos(123, 45);
    EXPECT_EQ(wl::GetCursorPos(), (wl::Point{123, 45}));
    wl::SetCursorPos(7, 300);
    EXPECT_EQ(wl::GetCursorPos(), (wl::Point{7, 300}));
}

}  // namespace

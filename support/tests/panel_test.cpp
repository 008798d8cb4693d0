// The raised panel's edges in its three modes.

#include <gtest/gtest.h>

#include "support/panel.h"

namespace {

// Counts the rows of column x that have colour c, from `from` up to but not including `to`.
int CountRows(const wl::DC& dc, int x, int from, int to, wl::Color c) {
    int n = 0;
    for (int y = from; y < to; ++y) n += dc.GetPixel(x, y) == c;
    return n;
}

TEST(DrawPanel, EdgeHeightsFollowTheMode) {
    const wl::Color light = wl::GetSysColor(wl::COLOR_BTNHIGHLIGHT), dark = wl::GetSysColor(wl::COLOR_BTNSHADOW);
    struct Case {
        int mode, leftRows, rightRows;
    };
    // The panel is 345 high, so a full highlight has 345 - 2 = 343 rows and a full shadow 345 - 1
    // = 344.
    const Case cases[] = {{0, 343, 344}, {1, 343, 301}, {2, 301, 344}};
    for (const Case& c : cases) {
        // Larger than the panel, so that a line running past its bottom edge would be counted too.
        wl::Bitmap b(30, 360);
        wl::MemoryDC dc(b);
        DrawPanel(dc, 0, 0, 25, 345, c.mode);
        EXPECT_EQ(CountRows(dc, 0, 0, 360, light), c.leftRows) << c.mode;
        EXPECT_EQ(CountRows(dc, 24, 0, 360, dark), c.rightRows) << c.mode;
        // The corner keeps the face colour because both lines at the left and top start at y = 1.
        EXPECT_EQ(dc.GetPixel(0, 0), wl::GetSysColor(wl::COLOR_BTNFACE)) << c.mode;
        EXPECT_EQ(dc.GetPixel(10, 1), light) << c.mode;    // top edge
        EXPECT_EQ(dc.GetPixel(10, 344), wl::GetSysColor(wl::COLOR_BTNFACE)) << c.mode;  // no bottom edge
    }
    // Mode 1's shadow line runs from y = 1 to y = 301.
    wl::Bitmap b(30, 360);
    wl::MemoryDC dc(b);
    DrawPanel(dc, 0, 0, 25, 345, 1);
    EXPECT_EQ(dc.GetPixel(24, 1), dark);
    EXPECT_EQ(dc.GetPixel(24, 301), dark);
    EXPECT_NE(dc.GetPixel(24, 302), dark);
    // The highlight keeps its full length in this mode, ending at 1 + 343 - 1 = 343.
    EXPECT_EQ(dc.GetPixel(0, 343), light);
}

}  // namespace

/*
 * Fills the rectangle with the face colour, lays one-pixel highlight and shadow lines over it, and
 * puts the caller's brush back.
 */
#include "support/panel.h"

namespace {
constexpr int kPictureEdge = 301;  // one more than the 300 rows of the picture beside the strip
}

void DrawPanel(wl::DC& dc, int x1, int y1, int x2, int y2, int mode) {
    const int w = x2 - x1, h = y2 - y1;
    const wl::Brush previous = dc.SelectBrush(wl::Brush{wl::GetSysColor(wl::COLOR_BTNFACE)});
    dc.PatBlt(x1, y1, w, h);
    dc.SelectBrush(wl::Brush{wl::GetSysColor(wl::COLOR_BTNHIGHLIGHT)});
    dc.PatBlt(x1 + 1, y1 + 1, w - 2, 1);
    // At a height of 345 the full line has 343 rows.
    dc.PatBlt(x1, y1 + 1, 1, mode == 2 ? kPictureEdge : h - 2);
    dc.SelectBrush(wl::Brush{wl::GetSysColor(wl::COLOR_BTNSHADOW)});
    dc.PatBlt(x2 - 1, y1 + 1, 1, mode == 1 ? kPictureEdge : h - 1);
    dc.SelectBrush(previous);
}

#pragma once
// The raised panel drawn in the desktop's button colours.

#include "platform/dc.h"

// Draws a raised panel over (x1, y1) up to but not including (x2, y2). Mode 0 is a free-standing
// panel; mode 1 a strip left of a 300-pixel-high picture (its shadow line stops at 301 pixels);
// mode 2 a strip right of one (its highlight line stops at 301 pixels).
void DrawPanel(wl::DC& dc, int x1, int y1, int x2, int y2, int mode);

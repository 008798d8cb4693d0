#pragma once
// The suite's look: one classic palette for what the windows draw and for the toolkit's
// widgets inside them.

// Sets the classic system colours (3-D face 192 grey, shadow 128, highlight white, white
// windows with black text) and the toolkit's Windows style, whose raised bevels are drawn in
// them. The suite's pictures were drawn against this grey; the desktop, the bars, the panels and
// the clock all paint with it. Safe to call more than once.
void UseClassicLook();

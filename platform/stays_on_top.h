#pragma once
// Boxes over frames that stay on top: a window manager keeps a frame that asks to stay on top
// above every window that does not, boxes and dialogs included. While such a frame is shown,
// every box and dialog of the program (message boxes, the file dialog, the help, dialogs of the
// layer) asks the same as it is shown, so that what the user answers or reads stays above it.

class QWidget;

namespace wl {

// Starts watching the boxes that are shown; once is enough.
void KeepBoxesAboveTopmostFrames();

}  // namespace wl

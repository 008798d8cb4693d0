#pragma once
// Confining the pointer to a rectangle of the screen, as a window does while the user must
// click inside it, and reading back the confinement in force (to restore it later).
//
// On an X server the pointer is held two ways at once. Pointer barriers along the rectangle's
// edges stop the mouse itself (relative motion) whatever grabs come and go. An active pointer
// grab confined to a window of the rectangle also holds absolute motion (warps and synthetic
// absolute moves), for as long as this program keeps that grab; mouse capture (Window::
// SetCapture) keeps it, in whichever order capture and confinement come. Where there is no X
// server (the offscreen platform) only the rectangle is kept.

#include "platform/geometry.h"

namespace wl {

// Keeps the pointer inside `screenRect` (screen pixels, right and bottom exclusive) until the
// confinement is changed; the pointer is moved inside when it is outside. A rectangle that
// covers the whole screen frees the pointer.
void ClipCursor(const Rect& screenRect);
// Frees the pointer.
void FreeCursor();
// The confinement in force: the rectangle last set, or the whole screen when there is none.
Rect GetClipCursor();

// The window layer calls this when mouse capture starts or ends, so that the confinement's
// grab follows the window that captures the mouse.
void CursorCaptureChanged();

}  // namespace wl

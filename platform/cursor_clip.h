#pragma once
// Confining the pointer to a rectangle of the screen, as a window does while the user must
// click inside it, and reading back the confinement in force (to restore it later).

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

}  // namespace wl

#pragma once
// Puts a few pixels straight onto a window on the screen, for changes too small to be worth a
// round of the toolkit's own flushing (which, through shared memory, costs an answer from the
// display for every flush).

#include <cstdint>

#include <QImage>
#include <QRect>

class QWindow;

namespace wl {

// The most pixels a put takes: a larger part goes through the toolkit, whose shared memory is
// then worth its answer from the display.
inline constexpr int kPutOnScreenMaxPixels = 128 * 128;

// Copies `part` of `image` (32-bit RGB) to `at` in the native window; false where that cannot
// be done (no X server, a window of another depth or pixel layout), and nothing is drawn.
bool PutOnScreen(QWindow* window, const QImage& image, const QRect& part, QPoint at);
// The same for a caller that knows the window's native window, `nativeId`, and tells when it
// changes: an animation's step then asks the toolkit nothing.
bool PutOnScreen(QWindow* window, std::uintptr_t nativeId, const QImage& image, const QRect& part, QPoint at);

}  // namespace wl

#pragma once
// Pictures at whole scale factors. The suite's pictures are pixel art: on a screen that scales
// windows, each picture pixel must become an exact block of screen pixels, never a blend.

#include <QIcon>

class QImage;

namespace wl {

// Before the QApplication is made: a screen's scale factor is rounded to the nearest whole
// one, and so is a fractional QT_SCALE_FACTOR, so that no window is scaled by a fraction.
void UseWholeScaleFactors();

// An icon of a picture that, asked for a larger size, shows it enlarged by the nearest whole
// factor without smoothing; Qt's own icons smooth a picture they scale up.
QIcon WholePixelIcon(const QImage& picture);

}  // namespace wl

#pragma once
// Pictures at whole scale factors. The suite's pictures are pixel art: on a screen that scales
// windows, each picture pixel must become an exact block of screen pixels, never a blend.

#include <string>

#include <QIcon>

class QImage;

namespace wl {

// Before the QApplication is made: a screen's scale factor is rounded to the nearest whole
// one, and so is a fractional QT_SCALE_FACTOR, so that no window is scaled by a fraction.
void UseWholeScaleFactors();
// The rounding it makes of a factor for every screen ("1.6" → "2") or of one a screen as
// QT_SCREEN_SCALE_FACTORS lists them ("1.5;1" or "HDMI-1=1.5;DP-2=1"); text that is no factor
// stays as it is.
std::string WholeScreenFactors(const std::string& asked);

// An icon of a picture that, asked for a larger size, shows it enlarged by the nearest whole
// factor without smoothing; Qt's own icons smooth a picture they scale up.
QIcon WholePixelIcon(const QImage& picture);

}  // namespace wl

/*
 * Converts the greeting box's dialog units to pixels, each coordinate and size rounded by itself.
 */
#include "desktop/intro_template.h"

namespace intro {
namespace {

// value * numerator / denominator, rounded to the nearest integer, halves away from zero.
int MulDivRounded(int value, int numerator, int denominator) {
    // Widened before multiplying, so that the product can't overflow an int.
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    // Division truncates toward zero, so negatives are rounded as positives and negated: 23 units
    // across are 138 / 4 = 34.5, giving (138 + 2) / 4 = 35, and -23 gives -35.
    return static_cast<int>(product >= 0 ? (product + half) / denominator : -((-product + half) / denominator));
}

}  // namespace

int DialogUnitsToPixelsX(int units, DialogBaseUnits base) { return MulDivRounded(units, base.cx, 4); }
int DialogUnitsToPixelsY(int units, DialogBaseUnits base) { return MulDivRounded(units, base.cy, 8); }

wl::Rect DialogRectToPixels(const DialogRect& rect, DialogBaseUnits base) {
    return wl::Rect::FromXYWH(DialogUnitsToPixelsX(rect.x, base), DialogUnitsToPixelsY(rect.y, base),
                              DialogUnitsToPixelsX(rect.cx, base), DialogUnitsToPixelsY(rect.cy, base));
}

}  // namespace intro

#pragma once
// Dialog 601, the greeting box, as its template gives it: places and sizes in dialog units,
// which the box's font turns into pixels. Its 8-point "MS Sans Serif" has base units of 6 x 13
// pixels; a dialog unit is a quarter of the base width across and an eighth of the base
// height down, so 1.5 pixels across and 1.625 down.

#include <array>

#include "desktop/intro_buttons.h"

namespace intro {

inline constexpr int kIntroDialog = 601;

// A rectangle in dialog units: top-left and size.
struct DialogRect {
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
};

struct DialogControl {
    int id;
    DialogRect rect;
    bool ownerDrawnPushButton;
};

struct DialogBaseUnits {
    int cx;
    int cy;
};

struct DialogTemplate {
    int id;
    DialogRect rect;  // from the screen's top-left corner (absolute alignment)
    const char* caption;
    const char* fontFace;
    int fontPoints;
    DialogBaseUnits baseUnits;  // of that font
    // Caption bar without a system menu, modal frame, 3-D look, system-modal; pop-up,
    // visible, clipping its siblings and its children, so that the box's own drawing leaves
    // its buttons alone.
    bool systemMenu;
    bool absoluteAlignment;
    bool clipChildren;
    std::array<DialogControl, 2> controls;
};

inline constexpr DialogTemplate kIntroTemplate{
    kIntroDialog,
    {12, 48, 376, 225},
    "VELMORA SOFTWARE",
    "MS Sans Serif",
    8,
    {6, 13},
    false,
    true,
    true,
    {{
        {IDC_RUN, {262, 159, 84, 52}, true},
        {IDC_EXIT, {23, 159, 84, 52}, true},
    }},
};

}  // namespace intro

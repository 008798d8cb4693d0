#pragma once
// What the greeting box's two picture buttons draw. A button paints itself whole from one
// picture of 122 x 82 pixels; which one depends on the control, on why it is asked to draw,
// on its pressed and focused state and on whether the box has drawn its intro yet.

#include <cstdint>
#include <optional>

#include "intro/intro_state.h"

namespace intro {

// Controls of the greeting box.
enum IntroControl : int {
    IDC_RUN = 1601,
    IDC_EXIT = 1602,
};

// The six pictures, by bitmap number; both buttons load all six.
enum ButtonPicture : int {
    kRunPark = 2501,     // RUN, the selector lever at Park
    kRunDrive = 4501,    // RUN, the lever at Drive
    kExitClosed = 2502,  // EXIT beside a closed door
    kExitOpen = 4502,    // EXIT beside an open door
    kNext = 2503,        // NEXT with an arrow
    kNextPressed = 4503, // NEXT, the arrow pressed on
};

inline constexpr int kButtonPictureWidth = 122;
inline constexpr int kButtonPictureHeight = 82;

// Which of its three drawing requests the window system made of the button.
enum class DrawRequest { DrawEntire, Select, Focus };

// What the window system says about the control it asks to be drawn.
enum class ItemAction { DrawEntire, Select, Focus };
struct DrawItem {
    int control = 0;
    ItemAction action = ItemAction::DrawEntire;
    bool selected = false;  // pressed
    bool focused = false;
};

// The picture a button copies for the request, or none: nothing while the box is drawing, a
// change of focus never, and a select request only for a change of selection.
std::optional<ButtonPicture> PictureFor(DrawRequest request, const DrawItem& item, const IntroState& intro);

}  // namespace intro

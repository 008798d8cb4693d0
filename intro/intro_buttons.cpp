/*
 * Chooses a button's picture from plain values, without drawing or changing anything. PictureFor
 * first turns down requests made while the box draws, then sends whole redraws to a choice by
 * focus and select requests to a choice by the pressed state.
 */
#include "intro/intro_buttons.h"

namespace intro {
namespace {

std::optional<ButtonPicture> WholeControl(const DrawItem& item, bool introShown) {
    switch (item.control) {
    case IDC_RUN: return introShown && item.focused ? kRunDrive : kRunPark;
    case IDC_EXIT: return item.focused ? kExitOpen : kExitClosed;
    default: return std::nullopt;
    }
}

std::optional<ButtonPicture> PressedOrReleased(const DrawItem& item, bool introShown) {
    if (item.action != ItemAction::Select) return std::nullopt;
    switch (item.control) {
    case IDC_RUN:
        if (introShown) return item.selected ? kRunDrive : kRunPark;
        // Before the intro is shown, a press or release of RUN gives the NEXT pictures, while a
        // whole redraw gives kRunPark even with the focus.
        return item.selected ? kNextPressed : kNext;
    case IDC_EXIT: return item.selected ? kExitOpen : kExitClosed;
    default: return std::nullopt;
    }
}

}  // namespace

std::optional<ButtonPicture> PictureFor(DrawRequest request, const DrawItem& item, const IntroState& intro) {
    if (intro.introDrawing == 1) return std::nullopt;
    const bool introShown = intro.introStage == kIntroShown;
    switch (request) {
    case DrawRequest::DrawEntire: return WholeControl(item, introShown);
    case DrawRequest::Select: return PressedOrReleased(item, introShown);
    case DrawRequest::Focus: return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace intro

#pragma once
// What assistive technologies (screen readers, through AT-SPI on Linux) are told of the layer's
// own widgets, which draw themselves and so say nothing of what they are. A top-level window is
// named by its title without help.

class QWidget;

namespace wl {

enum class AccessibleRole {
    PushButton,   // pressed through its press action as by a click
    RadioButton,  // one of a group of which one stays down; checkable
    StaticText,   // text shown as a picture, told by the name
};

// Gives the widget that role from now on; its name is the widget's accessible name.
void SetAccessibleRole(QWidget* widget, AccessibleRole role);

// Tells assistive technologies that the widget's name changed, when any are listening.
void AccessibleNameChanged(QWidget* widget);

}  // namespace wl

#pragma once
// What assistive technologies (screen readers, through AT-SPI on Linux) are told of the layer's
// own widgets, which draw themselves and so say nothing of what they are. A top-level window is
// named by its title without help.

#include <string>

class QWidget;

namespace wl {

enum class AccessibleRole {
    Window,       // a frame, named by its title
    Dialog,       // a dialog box, named by its title
    PushButton,   // pressed through its press action as by a click
    RadioButton,  // one of a group of which one stays down; checkable
    StaticText,   // text shown as a picture, told by the name
    ToolBar,      // a bar of buttons
};

// Gives the widget that role from now on; its name is the widget's accessible name. Only a
// widget of a class of its own (with its own meta-object) can be given a role, as Qt answers
// for its own classes first, and only before anything has asked what the widget is (setting its
// accessible name asks).
void SetAccessibleRole(QWidget* widget, AccessibleRole role);

// Where a button's key comes from: the key that runs `command` in the window `widget` lies in,
// as a user reads it, or nothing (one source for the program: the layer's keys install theirs).
void SetCommandKeys(std::string (*keyFor)(const QWidget* widget, int command));

// Tells assistive technologies that the widget's name changed, when any are listening.
void AccessibleNameChanged(QWidget* widget);

// A label for assistive technologies alone over a part of `parent` (x, y, width, height) that
// shows text as a picture: it draws nothing, takes no input and goes with its parent.
QWidget* NewAccessibleLabel(QWidget* parent, int x, int y, int width, int height);
// What the label's part shows, told to assistive technologies when it changed.
void SetAccessibleText(QWidget* label, const std::string& text);

}  // namespace wl

#pragma once
// The keyboard in the layer's windows: the keys a window's response table hears, the parts of a
// frame that Tab and Shift+Tab move between, and whether a window shows where the keyboard is.
//
// A window shows its focus mark only once a key has been pressed in it, as classic desktops
// hide focus rectangles from a user who only clicks: a mouse user sees nothing new.

class QWidget;

namespace wl {

// Keys as a window's response table hears them (Msg::KeyDown, id), with the classic key codes.
enum VirtualKey : int {
    VK_RETURN = 0x0D,
    VK_ESCAPE = 0x1B,
    VK_SPACE = 0x20,
    VK_PRIOR = 0x21,  // Page Up
    VK_NEXT = 0x22,   // Page Down
    VK_END = 0x23,
    VK_HOME = 0x24,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
};
// Held with a key (Msg::KeyDown, wParam).
enum KeyModifier : unsigned { MK_SHIFT_HELD = 1, MK_CONTROL_HELD = 2 };

// Whether a key has been pressed in the top-level window that holds the widget.
bool KeyboardCuesShown(const QWidget* widget);
// Runs `hook` for the widget that has the focus as a top-level window's focus marks turn on (one
// hook for the program: the window layer's, which tells a window that draws its own mark).
void OnCuesShown(void (*hook)(QWidget* focus));

// Tab and Shift+Tab in a frame: a bar is one stop, entered at the button last focused in it;
// each other widget that takes the focus by Tab is a stop of its own. False when nothing in the
// window takes the focus.
bool FocusNextPart(QWidget* window, bool next);

// A bar marks its buttons as one stop for FocusNextPart; `current` is the button Tab enters it
// at (the bar keeps it as its focus moves).
void MarkAsBar(QWidget* bar);
void SetBarEntry(QWidget* bar, QWidget* current);

}  // namespace wl

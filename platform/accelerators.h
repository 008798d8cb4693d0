#pragma once
// Keys that run commands, as the shortcut keys of a menu do. A key pressed anywhere in a frame,
// whichever of its controls has the focus, runs the frame's command for it before the control
// sees the key; the command is routed as a bar button's is (FrameWindow::RouteCommand), so a key
// and its button do the same. Keys of the whole program work in every window of the layer and
// run their command in the frame they were given for; a frame's own key comes first.

#include <span>
#include <string>

class QWidget;

namespace wl {

class FrameWindow;

// The command of a key that closes its frame as the close box does.
inline constexpr int SC_CLOSE = 0xF060;

struct Accelerator {
    const char* keys;  // as Qt writes them: "Ctrl+S", "PgDown", "Ctrl+PgUp", "F1"
    int command;
};

// The frame's own keys, in place of any it had; they go with the frame.
void SetAccelerators(const FrameWindow& frame, std::span<const Accelerator> keys);
// Keys of the whole program whose commands run in `frame`, in place of any given before.
void SetProgramAccelerators(const FrameWindow& frame, std::span<const Accelerator> keys);

// The key that runs `command` in the frame `widget` lies in, as a user reads it ("Ctrl+PgUp"),
// or an empty text when none does: what a screen reader says with a button.
std::string KeyForCommand(const QWidget* widget, int command);
// While a key's command runs, the frame the key was pressed in; else none.
const FrameWindow* KeyFrame();

}  // namespace wl

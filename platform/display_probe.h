#pragma once
// Whether the window system can be reached, asked before the GUI starts: Qt ends the process
// without a word of its own when it cannot reach the display, so the caller can explain first.

namespace wl {

enum class DisplayProbe {
    Reachable,    // or not ours to judge: a Qt platform or a Wayland display was named
    NotSet,       // neither DISPLAY nor WAYLAND_DISPLAY is set
    Unreachable,  // the X display named by DISPLAY does not answer
};

DisplayProbe ProbeDisplay();

}  // namespace wl

#pragma once
// Messages as they reach a window's response table.

#include <cstdint>

#include "platform/geometry.h"

namespace wl {

enum class Msg {
    Command,          // id = command number
    Timer,            // id = timer id
    LButtonDown,
    LButtonUp,
    LButtonDblClk,    // the second press of a double click, for a window that answers it
    RButtonDown,
    RButtonUp,
    MouseMove,
    Activate,         // id = 1 when the window's frame became active, 0 when it lost activation
    ActivateApp,      // id = 1 when the application became active, 0 when it was deactivated
    QueryNewPalette,
    PaletteChanged,
    KeyDown,          // id = the key (VirtualKey), wParam = the modifiers held (KeyModifier)
    SetFocus,         // the window took the keyboard focus, or must now show its focus mark
    KillFocus,        // the window lost the keyboard focus
    User,             // id = the window's own message number
};

struct Message {
    Msg kind = Msg::Command;
    int id = 0;
    Point point{};          // mouse messages: client coordinates
    std::intptr_t wParam = 0;
    std::intptr_t lParam = 0;
};

// Stands for "any id" in a response-table entry (timer, mouse and activation entries).
inline constexpr int kAnyId = -0x7fffffff;

}  // namespace wl

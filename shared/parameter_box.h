#pragma once
// The box a window shows when the Parameter file it read was missing or short and is made anew.

namespace wl {
class Window;
}

void ShowNewParameterFileBox(wl::Window* owner);

#pragma once
// Top-level windows found by their exact title: this program's own frames and, where the
// display can list them (X11), other programs' windows too. Placement and z-order of a found
// window, with and without activation.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/geometry.h"

class QWidget;

namespace wl {

struct TopLevel {
    QWidget* own = nullptr;      // one of this program's windows
    std::uint32_t foreign = 0;   // another program's X11 window
    explicit operator bool() const { return own || foreign; }
};

// This program's windows come first; then other programs' windows on the display.
TopLevel FindTopLevel(const std::string& title);
// Only other programs' windows (used before this program has any of its own).
TopLevel FindForeignTopLevel(const std::string& title);

Rect GetTopLevelRect(const TopLevel& w);
// flags as SWP_*; toTop puts the window on top of the z-order.
void SetTopLevelPos(const TopLevel& w, bool toTop, int x, int y, int width, int height, unsigned flags);

// Every placement request, as it is made (tests watch the z-order through it).
struct PlacementRequest {
    std::string title;
    bool toTop = false;
    unsigned flags = 0;
    Rect rect;
};
void SetPlacementObserver(std::function<void(const PlacementRequest&)> observer);

}  // namespace wl

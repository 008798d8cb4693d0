#include "platform/display_probe.h"

#include <cstdlib>

#include <xcb/xcb.h>

namespace wl {
namespace {

bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

}  // namespace

DisplayProbe ProbeDisplay() {
    if (Set("QT_QPA_PLATFORM") || Set("WAYLAND_DISPLAY")) return DisplayProbe::Reachable;
    if (!Set("DISPLAY")) return DisplayProbe::NotSet;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const bool reachable = !xcb_connection_has_error(c);
    xcb_disconnect(c);
    return reachable ? DisplayProbe::Reachable : DisplayProbe::Unreachable;
}

}  // namespace wl

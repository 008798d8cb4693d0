// Velmora Software Desktop: the entry function. The command line is not used.

#include <cstdio>
#include <cstdlib>

#include <QApplication>
#include <xcb/xcb.h>

#include "app/classic_look.h"
#include "app/velmora_app.h"
#include "platform/qt_services.h"

namespace {

bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// Qt ends the process without a word of its own when it cannot reach the display, so the
// program looks first and explains.
const char* MissingDisplay() {
    if (Set("QT_QPA_PLATFORM") || Set("WAYLAND_DISPLAY")) return nullptr;
    if (!Set("DISPLAY")) return "no display was found (DISPLAY and WAYLAND_DISPLAY are not set)";
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const bool reachable = !xcb_connection_has_error(c);
    xcb_disconnect(c);
    return reachable ? nullptr : "the display named by DISPLAY cannot be reached";
}

}  // namespace

int main(int argc, char** argv) {
    if (const char* why = MissingDisplay()) {
        std::fprintf(stderr, "Velmora Software Desktop needs a graphical desktop session: %s.\n", why);
        return 2;
    }
    QApplication qt(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora Software Desktop"));
    QApplication::setQuitOnLastWindowClosed(false);
    UseClassicLook();
    wl::QtServices services;
    wl::SetServices(&services);
    if (!SingleInstanceGuard()) return 0;
    VelmoraApp app;
    const int rc = app.Run();
    wl::SetServices(nullptr);
    return rc;
}

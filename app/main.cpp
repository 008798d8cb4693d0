// Velmora Software Desktop: the entry function. The command line is not used.

#include <cstdio>

#include <QApplication>

#include "app/velmora_app.h"
#include "platform/display_probe.h"
#include "platform/pixel_scale.h"
#include "platform/qt_services.h"

namespace {

// Qt ends the process without a word of its own when it cannot reach the display, so the
// program looks first and explains.
const char* MissingDisplay() {
    switch (wl::ProbeDisplay()) {
        case wl::DisplayProbe::Reachable: return nullptr;
        case wl::DisplayProbe::NotSet: return "no display was found (DISPLAY and WAYLAND_DISPLAY are not set)";
        case wl::DisplayProbe::Unreachable: return "the display named by DISPLAY cannot be reached";
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    if (const char* why = MissingDisplay()) {
        std::fprintf(stderr, "Velmora Software Desktop needs a graphical desktop session: %s.\n", why);
        return 2;
    }
    wl::UseWholeScaleFactors();
    QApplication qt(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora Software Desktop"));
    QApplication::setQuitOnLastWindowClosed(false);
    wl::QtServices services;
    wl::SetServices(&services);
    // Made before the guard, so that its message box has the suite's look too.
    VelmoraApp app;
    wl::InstanceLock lock(kInstanceLockPrefix);
    if (!SingleInstanceGuard(lock)) return 0;
    const int rc = app.Run();
    wl::SetServices(nullptr);
    return rc;
}

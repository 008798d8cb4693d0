// Velmora Software Desktop: the entry function. The command line is not used.

#include <cstdio>
#include <cstdlib>

#include <QApplication>

#include "app/velmora_app.h"
#include "platform/qt_services.h"

namespace {

bool HaveDisplay() {
    if (const char* platform = std::getenv("QT_QPA_PLATFORM"); platform && *platform) return true;
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

}  // namespace

int main(int argc, char** argv) {
    if (!HaveDisplay()) {
        std::fprintf(stderr, "Velmora Software Desktop needs a graphical desktop session: no display was found "
                             "(DISPLAY and WAYLAND_DISPLAY are not set).\n");
        return 2;
    }
    QApplication qt(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora Software Desktop"));
    QApplication::setQuitOnLastWindowClosed(false);
    wl::QtServices services;
    wl::SetServices(&services);
    if (!SingleInstanceGuard()) return 0;
    VelmoraApp app;
    const int rc = app.Run();
    wl::SetServices(nullptr);
    return rc;
}

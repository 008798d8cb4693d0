// Velmora Software Desktop: the entry function.

#include <cstdio>

#include <QApplication>

#include "app/classic_look.h"
#include "app/command_line.h"
#include "app/velmora_app.h"
#include "platform/display_probe.h"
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
    const cli::Options options = cli::ParseCommandLine(argc, argv);
    if (options.action != cli::Action::Run) return cli::RunCommandLineAction(options);
    if (const char* why = MissingDisplay()) {
        std::fprintf(stderr, "Velmora Software Desktop needs a graphical desktop session: %s.\n", why);
        return 2;
    }
    QApplication qt(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora Software Desktop"));
    QGuiApplication::setDesktopFileName(QStringLiteral(VELMORA_APP_ID));
    QApplication::setQuitOnLastWindowClosed(false);
    UseClassicLook();
    wl::QtServices services;
    wl::SetServices(&services);
    // Every file lives in the data directory, whatever directory the program was started in.
    if (const cli::DataDirResult data = cli::EnterDataDirectory(options.dataDir); !data.ok) {
        const int rc = cli::ShowDataDirFailure(data);
        wl::SetServices(nullptr);
        return rc;
    }
    wl::InstanceLock lock(kInstanceLockPrefix);
    if (!SingleInstanceGuard(lock)) return 0;
    VelmoraApp app;
    const int rc = app.Run();
    wl::SetServices(nullptr);
    return rc;
}

// Velmora Software Desktop: the entry function.

#include <cstdio>
#include <thread>

#include <QApplication>

#include "app/command_line.h"
#include "app/velmora_app.h"
#include "platform/display_probe.h"
#include "platform/font_configuration.h"
#include "platform/picture_read.h"
#include "platform/pixel_scale.h"
#include "platform/qt_services.h"
#include "platform/toplevel.h"
#include "shared/program_values.h"

namespace {

// What the suite loses when the compositor keeps windows to itself; said once at start-up.
constexpr const char* kWaylandOnly =
    "Velmora Software Desktop is running on Wayland without X: its windows open where the compositor puts "
    "them and cannot be raised or kept on top by the desktop, other programs' windows cannot be found by "
    "title, and the pointer is neither held inside the world map while home is set nor kept on the puzzle's "
    "board during a drag. Start it with an X display (XWayland, DISPLAY set) to have all of these.";
constexpr const char* kWaylandOnlyCaption = "Running on Wayland";

}  // namespace

int main(int argc, char** argv) {
    const cli::Options options = cli::ParseCommandLine(argc, argv);
    if (options.action != cli::Action::Run) return cli::RunCommandLineAction(options);
    if (const wl::DisplayChoice display = wl::PrepareDisplay(); !display) {
        std::fprintf(stderr, "Velmora Software Desktop needs a graphical desktop session: %s.\n", display.problem.c_str());
        return 2;
    } else if (!display.note.empty()) {
        std::fprintf(stderr, "Velmora Software Desktop: %s.\n", display.note.c_str());
    }
    wl::UseWholeScaleFactors();
    // While the toolkit loads: a running copy's window is looked for, on the display check's
    // own connection (the toolkit's first answers from the display come late while the font
    // configuration is read beside it), and the pictures of the first paint are read.
    wl::EarlyTopLevelSearch running(wl::CheckedXConnection(), kDesktopCaption);
    wl::PicturesReadAhead pictures(DesktopStartPictures());
    std::jthread early([&running, &pictures] {
        running.Run();
        pictures.Run();
    });
    QApplication qt(argc, argv);
    // Read while the desktop's windows are built; started before the application, it would slow
    // the loading of the toolkit's plug-ins more than it gains.
    const wl::FontConfigurationReader fontConfiguration;
    QApplication::setApplicationName(QStringLiteral("Velmora Software Desktop"));
    QGuiApplication::setDesktopFileName(QStringLiteral(VELMORA_APP_ID));
    QApplication::setQuitOnLastWindowClosed(false);
    const bool waylandOnly = wl::OnWayland();
    if (waylandOnly) {
        std::fprintf(stderr, "%s\n", kWaylandOnly);
        wl::QuietWaylandPointerWarnings();
    }
    wl::QtServices services;
    wl::SetServices(&services);
    // Made before the guard and the data directory's check, so that their message boxes have
    // the suite's look too; it touches no file.
    VelmoraApp app;
    // A user who starts it from a menu sees no standard error.
    if (waylandOnly) app.SetStartNotice(kWaylandOnly, kWaylandOnlyCaption);
    wl::InstanceLock lock(kInstanceLockPrefix);
    // A copy whose window shows is answered before the data directory is looked at: a refused
    // start makes nothing.
    if (running.Result() && !SingleInstanceGuard(lock, &running)) return 0;
    // Every file lives in the data directory, whatever directory the program was started in.
    if (const cli::DataDirResult data = cli::EnterDataDirectory(options.dataDir); !data.ok) {
        const int rc = cli::ShowDataDirFailure(data);
        wl::SetServices(nullptr);
        return rc;
    }
    if (!SingleInstanceGuard(lock, &running)) return 0;
    const int rc = app.Run();
    wl::SetServices(nullptr);
    return rc;
}

#include "platform/display_probe.h"

#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QString>
#include <xcb/xcb.h>

namespace wl {
namespace {

bool XUsable(const DisplayFacts& f) { return !f.x11.empty() && f.x11Answers; }
bool WaylandUsable(const DisplayFacts& f) { return f.waylandAnswers && f.waylandPlugin; }

std::string XProblem(const DisplayFacts& f) {
    if (f.x11.empty()) return "DISPLAY is not set";
    return "the X display named by DISPLAY (" + f.x11 + ") cannot be reached";
}

std::string WaylandProblem(const DisplayFacts& f) {
    const std::string display = f.wayland.empty() ? "the default Wayland display (wayland-0)"
                                                  : "the Wayland display named by WAYLAND_DISPLAY (" + f.wayland + ")";
    if (!f.waylandAnswers) return display + " cannot be reached";
    return display + " needs Qt's Wayland platform plugin, which is not installed (Debian package qt6-wayland)";
}

void Append(std::string& problems, const std::string& problem) {
    if (!problems.empty()) problems += ", and ";
    problems += problem;
}

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// An X server whose last client leaves resets, and a client that connects meanwhile is refused:
// Qt would then end the program after all. So the look's connection stays open for the life of
// the program, and Qt's is never the only one.
struct HeldConnection {
    xcb_connection_t* c = nullptr;
    ~HeldConnection() { Drop(); }
    void Drop() {
        if (c) xcb_disconnect(c);
        c = nullptr;
    }
};

HeldConnection& Held() {
    static HeldConnection held;
    return held;
}

bool XAnswers(const std::string& display) {
    HeldConnection& held = Held();
    held.Drop();
    held.c = xcb_connect(display.c_str(), nullptr);
    const bool answers = !xcb_connection_has_error(held.c);
    if (!answers) held.Drop();
    return answers;
}

// A Wayland display is a Unix socket, named by an absolute path or inside XDG_RUNTIME_DIR.
bool WaylandAnswers(const std::string& name) {
    std::string path = name;
    if (path.front() != '/') {
        const std::string runtime = Env("XDG_RUNTIME_DIR");
        if (runtime.empty()) return false;
        path = runtime + "/" + name;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool answers = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return answers;
}

// Looked up by hand: asking Qt for its library paths before the application object exists
// would fix them without the program's own directory.
bool WaylandPluginInstalled() {
    QStringList dirs = QString::fromLocal8Bit(qgetenv("QT_PLUGIN_PATH")).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    dirs << QLibraryInfo::path(QLibraryInfo::PluginsPath);
    // Names compared by hand: a name filter would bring in the regular expression engine and its
    // compiler at start-up for this one look.
    for (const QString& dir : dirs)
        for (const QString& name : QDir(dir + QStringLiteral("/platforms")).entryList(QDir::Files))
            if (name.startsWith(QLatin1String("libqwayland"))) return true;
    return false;
}

QtMessageHandler passOn = nullptr;

void DropPointerWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("This plugin supports grabbing the mouse only for popup windows")) ||
        message.startsWith(QLatin1String("Setting cursor position is not possible on wayland")))
        return;
    passOn(type, context, message);
}

}  // namespace

DisplayChoice ChooseDisplay(const DisplayFacts& f) {
    if (!f.platform.empty()) {
        // Qt tries the platforms of a list in turn and starts on the first that works.
        std::string problems;
        for (const QString& entry : QString::fromStdString(f.platform).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString name = entry.section(QLatin1Char(':'), 0, 0);
            if (name == QLatin1String("xcb")) {
                if (XUsable(f)) return {};
                Append(problems, XProblem(f));
            } else if (name.startsWith(QLatin1String("wayland"))) {
                if (WaylandUsable(f)) return {};
                Append(problems, WaylandProblem(f));
            } else {
                return {};  // offscreen, vnc and the like need no display of ours to judge
            }
        }
        if (problems.empty()) return {};
        return {"", "QT_QPA_PLATFORM=" + f.platform + " was asked for, but " + problems, ""};
    }
    if (XUsable(f)) return {"xcb", "", ""};
    if (!f.wayland.empty() && WaylandUsable(f)) return {"wayland", "", f.x11.empty() ? "" : XProblem(f)};
    if (f.x11.empty() && f.wayland.empty()) return {"", "no display was found (DISPLAY and WAYLAND_DISPLAY are not set)", ""};
    std::string problems;
    if (!f.x11.empty()) Append(problems, XProblem(f));
    if (!f.wayland.empty()) Append(problems, WaylandProblem(f));
    return {"", problems, ""};
}

DisplayFacts ReadDisplayFacts() {
    DisplayFacts f;
    f.platform = Env("QT_QPA_PLATFORM");
    f.x11 = Env("DISPLAY");
    if (!f.x11.empty()) f.x11Answers = XAnswers(f.x11);
    f.wayland = Env("WAYLAND_DISPLAY");
    // Unnamed, a Wayland client goes to the default display; only a platform the user names
    // takes it there, so it is tried only then.
    if (!f.wayland.empty() || f.platform.find("wayland") != std::string::npos)
        f.waylandAnswers = WaylandAnswers(f.wayland.empty() ? "wayland-0" : f.wayland);
    // Looking through the plug-in folders costs a millisecond of every start; the plug-in only
    // matters where a Wayland display answers and the choice can fall on it.
    const bool waylandNamed = f.platform.find("wayland") != std::string::npos;
    f.waylandPlugin = f.waylandAnswers && (waylandNamed || !XUsable(f)) && WaylandPluginInstalled();
    return f;
}

DisplayChoice PrepareDisplay() {
    DisplayChoice choice = ChooseDisplay(ReadDisplayFacts());
    if (choice && !choice.platform.empty()) setenv("QT_QPA_PLATFORM", choice.platform.c_str(), 1);
    return choice;
}

xcb_connection_t* CheckedXConnection() { return Held().c; }

bool OnWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

std::string DisplayName() {
    if (QGuiApplication::platformName() == QLatin1String("xcb")) return Env("DISPLAY");
    if (OnWayland()) {
        const std::string named = Env("WAYLAND_DISPLAY");
        return named.empty() ? "wayland-0" : named;
    }
    return {};
}

namespace {

// An X display's name without its screen: ":1.0" and ":1" are one server.
std::string WithoutScreen(const std::string& name) {
    const std::size_t colon = name.rfind(':');
    const std::size_t dot = name.rfind('.');
    if (colon == std::string::npos || dot == std::string::npos || dot < colon) return name;
    return name.substr(0, dot);
}

}  // namespace

bool SameDisplay(const std::string& a, const std::string& b) { return WithoutScreen(a) == WithoutScreen(b); }

void QuietWaylandPointerWarnings() {
    if (!passOn) passOn = qInstallMessageHandler(DropPointerWarnings);
}

}  // namespace wl

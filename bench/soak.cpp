// The soak: the whole suite with every window open and every timer running 100 times faster
// than life (the clock's tick, the world refresh, cycling, the plane, the boat and the puzzle's
// random moves), its clock running as fast, for the equivalent of a day. It samples the
// process's resident memory and, on an X server, the server's resources for this client
// (xrestop), and reports whether they stayed flat. Not a test: bench.sh soak runs it.
//   velmora_soak [--minutes M] [--scale S] [--sample-seconds N]
// The default, 14.4 minutes at 100 times, is 24 hours of the suite's life.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>

#include "app/velmora_app.h"
#include "desktop/desktop_commands.h"
#include "platform/frame.h"
#include "platform/services.h"
#include "platform/toplevel.h"
#include "platform/window.h"
#include "puzzle/puzzle_commands.h"
#include "shared/program_values.h"
#include "tests/fake_services.h"
#include "world/world_commands.h"

namespace {

// The program's services with its clock and its timers running `scale` times faster, message
// boxes answered OK (and counted), and no help viewer or file dialog.
class SoakServices final : public wl::Services {
public:
    explicit SoakServices(int scale)
        : scale_(scale), start_(std::chrono::system_clock::now()), steadyStart_(std::chrono::steady_clock::now()) {}

    std::chrono::system_clock::time_point Simulated() const {
        const auto real = std::chrono::steady_clock::now() - steadyStart_;
        return start_ + std::chrono::duration_cast<std::chrono::system_clock::duration>(real * scale_);
    }
    wl::LocalTime Now() override {
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(Simulated().time_since_epoch()).count();
        const std::time_t t = static_cast<std::time_t>(ms / 1000);
        std::tm tm{};
        localtime_r(&t, &tm);
        return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                static_cast<int>(ms % 1000 / 10), tm.tm_wday};
    }
    std::int64_t CalendarTime() override {
        return std::chrono::duration_cast<std::chrono::seconds>(Simulated().time_since_epoch()).count();
    }
    std::chrono::microseconds TimerPeriod(std::chrono::milliseconds period) override {
        return std::chrono::duration_cast<std::chrono::microseconds>(period) / scale_;
    }
    int MessageBox(wl::Window*, const std::string& text, const std::string& caption, unsigned) override {
        if (++boxes <= 5) std::fprintf(stderr, "message box: %s: %s\n", caption.c_str(), text.c_str());
        return wl::IDOK;
    }
    void Beep() override {}
    void HelpFinder(wl::Window*, const std::string&) override {}
    void HelpQuit(const std::string&) override {}
    std::optional<std::string> OpenFileDialog(wl::Window*, const wl::FileDialogRequest&) override {
        return std::nullopt;
    }

    int boxes = 0;

private:
    int scale_;
    std::chrono::system_clock::time_point start_;
    std::chrono::steady_clock::time_point steadyStart_;
};

// Counts the timer events, posted ticks and descriptor wake-ups (the plane's timer) the event
// loop hands out, to show the pace held.
class TickCounter : public QObject {
public:
    TickCounter() { qApp->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Timer) ++timers;
        else if (e->type() == QEvent::SockAct) ++descriptors;
        else if (e->type() >= QEvent::User) ++posted;
        return false;
    }
    long long timers = 0;
    long long posted = 0;
    long long descriptors = 0;
};

long ResidentKb() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return -1;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "VmRSS: %ld kB", &kb) == 1) break;
    std::fclose(status);
    return kb;
}

// The X server's resources for this process, as xrestop lists them: empty when there is no X
// server or no xrestop, or when it does not list us.
std::map<std::string, long> XResources() {
    std::map<std::string, long> found;
    if (qgetenv("QT_QPA_PLATFORM") != "xcb") return found;
    std::FILE* out = ::popen("xrestop -b -m 1 2>/dev/null", "r");
    if (!out) return found;
    // A client is named by its first window ("Qt Selection Owner for velmora_soak") and, where
    // the server can tell, its process: "3 - <name> ( PID: 1234 ):".
    const std::string pid = "PID: " + std::to_string(::getpid()) + " ";
    const std::string name = " for " + QCoreApplication::applicationName().toStdString() + " (";
    char line[512];
    bool ours = false;
    while (std::fgets(line, sizeof line, out)) {
        const std::string text = line;
        if (!text.empty() && text[0] != '\t') {
            ours = text.find(pid) != std::string::npos || text.find(name) != std::string::npos;
            continue;
        }
        if (!ours) continue;
        const auto colon = text.find(':');
        if (colon == std::string::npos) continue;
        std::string key = text.substr(1, colon - 1);
        key.erase(key.find_last_not_of(' ') + 1);
        const std::string value = text.substr(colon + 1);
        const auto digit = value.find_first_of("0123456789");
        if (digit != std::string::npos && key != "res_base" && key != "res_mask")
            found[key] += std::strtol(value.c_str() + digit, nullptr, 10);
    }
    ::pclose(out);
    return found;
}

wl::FrameWindow* FrameTitled(const char* title) {
    return dynamic_cast<wl::FrameWindow*>(wl::Window::FromWidget(wl::FindTopLevel(title).own));
}

struct Sample {
    double realMinutes;
    double simulatedHours;
    long rssKb;
    std::map<std::string, long> x;
};

std::string Describe(const std::map<std::string, long>& x) {
    if (x.empty()) return "-";
    char text[160];
    auto get = [&x](const char* key) { auto it = x.find(key); return it == x.end() ? 0L : it->second; };
    std::snprintf(text, sizeof text, "%ld windows, %ld GCs, %ld pixmaps (%ld KiB), %ld fonts, %ld cursors",
                  get("windows"), get("GCs"), get("pixmaps"), get("pixmap bytes") / 1024, get("fonts"),
                  get("cursors"));
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    double minutes = 14.4;
    int scale = 100;
    int sampleSeconds = 30;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--minutes") minutes = std::atof(argv[i + 1]);
        else if (flag == "--scale") scale = std::max(1, std::atoi(argv[i + 1]));
        else if (flag == "--sample-seconds") sampleSeconds = std::max(1, std::atoi(argv[i + 1]));
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    SoakServices services(scale);
    wl::SetServices(&services);
    TempDirectory dir;
    VelmoraApp app;
    if (!app.Start()) {
        std::fprintf(stderr, "the desktop did not start\n");
        return 1;
    }
    SettleEvents();
    wl::FrameWindow& desktop = *app.GetMainWindow();
    for (const int command : {CM_CALENDAR, CM_CLOCK, CM_WORLD, CM_NOTES, CM_PUZZLE, CM_ABOUT}) {
        desktop.RouteCommand(command);
        SettleEvents();
    }
    wl::FrameWindow* world = FrameTitled(kWorldCaption);
    wl::FrameWindow* puzzle = FrameTitled(kPuzzleCaption);
    if (!world || !puzzle) {
        std::fprintf(stderr, "the world view or the puzzle did not open\n");
        return 1;
    }
    for (const int command : {CM_SHOW_CITIES, CM_SHOW_GRID, CM_START_PLANE, CM_START_BOAT})
        world->RouteCommand(command);
    puzzle->RouteCommand(CM_RANDOM_MOVES);
    desktop.RouteCommand(CM_CYCLE);
    SettleEvents();

    std::printf("soak: %.1f minutes at %d times: %.1f hours of the suite's life, on %s\n", minutes, scale,
                minutes * scale / 60, qgetenv("QT_QPA_PLATFORM").constData());
    std::printf("%8s %9s %9s  %s\n", "minutes", "sim. h", "RSS KiB", "X server, for this client");
    TickCounter ticks;
    std::vector<Sample> samples;
    QElapsedTimer clock;
    clock.start();
    auto sample = [&] {
        const double real = clock.elapsed() / 60000.0;
        samples.push_back({real, real * scale / 60, ResidentKb(), XResources()});
        const Sample& s = samples.back();
        std::printf("%8.1f %9.1f %9ld  %s\n", s.realMinutes, s.simulatedHours, s.rssKb, Describe(s.x).c_str());
        std::fflush(stdout);
    };
    sample();
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, sample);
    sampler.start(sampleSeconds * 1000);
    QTimer::singleShot(static_cast<int>(minutes * 60000), &qt, [&] {
        sample();
        QCoreApplication::exit(0);
    });
    QApplication::exec();
    sampler.stop();

    // Flat: the X resources, counted, do not change after the first tenth of the run (caches,
    // fonts and the first midnight settle in), and resident memory grows by no more than 2 % over
    // the second half (under ASan the first half also fills its quarantine of freed memory).
    auto firstAfter = [&samples](double realMinutes) -> const Sample* {
        for (const Sample& s : samples)
            if (s.realMinutes >= realMinutes) return &s;
        return &samples.back();
    };
    const Sample* settled = firstAfter(minutes / 10);
    const Sample* half = firstAfter(minutes / 2);
    const Sample& last = samples.back();
    long peak = 0;
    for (const Sample& s : samples) peak = std::max(peak, s.rssKb);
    const double growth = 100.0 * (last.rssKb - half->rssKb) / std::max(1L, half->rssKb);
    // Counted resources must match exactly; the server's byte estimates are left out.
    auto counted = [](std::map<std::string, long> x) {
        x.erase("other bytes");
        x.erase("total bytes");
        return x;
    };
    const bool xFlat = counted(settled->x) == counted(last.x);
    const double seconds = clock.elapsed() / 1000.0;
    std::printf("timer events %lld (%.0f/s), posted ticks %lld (%.0f/s), descriptor wake-ups %lld (%.0f/s), "
                "message boxes %d\n",
                ticks.timers, ticks.timers / seconds, ticks.posted, ticks.posted / seconds, ticks.descriptors,
                ticks.descriptors / seconds, services.boxes);
    std::printf("RSS: %ld KiB at start, %ld KiB after %.1f minutes, %ld KiB after %.1f, %ld KiB at the end "
                "(%+.1f %% over the second half), peak %ld KiB\n",
                samples.front().rssKb, settled->rssKb, settled->realMinutes, half->rssKb, half->realMinutes,
                last.rssKb, growth, peak);
    std::printf("X: %s after %.1f minutes; %s at the end\n", Describe(settled->x).c_str(), settled->realMinutes,
                Describe(last.x).c_str());
    const bool flat = growth <= 2.0 && xFlat;
    std::printf("%s\n", flat ? "flat" : "NOT FLAT");
    std::fflush(stdout);
    return flat ? 0 : 3;
}

// Costs that a single benchmark process cannot show twice, each measured in fresh processes:
//   opening_bench first calendar|world [ROUNDS]   the first opening of the window in a process
//                                                 against the second, until it has painted
//   opening_bench repaint NOTES [ROUNDS]          the calendar's redraw of its fifteen months
//                                                 (a year forward, painted) over a Notes file
//                                                 of NOTES notes
// Drawn on Qt's offscreen platform with the clock fixed; prints medians.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>

#include "app/velmora_app.h"
#include "calendar/calendar_commands.h"
#include "desktop/desktop_commands.h"
#include "notes/notes_file.h"
#include "platform/frame.h"
#include "platform/toplevel.h"
#include "shared/program_values.h"
#include "tests/fake_services.h"

namespace {

// Null when the window found is not a FrameWindow, as the cast then fails; callers test for that
// before using the frame.
wl::FrameWindow* FrameTitled(const char* title) {
    return dynamic_cast<wl::FrameWindow*>(wl::Window::FromWidget(wl::FindTopLevel(title).own));
}

// Counts the paint events of the window titled `title`.
class PaintCounter : public QObject {
public:
    // The filter sits on the application, so the counter can be made before its window exists, but
    // it needs qApp and must go before it does.
    explicit PaintCounter(std::string title) : title_(std::move(title)) { qApp->installEventFilter(this); }
    ~PaintCounter() override { qApp->removeEventFilter(this); }
    // Matches on the title of the widget's top-level window, so a child's paint counts too.
    // Returning false lets the event go on to its widget; a true here would stop the painting
    // being measured.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint && o->isWidgetType() &&
            static_cast<QWidget*>(o)->window()->windowTitle().toStdString() == title_)
            ++paints;
        return false;
    }
    int paints = 0;

private:
    std::string title_;
};

// Milliseconds from `act` until the window has painted once more.
template <class Act>
double UntilPainted(PaintCounter& counter, Act act) {
    QElapsedTimer t;
    t.start();
    // Read before the action, so that a paint made inside it is counted and the loop ends at once.
    // A window that never paints yields a figure of about 5000 ms, not an error.
    const int before = counter.paints;
    act();
    while (counter.paints == before && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

void WriteNotes(int count) {
    std::FILE* file = std::fopen(note::kFileName, "wb");
    if (!file) return;
    // One zeroed record serves for all notes; only its date and flag change between writes.
    NoteRecord r{};
    for (int i = 0; i < count; ++i) {
        // One a day from 1800 on, none in the months shown around 1998.
        SetRecordInt(r, note::kYear, 1800 + i / (12 * 28));
        // Twelve months of 28 days give 336 notes a year, each on a valid date: note 335 falls on
        // 28 December 1800, note 336 on 1 January 1801. Counts up to 66528 stay before 1998.
        SetRecordInt(r, note::kMonth, i / 28 % 12 + 1);
        SetRecordInt(r, note::kDay, i % 28 + 1);
        SetRecordInt(r, note::kFlag, i % 4 + 1);
        std::fwrite(r.data(), r.size(), 1, file);
    }
    std::fclose(file);
}

// One fresh process: the figures it measured, or none.
std::vector<double> Child(int argc, char** argv, const std::string& what, const std::string& arg) {
    // Has to come before the QApplication, which picks its platform as it is constructed; a
    // platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    FakeServices services;
    TempDirectory dir;
    // The notes must be on disk before the calendar opens over them.
    if (what == "repaint") WriteNotes(std::atoi(arg.c_str()));
    VelmoraApp app;
    if (!app.Start()) return {};
    SettleEvents();
    wl::FrameWindow& main = *app.GetMainWindow();
    std::vector<double> out;
    if (what == "first") {
        const bool calendar = arg == "calendar";
        const int command = calendar ? CM_CALENDAR : CM_WORLD;
        const char* title = calendar ? kCalendarCaption : kWorldCaption;
        PaintCounter counter(title);
        // The frame is closed after each pass, so the second figure is again an opening, now in a
        // warm process. Settling and closing stay outside the timing.
        for (int i = 0; i < 2; ++i) {
            out.push_back(UntilPainted(counter, [&] { main.RouteCommand(command); }));
            SettleEvents();
            if (wl::FrameWindow* f = FrameTitled(title)) f->CloseWindow();
            SettleEvents();
        }
    } else {
        main.RouteCommand(CM_CALENDAR);
        SettleEvents();
        wl::FrameWindow* calendar = FrameTitled(kCalendarCaption);
        if (!calendar) return {};
        PaintCounter counter(kCalendarCaption);
        std::vector<double> each;
        for (int i = 0; i < 40; ++i) {
            // Even steps go forward and odd ones back, so the calendar swings between two years
            // instead of drifting away.
            each.push_back(UntilPainted(counter, [&] { calendar->RouteCommand(i % 2 ? CM_YEAR_BACK : CM_YEAR_FORWARD); }));
            SettleEvents();
        }
        std::sort(each.begin(), each.end());
        out.push_back(each[each.size() / 2]);
    }
    return out;
}

// Takes a copy because it sorts. An even count gives the upper of the two middle values: 1, 2, 3,
// 4 gives 3.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s first calendar|world [ROUNDS] | repaint NOTES [ROUNDS]\n", argv[0]);
        return 2;
    }
    const std::string what = argv[1], arg = argv[2];
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 9;
    std::vector<std::vector<double>> figures;
    for (int r = 0; r < rounds; ++r) {
        int fds[2];
        if (::pipe(fds) != 0) return 1;
        // The parent never makes a QApplication, so each child begins without any toolkit state
        // from an earlier round.
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            const std::vector<double> got = Child(argc, argv, what, arg);
            if (!got.empty()) (void)!::write(fds[1], got.data(), got.size() * sizeof(double));
            // Leaves without running the exit handlers or flushing the stdio buffers inherited
            // from the parent; Child has already destroyed its own objects on return.
            _exit(got.empty() ? 1 : 0);
        }
        ::close(fds[1]);
        double got[4];
        // Blocks until the child writes or ends. With the parent's write end closed, a child that
        // wrote nothing gives 0 here instead of a hang.
        const ssize_t n = ::read(fds[0], got, sizeof got);
        ::close(fds[0]);
        ::waitpid(pid, nullptr, 0);
        if (n <= 0) {
            std::fprintf(stderr, "opening_bench: a measuring process failed\n");
            return 1;
        }
        // Bytes to figures: 16 bytes read are the two openings, 8 the single repaint median.
        figures.emplace_back(got, got + n / static_cast<ssize_t>(sizeof(double)));
    }
    // Median over the rounds of the i-th figure of each process.
    auto column = [&figures](std::size_t i) {
        std::vector<double> v;
        for (const auto& f : figures)
            if (f.size() > i) v.push_back(f[i]);
        return Median(v);
    };
    if (what == "first") {
        const double first = column(0), second = column(1);
        std::printf("%-8s opening until painted: first %.1f ms, second %.1f ms (%.2fx)   [median of %d processes]\n",
                    arg.c_str(), first, second, first / second, rounds);
    } else {
        std::printf("calendar redraw of its months at %s notes: %.2f ms   [median of %d processes]\n", arg.c_str(),
                    column(0), rounds);
    }
    return 0;
}

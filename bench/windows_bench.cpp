// How long the desktop takes to open a companion window, from the bar command until the
// window has painted and the event loop is quiet: with nothing else open, and with the clock
// and the calendar open. Drawn on Qt's offscreen platform with the clock fixed.

#include <memory>
#include <string>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>
#include <benchmark/benchmark.h>

#include "app/velmora_app.h"
#include "desktop/desktop_commands.h"
#include "shared/program_values.h"
#include "platform/frame.h"
#include "platform/toplevel.h"
#include "tests/fake_services.h"

namespace {

void CloseByTitle(const char* title) {
    if (auto* frame = dynamic_cast<wl::FrameWindow*>(wl::Window::FromWidget(wl::FindTopLevel(title).own)))
        frame->CloseWindow();
    SettleEvents();
}

// Counts the paint events Qt delivers, to the new window and to all the others.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(std::string title) : title_(std::move(title)) { qApp->installEventFilter(this); }
    ~PaintCounter() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint && o->isWidgetType()) {
            const bool mine = static_cast<QWidget*>(o)->window()->windowTitle().toStdString() == title_;
            ++(mine ? own : others);
        }
        return false;
    }
    int own = 0;
    int others = 0;

private:
    std::string title_;
};

// Runs the event loop until the window titled `title` has painted and the loop is quiet.
void WaitForFirstPaint(PaintCounter& paints) {
    QElapsedTimer waited;
    waited.start();
    const int before = paints.own;
    while (paints.own == before && waited.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    SettleEvents();
}

void OpenNotes(benchmark::State& state, bool othersOpen) {
    FakeServices services;
    TempDirectory dir;
    VelmoraApp app;
    if (!app.Start()) {
        state.SkipWithError("the desktop did not start");
        return;
    }
    SettleEvents();
    wl::FrameWindow& main = *app.GetMainWindow();
    if (othersOpen) {
        main.RouteCommand(CM_CLOCK);
        main.RouteCommand(CM_CALENDAR);
        SettleEvents();
    }
    PaintCounter paints(kNotesCaption);
    for (auto _ : state) {
        main.RouteCommand(CM_NOTES);
        WaitForFirstPaint(paints);
        state.PauseTiming();
        CloseByTitle(kNotesCaption);
        state.ResumeTiming();
    }
    state.counters["paints/open"] = benchmark::Counter(paints.own, benchmark::Counter::kAvgIterations);
    state.counters["others/open"] = benchmark::Counter(paints.others, benchmark::Counter::kAvgIterations);
}

void BM_OpenNotesAlone(benchmark::State& state) { OpenNotes(state, false); }
void BM_OpenNotesWithClockAndCalendar(benchmark::State& state) { OpenNotes(state, true); }

BENCHMARK(BM_OpenNotesAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenNotesWithClockAndCalendar)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The world view: a full recomposition (RedrawWorld: the maps, panels, hour labels, day
// names, texts and the house into the back buffer, then the copy to the window), with and
// without the cities and the grid over it; and one step of the plane and of the boat (the
// cell through the scratch bitmap onto the window). Drawn with the clock fixed.
//
// BM_PlaneTicks runs the plane on its real timer for ten seconds and reports the interval
// between the steps the window takes (mean and standard deviation, in milliseconds): run it
// on an X server to see the figure of the running program.

#include <cmath>
#include <memory>
#include <vector>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <benchmark/benchmark.h>

#include "shared/parameter_file.h"
#include "shared/program_values.h"
#include "platform/frame.h"
#include "tests/fake_services.h"
#include "world/world_commands.h"
#include "world/world_window.h"

namespace {

// The world view in a frame of its own, painted once, home at (250, 250).
struct OpenWorld {
    OpenWorld() {
        services.SetNow(1998, 3, 10, 14, 37);
        param::Record record;
        param::CreateAtStartup(record);
        world = new TWorldWin(nullptr);
        frame = std::make_unique<wl::FrameWindow>(nullptr, kWorldCaption, world);
        frame->SetInitialPlacement(10, 70, 620, 400);
        frame->Create();
        SettleEvents();
        world->UpdateWindow();
    }
    ~OpenWorld() {
        frame->CloseWindow();
        frame.reset();
        SettleEvents();
    }
    FakeServices services;
    TempDirectory dir;
    TWorldWin* world = nullptr;
    std::unique_ptr<wl::FrameWindow> frame;
};

void BM_WorldRedraw(benchmark::State& state) {
    OpenWorld w;
    if (state.range(0)) {
        w.frame->RouteCommand(CM_SHOW_CITIES);
        w.frame->RouteCommand(CM_SHOW_GRID);
    }
    for (auto _ : state) w.world->RedrawWorld();
    SettleEvents();
}
BENCHMARK(BM_WorldRedraw)->ArgName("overlays")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_PlaneStep(benchmark::State& state) {
    OpenWorld w;
    w.frame->RouteCommand(CM_START_PLANE);
    for (auto _ : state) w.world->StepPlane();
    SettleEvents();
}
BENCHMARK(BM_PlaneStep)->Unit(benchmark::kMicrosecond);

void BM_BoatStep(benchmark::State& state) {
    OpenWorld w;
    w.frame->RouteCommand(CM_START_BOAT);
    for (auto _ : state) w.world->StepBoat();
    SettleEvents();
}
BENCHMARK(BM_BoatStep)->Unit(benchmark::kMicrosecond);

// The steps the window takes on its own timer, timed where the event loop has done with them.
void BM_PlaneTicks(benchmark::State& state) {
    OpenWorld w;
    w.frame->RouteCommand(CM_START_PLANE);
    std::vector<double> intervals;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        std::vector<qint64> steps;
        int lastX = w.world->Plane().x, lastY = w.world->Plane().y;
        auto* dispatcher = QAbstractEventDispatcher::instance();
        const auto connection = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [&] {
            const PlaneState& p = w.world->Plane();
            if (p.x == lastX && p.y == lastY) return;
            lastX = p.x;
            lastY = p.y;
            steps.push_back(clock.nsecsElapsed());
        });
        QEventLoop loop;
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        QObject::disconnect(connection);
        for (std::size_t i = 1; i < steps.size(); ++i) intervals.push_back((steps[i] - steps[i - 1]) / 1e6);
    }
    double mean = 0, sd = 0;
    for (double v : intervals) mean += v;
    mean /= std::max<std::size_t>(1, intervals.size());
    for (double v : intervals) sd += (v - mean) * (v - mean);
    sd = std::sqrt(sd / std::max<std::size_t>(1, intervals.size()));
    state.counters["steps"] = static_cast<double>(intervals.size());
    state.counters["mean_ms"] = mean;
    state.counters["sd_ms"] = sd;
}
BENCHMARK(BM_PlaneTicks)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

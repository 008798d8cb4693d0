// How long the puzzle window takes to draw a whole board (every cell to the window and to the
// back buffer) in each mode, and one step of a drag (the grabbed piece drawn at the pointer),
// on the default picture in the puzzle's frame with its bar.

#include <memory>

#include <benchmark/benchmark.h>

#include "shared/parameter_file.h"
#include "shared/program_values.h"
#include "shared/velmora_frames.h"
#include "puzzle/puzzle_commands.h"
#include "puzzle/puzzle_window.h"
#include "tests/fake_services.h"

namespace {

// The puzzle in its frame, as the desktop opens it, with its first paint done.
class OpenPuzzle {
public:
    OpenPuzzle() {
        param::Record record;
        param::CreateAtStartup(record);
        puzzle_ = new TPuzzleWin(nullptr);
        frame_ = std::make_unique<VelmoraFrame>(nullptr, kPuzzleCaption, puzzle_);
        auto* bar = new VelmoraControlBarV(frame_.get(), wl::ControlBar::Direction::Vertical, NewGadgetFont());
        InsertBarItems(*bar, kPuzzleBar);
        frame_->Insert(*bar, wl::DecoratedFrame::Location::Left);
        frame_->ModifyStyle(wl::WS_MAXIMIZEBOX | wl::WS_THICKFRAME, wl::WS_VISIBLE);
        frame_->SetInitialPlacement(75, 45, 507, 461);
        frame_->Create();
        SettleEvents();
        puzzle_->UpdateWindow();
        SettleEvents();
    }
    ~OpenPuzzle() {
        frame_.reset();
        SettleEvents();
    }
    TPuzzleWin& Puzzle() { return *puzzle_; }
    void Command(int id) {
        frame_->RouteCommand(id);
        SettleEvents();
    }
    void Mouse(wl::Msg kind, int x, int y) {
        wl::Message m;
        m.kind = kind;
        m.point = {x, y};
        puzzle_->Dispatch(m);
    }

private:
    TPuzzleWin* puzzle_;
    std::unique_ptr<VelmoraFrame> frame_;
};

void BM_PuzzleDrawBoard(benchmark::State& state) {
    FakeServices services;
    TempDirectory dir;
    OpenPuzzle open;
    open.Command(static_cast<int>(state.range(0)));
    if (!open.Puzzle().BackBuffer() || open.Puzzle().Board().inPlay != 1) {
        state.SkipWithError("no board in play");
        return;
    }
    for (auto _ : state) {
        open.Puzzle().DrawBoard();
        benchmark::ClobberMemory();
    }
    // Deliver the repaint the window asked for, outside the timing.
    SettleEvents();
}

// Easy, hard and very hard, by the bar command that starts each.
BENCHMARK(BM_PuzzleDrawBoard)->Arg(CM_EASY)->Arg(CM_HARD)->Arg(CM_VERY_HARD)->Unit(benchmark::kMicrosecond);

void BM_PuzzleDragStep(benchmark::State& state) {
    FakeServices services;
    TempDirectory dir;
    OpenPuzzle open;
    open.Command(CM_EASY);
    open.Mouse(wl::Msg::LButtonDown, 60, 60);
    if (!open.Puzzle().Dragging()) {
        state.SkipWithError("no drag");
        return;
    }
    // The pointer wanders over the picture, as a hand does.
    int step = 0;
    for (auto _ : state) {
        const int x = 60 + step % 300, y = 60 + (step * 7) % 300;
        open.Mouse(wl::Msg::MouseMove, x, y);
        ++step;
    }
    open.Mouse(wl::Msg::LButtonUp, 60, 60);
    SettleEvents();
}
BENCHMARK(BM_PuzzleDragStep)->Unit(benchmark::kMicrosecond);

}  // namespace

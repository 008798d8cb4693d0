#pragma once
// The puzzle window as the desktop opens it, in its frame with the vertical bar, and the
// messages the window tests and the benchmarks send it.

#include <memory>

#include "shared/program_values.h"
#include "shared/velmora_frames.h"
#include "puzzle/puzzle_commands.h"
#include "puzzle/puzzle_window.h"
#include "tests/fake_services.h"

namespace puzzletest {

struct FramedPuzzle {
    TPuzzleWin* puzzle = nullptr;  // owned by the frame
    VelmoraControlBarV* bar = nullptr;
    std::unique_ptr<VelmoraFrame> frame;
    bool created = false;
};

// Delivers what is queued and the paint the window asked for.
inline void Settle(TPuzzleWin& puzzle) {
    SettleEvents();
    if (puzzle.IsCreated()) puzzle.UpdateWindow();
    SettleEvents();
}

inline FramedPuzzle OpenFramed() {
    FramedPuzzle open;
    open.puzzle = new TPuzzleWin(nullptr);
    open.frame = std::make_unique<VelmoraFrame>(nullptr, kPuzzleCaption, open.puzzle);
    open.bar = new VelmoraControlBarV(open.frame.get(), wl::ControlBar::Direction::Vertical, NewGadgetFont());
    InsertBarItems(*open.bar, kPuzzleBar);
    open.frame->Insert(*open.bar, wl::DecoratedFrame::Location::Left);
    open.frame->ModifyStyle(wl::WS_MAXIMIZEBOX | wl::WS_THICKFRAME, wl::WS_VISIBLE);
    open.frame->SetInitialPlacement(75, 45, 507, 461);
    open.created = open.frame->Create();
    Settle(*open.puzzle);
    return open;
}

inline void Command(FramedPuzzle& open, int id) {
    open.frame->RouteCommand(id);
    Settle(*open.puzzle);
}

inline void Mouse(TPuzzleWin& puzzle, wl::Msg kind, int x, int y) {
    wl::Message m;
    m.kind = kind;
    m.point = {x, y};
    puzzle.Dispatch(m);
}

inline void Tick(TPuzzleWin& puzzle, int timerId) {
    wl::Message m;
    m.kind = wl::Msg::Timer;
    m.id = timerId;
    puzzle.Dispatch(m);
}

}  // namespace puzzletest

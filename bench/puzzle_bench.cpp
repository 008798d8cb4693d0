// How long the puzzle window takes to draw a whole board (every cell to the window and to the
// back buffer) in each mode, and one step of a drag (the grabbed piece drawn at the pointer),
// on the default picture in the puzzle's frame with its bar; and BOLT IN of a large run-length
// picture against the same picture uncompressed.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "shared/parameter_file.h"
#include "puzzle/puzzle_commands.h"
#include "puzzle/tests/bmp_corpus.h"
#include "puzzle/tests/puzzle_driver.h"
#include "tests/fake_services.h"
#include "tests/scoped_work_dir.h"

namespace {

// The puzzle in its frame, as the desktop opens it, with its first paint done.
class OpenPuzzle {
public:
    OpenPuzzle() {
        param::Record record;
        param::CreateAtStartup(record);
        open_ = puzzletest::OpenFramed();
    }
    ~OpenPuzzle() {
        open_.frame.reset();
        SettleEvents();
    }
    TPuzzleWin& Puzzle() { return *open_.puzzle; }
    void Command(int id) { puzzletest::Command(open_, id); }
    void Mouse(wl::Msg kind, int x, int y) { puzzletest::Mouse(*open_.puzzle, kind, x, y); }

private:
    puzzletest::FramedPuzzle open_;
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

// A 4000 x 4000 picture of 256 colours, bottom-up, as a photograph reduced to 256 colours
// run-length encodes: stretches stored as they are between runs of single pixels, about 22 MB.
// Uncompressed it is the same pixels in 16 MB.
constexpr int kLargeSide = 4000;

std::uint8_t LargePixel(int x, int y) { return static_cast<std::uint8_t>(x * 7 + y * 13 + (x / 96) * 31); }

std::vector<std::uint8_t> LargePicture(bool runLength) {
    std::vector<std::uint8_t> pixels;
    for (int row = 0; row < kLargeSide; ++row) {
        const int y = kLargeSide - 1 - row;
        if (!runLength) {
            for (int x = 0; x < kLargeSide; ++x) pixels.push_back(LargePixel(x, y));
            continue;
        }
        for (int x = 0; x < kLargeSide;) {
            const int stored = std::min(63, kLargeSide - x);
            if (stored >= 3) {
                pixels.push_back(0);
                pixels.push_back(static_cast<std::uint8_t>(stored));
                for (int i = 0; i < stored; ++i) pixels.push_back(LargePixel(x + i, y));
                if (stored & 1) pixels.push_back(0);
                x += stored;
            }
            for (int i = 0; i < 33 && x < kLargeSide; ++i, ++x) {
                pixels.push_back(1);
                pixels.push_back(LargePixel(x, y));
            }
        }
        pixels.push_back(0);
        pixels.push_back(0);
    }
    if (runLength) {
        pixels.push_back(0);
        pixels.push_back(1);
    }
    using bmpcorpus::Put16, bmpcorpus::Put32;
    const std::uint32_t offset = 14 + 40 + 256 * 4;
    std::vector<std::uint8_t> b{'B', 'M'};
    Put32(b, offset + static_cast<std::uint32_t>(pixels.size()));
    Put32(b, 0);
    Put32(b, offset);
    Put32(b, 40);
    Put32(b, kLargeSide);
    Put32(b, kLargeSide);
    Put16(b, 1);
    Put16(b, 8);
    Put32(b, runLength ? 1 : 0);
    Put32(b, runLength ? static_cast<std::uint32_t>(pixels.size()) : 0);
    Put32(b, 2835);
    Put32(b, 2835);
    Put32(b, 0);
    Put32(b, 0);
    for (int i = 0; i < 256; ++i) Put32(b, static_cast<std::uint32_t>(i * 0x010305));
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

// BOLT IN from the file dialog's answer to the new picture on the window, the run-length file
// and the uncompressed one in turn; the time is the run-length one's, and the uncompressed one
// is the floor it is held against.
void BM_PuzzleBoltInLargePicture(benchmark::State& state) {
    FakeServices services;
    TempDirectory dir;
    const std::vector<std::uint8_t> rle = LargePicture(true);
    testdir::WriteBytes(dir.Path() + "/large-rle8.bmp", rle);
    testdir::WriteBytes(dir.Path() + "/large.bmp", LargePicture(false));
    OpenPuzzle open;
    const auto boltIn = [&](const std::string& name) {
        services.fileAnswers.push_back(dir.Path() + "/" + name);
        const auto start = std::chrono::steady_clock::now();
        open.Command(CM_BOLT_IN);
        open.Puzzle().UpdateWindow();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    double rleTotal = 0, floorTotal = 0;
    for (auto _ : state) {
        const double floor = boltIn("large.bmp");
        const double run = boltIn("large-rle8.bmp");
        floorTotal += floor;
        rleTotal += run;
        state.SetIterationTime(run);
    }
    // Each BOLT IN shows its guidelines box; a picture not taken would add one more.
    if (services.boxes.size() != state.iterations() * 2) {
        state.SkipWithError("the pictures were not taken");
        return;
    }
    state.counters["file_MB"] = static_cast<double>(rle.size()) / 1e6;
    state.counters["floor_ms"] = floorTotal * 1e3 / static_cast<double>(state.iterations());
    state.counters["ratio"] = rleTotal / floorTotal;
}
BENCHMARK(BM_PuzzleBoltInLargePicture)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

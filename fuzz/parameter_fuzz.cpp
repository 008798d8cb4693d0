// Fuzzes the Parameter file as every reader takes it: the world view's home, the remembered
// picture path, GET restoring a board, SAVE writing it back, and the calendar's notes-changed
// flag. The input is velds0.set itself, of any length. Reading never changes the file, a
// restored board only shows pieces of the picture, and what SAVE writes GET gives back.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/scratch_dir.h"
#include "puzzle/board.h"
#include "puzzle/board_file.h"
#include "shared/parameter_file.h"
#include "world/world_time.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void ExpectBoardInsidePicture(const puzzle::PuzzleBoard& board, const puzzle::DrawList& steps) {
    const puzzle::ModeInfo& mode = puzzle::ModeFor(board.puzzleMode);
    for (int k = 0; k < mode.cells; ++k) {
        FUZZ_EXPECT(board.columnSource[k] >= 0 && board.columnSource[k] < mode.cells);
        FUZZ_EXPECT(board.rowSource[k] >= 0 && board.rowSource[k] < mode.cells);
    }
    FUZZ_EXPECT(steps.size() == 2 * static_cast<std::size_t>(mode.cells));  // to the window and the back buffer
    for (const puzzle::DrawStep& step : steps) {
        FUZZ_EXPECT(step.kind == puzzle::StepKind::Copy && step.from == puzzle::Surface::Picture);
        FUZZ_EXPECT(step.area.x >= 0 && step.area.y >= 0);
        FUZZ_EXPECT(step.area.x + step.area.width <= board.pictureWidth);
        FUZZ_EXPECT(step.area.y + step.area.height <= board.pictureHeight);
        FUZZ_EXPECT(step.destX >= 0 && step.destX + step.area.width <= puzzle::kPictureArea);
        FUZZ_EXPECT(step.destY >= 0 && step.destY + step.area.height <= puzzle::kPictureArea);
    }
}

void ExpectHomeDrawable(const param::Record& record) {
    // The clock reading comes from bytes of the record that nothing else reads.
    const std::uint8_t* spare = record.data() + param::kReserved;
    const WorldClock clock{spare[0] % 24, spare[1] % 60, 1 + spare[2] % 28, 1 + spare[3] % 12, 1900 + spare[4]};
    const WorldLayout layout = ComputeWorldLayout(param::GetInt(record, param::kHomeX), clock);
    // The window indexes the labels by these bands and copies these spans of the map.
    for (const int band : HourLabelOrder(layout.home.band)) FUZZ_EXPECT(band >= 0 && band < kBandCount);
    FUZZ_EXPECT(!layout.daySpans.empty() && layout.daySpans.size() <= 2);
    for (const DaySpan& span : layout.daySpans)
        FUZZ_EXPECT(span.mapX >= 0 && span.width >= 0 && span.mapX + span.width <= kMapWidth);
    for (const HourLabel& label : layout.labels) FUZZ_EXPECT(label.hour >= 0 && label.hour < 24);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzdir::EnterScratchDirectory();
    const Bytes original(data, data + size);
    const bool whole = size >= param::kRecordSize;
    param::Record first{};
    if (whole) std::memcpy(first.data(), data, param::kRecordSize);
    param::Record untouched;
    untouched.fill(0xa5);

    fuzzdir::WriteFile(param::kFileName, data, size);
    param::Record copy = untouched;
    const param::ReadStatus status = param::ReadRecord(copy);
    FUZZ_EXPECT(status == (whole ? param::ReadStatus::Ok : param::ReadStatus::ShortRead));
    FUZZ_EXPECT(copy == (whole ? first : untouched));
    if (whole) ExpectHomeDrawable(copy);

    const std::string path = param::GetPicturePath(first);
    FUZZ_EXPECT(path.size() <= param::kMaxPicturePathLength && path.find('\0') == std::string::npos);
    copy = untouched;
    FUZZ_EXPECT(puzzle::ReadStoredPicturePath(copy) == (whole ? path : std::string()));

    // GET, onto a picture whose size the record's spare bytes choose.
    puzzle::PuzzleBoard board;
    puzzle::SetPictureSize(board, 1 + first[param::kReserved + 5] * 2, 1 + first[param::kReserved + 6] * 2);
    puzzle::DrawList steps;
    copy = param::NewRecord();
    const puzzle::GetBackOutcome got = puzzle::GetBoardBack(board, copy, steps);
    FUZZ_EXPECT(got == (whole ? puzzle::GetBackOutcome::Restored : puzzle::GetBackOutcome::NewFile));
    FUZZ_EXPECT(fuzzdir::ReadFile(param::kFileName) == original);
    ExpectBoardInsidePicture(board, steps);

    // SAVE writes the board's fields and nothing else; GET then gives the same board.
    const puzzle::SaveOutcome saved = puzzle::SaveBoardToFile(board, copy);
    FUZZ_EXPECT(saved == (whole ? puzzle::SaveOutcome::Saved : puzzle::SaveOutcome::CannotRead));
    Bytes expected = original;
    if (whole) {
        param::Record record = first;
        puzzle::SaveBoard(board, record);
        std::memcpy(expected.data(), record.data(), param::kRecordSize);
        puzzle::PuzzleBoard again = board;
        steps.clear();
        FUZZ_EXPECT(puzzle::GetBoardBack(again, copy, steps) == puzzle::GetBackOutcome::Restored);
        FUZZ_EXPECT(again.puzzleMode == board.puzzleMode && again.columnSource == board.columnSource &&
                    again.rowSource == board.rowSource);
    }
    FUZZ_EXPECT(fuzzdir::ReadFile(param::kFileName) == expected);

    // The calendar's flag: cleared when set, and only its four bytes change.
    fuzzdir::WriteFile(param::kFileName, data, size);
    copy = untouched;
    const bool flagged = whole && param::GetInt(first, param::kNotesChanged) != 0;
    FUZZ_EXPECT(param::ClearNotesChangedIfSet(copy) == flagged);
    expected = original;
    if (flagged) std::memset(expected.data() + param::kNotesChanged, 0, 4);
    FUZZ_EXPECT(fuzzdir::ReadFile(param::kFileName) == expected);
    return 0;
}

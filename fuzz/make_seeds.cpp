// Writes the seed corpora of the fuzz targets: `fuzz_seeds <fuzz-dir>`. Built on request
// (target fuzz_seeds); the seeds it wrote are committed, so it runs again only when the kinds
// of file worth starting from change.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "notes/notes_file.h"
#include "puzzle/board.h"
#include "puzzle/tests/bmp_corpus.h"
#include "shared/parameter_file.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

// Truncating matters on a second run: a shorter seed would otherwise keep the tail of the longer
// file it replaces.
void Write(const fs::path& file, const Bytes& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One picture for each branch a BMP reader has to take: depth, palette size, header kind,
// compression and row order. Several widths leave rows that need padding to four bytes: 13 pixels
// fill 2 bytes at 1 bit and 7 at 4 bits, and 5 pixels fill 15 bytes at 24 bits.
void PictureSeeds(const fs::path& dir) {
    using bmpcorpus::Make;
    Write(dir / "1-bit.bmp", Make({.width = 13, .height = 5, .bits = 1}));
    Write(dir / "4-bit.bmp", Make({.width = 13, .height = 5, .bits = 4}));
    Write(dir / "8-bit.bmp", Make({.width = 20, .height = 10, .bits = 8}));
    Write(dir / "8-bit-16-colours.bmp", Make({.bits = 8, .colours = 16}));
    Write(dir / "8-bit-old-header.bmp", Make({.bits = 8, .coreHeader = true}));
    Write(dir / "rle8.bmp", Make({.width = 20, .height = 10, .bits = 8, .compression = bmpcorpus::kRle8}));
    Write(dir / "rle4.bmp", Make({.width = 21, .height = 6, .bits = 4, .compression = bmpcorpus::kRle4}));
    Write(dir / "top-down.bmp", Make({.width = 20, .height = 10, .bits = 8, .topDown = true}));
    Write(dir / "wider-than-the-area.bmp", Make({.width = 450, .height = 3, .bits = 4}));
    Write(dir / "16-bit.bmp", Make({.width = 5, .height = 5, .bits = 16}));
    Write(dir / "24-bit.bmp", Make({.width = 5, .height = 5, .bits = 24}));
    Write(dir / "32-bit.bmp", Make({.width = 5, .height = 5, .bits = 32}));
}

void ParameterSeeds(const fs::path& dir) {
    auto bytes = [](const param::Record& r) { return Bytes(r.begin(), r.end()); };
    Write(dir / "empty.set", {});
    Write(dir / "new.set", bytes(param::NewRecord()));

    // This one record is carried through the whole loop: every saved board goes in over the one
    // before, while the home position and picture path stay. The two seeds of wrong length below
    // are therefore made from the board of the last mode, kVeryHard.
    param::Record record = param::NewRecord();
    param::SetInt(record, param::kNotesChanged, 1);
    param::SetInt(record, param::kHomeX, 412);
    param::SetInt(record, param::kHomeY, 96);
    param::SetPicturePath(record, "/home/user/Pictures/boats.bmp");
    for (const std::int32_t mode : {puzzle::kEasy, puzzle::kHard, puzzle::kVeryHard}) {
        puzzle::PuzzleBoard board;
        puzzle::SetPictureSize(board, 440, 440);
        puzzle::DrawList steps;
        // A plain counter stands in for the random source, starting at mode * 7 and raised before
        // each use, so every run shuffles a mode the same way and writes the same seed.
        puzzle::Shuffle(board, mode, [n = std::int64_t{mode * 7}]() mutable { return ++n; }, steps);
        puzzle::SaveBoard(board, record);
        Write(dir / ("saved-board-mode-" + std::to_string(mode) + ".set"), bytes(record));
    }
    Bytes shortRecord = bytes(record);
    shortRecord.pop_back();
    Write(dir / "one-byte-short.set", shortRecord);
    Bytes longRecord = bytes(record);
    // Only the added bytes are 0x55; the valid record stays whole at the front, followed by bytes
    // that do not belong to it.
    longRecord.resize(2 * param::kRecordSize, 0x55);
    Write(dir / "longer-than-a-record.set", longRecord);
}

// CreateSampleNotes is given a date but no path, and its file turns up in the current directory.
// The process therefore moves to a scratch directory for the call, which keeps a notes file in the
// caller's directory out of it.
void NotesSeeds(const fs::path& dir) {
    const fs::path previous = fs::current_path();
    const fs::path scratch = fs::temp_directory_path() / "velmora-seeds";
    // Clears what an interrupted run may have left, so the samples start from an empty directory.
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    fs::current_path(scratch);
    CreateSampleNotes(24, 12, 2026);
    // The name is relative, so the file has to be read before the old directory is restored and
    // the scratch one removed.
    Bytes samples = Read(note::kFileName);
    fs::current_path(previous);
    fs::remove_all(scratch);

    Write(dir / "empty.tnf", {});
    Write(dir / "samples.tnf", samples);
    // Counts on the samples holding at least three records; the two seeds below build on this
    // slice.
    Bytes three(samples.begin(), samples.begin() + 3 * note::kRecordSize);
    Write(dir / "three.tnf", three);
    // The first record again at the end: a date held twice, as old files can have it.
    Bytes twice = three;
    twice.insert(twice.end(), samples.begin(), samples.begin() + note::kRecordSize);
    Write(dir / "date-twice.tnf", twice);
    Bytes partial = three;
    partial.insert(partial.end(), samples.begin(), samples.begin() + 100);
    Write(dir / "partial-last-record.tnf", partial);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds <fuzz-dir>\n");
        return 2;
    }
    const fs::path top = fs::absolute(argv[1]);
    // The directories must exist before any seed is written, since opening an output file does not
    // create them. Existing ones are kept, and seeds with other names stay in them.
    for (const char* name : {"picture_corpus", "parameter_corpus", "notes_corpus"}) fs::create_directories(top / name);
    PictureSeeds(top / "picture_corpus");
    ParameterSeeds(top / "parameter_corpus");
    NotesSeeds(top / "notes_corpus");
    return 0;
}

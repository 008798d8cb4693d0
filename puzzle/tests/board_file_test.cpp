/*
 * Checks that the board and the custom picture's path survive a trip through the parameter file,
 * and that a refused or failed operation leaves the file and the board as they were. Each test
 * first makes its own working directory, because the file is opened by a bare name and so lands
 * wherever the process currently stands. Most tests then put known bytes there, call the puzzle
 * function and compare the whole file, the caller's record copy and the returned outcome.
 */
#include "puzzle/board_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/scoped_work_dir.h"

namespace {

using puzzle::DrawList;
using puzzle::PuzzleBoard;
using testdir::ReadBytes;
using testdir::WriteBytes;

std::vector<std::uint8_t> Bytes(const param::Record& r) { return {r.begin(), r.end()}; }

// Byte i is (i * 7 + 3) mod 256: 3, 10, 17, and at i = 37 it wraps to 6. Neighbouring bytes
// differ, so a write that strays, shifts or blanks part of the record shows up in a comparison.
param::Record Patterned() {
    param::Record r;
    for (std::size_t i = 0; i < r.size(); ++i) r[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return r;
}

// The clock handed to Shuffle is fixed at `second`, so no test depends on the real time. The
// drawing steps are discarded; only the board is wanted.
PuzzleBoard ShuffledBoard(std::int64_t second) {
    PuzzleBoard board;
    puzzle::SetPictureSize(board, 440, 440);
    DrawList steps;
    puzzle::Shuffle(board, puzzle::kHard, [second] { return second; }, steps);
    return board;
}

TEST(PuzzleSave, WritesTheBoardIntoTheWholeRecordOnlyWhileInPlay) {
    testdir::ScopedWorkDir dir;
    const param::Record before = Patterned();
    WriteBytes(param::kFileName, Bytes(before));
    PuzzleBoard board = ShuffledBoard(77);
    param::Record copy{};

    board.inPlay = 0;
    EXPECT_EQ(puzzle::SaveBoardToFile(board, copy), puzzle::SaveOutcome::NotInPlay);
    EXPECT_EQ(ReadBytes(param::kFileName), Bytes(before));

    board.inPlay = 1;
    EXPECT_EQ(puzzle::SaveBoardToFile(board, copy), puzzle::SaveOutcome::Saved);
    // Laying the board over the old record gives the expected file: bytes outside the board's
    // fields must keep their pattern. The copy began as zeros, so equality also shows that it
    // receives the whole record.
    param::Record expected = before;
    puzzle::SaveBoard(board, expected);
    EXPECT_EQ(ReadBytes(param::kFileName), Bytes(expected));
    EXPECT_EQ(copy, expected);
}

TEST(PuzzleSave, MissingFileIsPz102AndShortFileIsPz103) {
    testdir::ScopedWorkDir dir;
    PuzzleBoard board = ShuffledBoard(77);
    param::Record copy{};
    EXPECT_EQ(puzzle::SaveBoardToFile(board, copy), puzzle::SaveOutcome::CannotOpen);
    EXPECT_FALSE(testdir::Exists(param::kFileName));

    // One byte short of the 1500-byte record. The size check afterwards shows that a failed save
    // neither pads nor rewrites the file.
    WriteBytes(param::kFileName, std::vector<std::uint8_t>(1499, 1));
    EXPECT_EQ(puzzle::SaveBoardToFile(board, copy), puzzle::SaveOutcome::CannotRead);
    EXPECT_EQ(ReadBytes(param::kFileName).size(), 1499u);
}

TEST(PuzzleGetBack, RestoresTheSavedBoard) {
    testdir::ScopedWorkDir dir;
    const PuzzleBoard saved = ShuffledBoard(1234);
    param::Record record = Patterned();
    puzzle::SaveBoard(saved, record);
    WriteBytes(param::kFileName, Bytes(record));

    // Another second and the other mode, so the checks below cannot pass on values the board
    // already had.
    PuzzleBoard board = ShuffledBoard(99);
    board.puzzleMode = puzzle::kEasy;
    param::Record copy{};
    DrawList steps;
    EXPECT_EQ(puzzle::GetBoardBack(board, copy, steps), puzzle::GetBackOutcome::Restored);
    EXPECT_EQ(board.puzzleMode, puzzle::kHard);
    EXPECT_EQ(board.columnSource, saved.columnSource);
    EXPECT_EQ(steps.size(), 128u);
    EXPECT_EQ(ReadBytes(param::kFileName), Bytes(record)) << "get back writes nothing";
}

TEST(PuzzleGetBack, DeletedFileIsNotMadeEmptyAndTheCopyIsUsed) {
    testdir::ScopedWorkDir dir;
    PuzzleBoard board = ShuffledBoard(5);
    param::Record copy{};  // the window's copy as last read: no board saved
    DrawList steps;
    // The outcome is NewFile although no file appears on disk. The all-zero copy turns the hard
    // board into an easy one in play.
    EXPECT_EQ(puzzle::GetBoardBack(board, copy, steps), puzzle::GetBackOutcome::NewFile);
    EXPECT_FALSE(testdir::Exists(param::kFileName));
    EXPECT_EQ(board.puzzleMode, puzzle::kEasy);
    EXPECT_EQ(board.inPlay, 1);
}

TEST(PuzzleGetBack, FileThatCannotBeMadeLeavesTheBoard) {
    testdir::ScopedWorkDir dir;
    const std::filesystem::path gone = dir.Path() / "gone";
    std::filesystem::create_directory(gone);
    std::filesystem::current_path(gone);
    std::filesystem::remove(gone);  // the current directory no longer exists: nothing can be created
    PuzzleBoard board = ShuffledBoard(5);
    const PuzzleBoard before = board;
    param::Record copy{};
    DrawList steps;
    // Unlike a merely deleted file, this must not fall back on the copy: the board stays hard and
    // no drawing steps are produced.
    EXPECT_EQ(puzzle::GetBoardBack(board, copy, steps), puzzle::GetBackOutcome::Unavailable);
    EXPECT_EQ(board.columnSource, before.columnSource);
    EXPECT_EQ(board.puzzleMode, before.puzzleMode);
    EXPECT_TRUE(steps.empty());
}

// The field runs from byte 1410 to the record's end at 1500, 90 bytes, so 89 characters leave room
// for one closing zero.
TEST(PuzzlePicturePath, FieldHoldsEightyNineCharactersAndNoMore) {
    testdir::ScopedWorkDir dir;
    struct Row {
        std::size_t length;
        puzzle::StoreOutcome outcome;
    } rows[] = {
        {88, puzzle::StoreOutcome::Stored},
        {89, puzzle::StoreOutcome::Stored},
        {90, puzzle::StoreOutcome::TooLong},
        {300, puzzle::StoreOutcome::TooLong},
    };
    for (const Row& r : rows) {
        const param::Record before = Patterned();
        WriteBytes(param::kFileName, Bytes(before));
        // The slash and ".bmp" take 5 characters, so the path is exactly r.length long: 89 gives
        // 84 letters. It starts at the root, so it can be expected back unchanged.
        const std::string path = "/" + std::string(r.length - 5, 'p') + ".bmp";
        param::Record copy{};
        EXPECT_EQ(puzzle::StorePicturePath(copy, path), r.outcome) << r.length;
        const std::vector<std::uint8_t> file = ReadBytes(param::kFileName);
        // Must stop the test on failure, since the checks below index the file up to byte 1499.
        ASSERT_EQ(file.size(), 1500u);
        if (r.outcome == puzzle::StoreOutcome::TooLong) {
            EXPECT_EQ(file, Bytes(before)) << r.length;
            continue;
        }
        // The path, then zeros to the end of the record; everything before the field unchanged.
        EXPECT_EQ(std::string(file.begin() + 1410, file.begin() + 1410 + r.length), path);
        for (std::size_t i = 1410 + r.length; i < 1500; ++i) EXPECT_EQ(file[i], 0) << r.length << " " << i;
        EXPECT_TRUE(std::equal(file.begin(), file.begin() + 1410, before.begin()));
        EXPECT_EQ(puzzle::ReadStoredPicturePath(copy), path);
    }
}

TEST(PuzzlePicturePath, StoredAbsoluteWithSlashesAndClearedOnReset) {
    testdir::ScopedWorkDir dir;
    WriteBytes(param::kFileName, Bytes(param::NewRecord()));
    param::Record copy{};
    // No such picture exists here, so storing does not require one. The working directory is
    // prefixed, and the result must still fit in 89 characters: a directory longer than 80 would
    // make this fail.
    EXPECT_EQ(puzzle::StorePicturePath(copy, "mine.bmp"), puzzle::StoreOutcome::Stored);
    EXPECT_EQ(puzzle::ReadStoredPicturePath(copy), (dir.Path() / "mine.bmp").generic_string());

    EXPECT_TRUE(puzzle::ClearPicturePath(copy));
    EXPECT_EQ(puzzle::ReadStoredPicturePath(copy), "");
    EXPECT_EQ(ReadBytes(param::kFileName), Bytes(param::NewRecord()));

    // Without the parameter file both calls must report failure, and the copy keeps the empty path
    // left by the clearing above.
    std::filesystem::remove(param::kFileName);
    EXPECT_EQ(puzzle::StorePicturePath(copy, "mine.bmp"), puzzle::StoreOutcome::Unavailable);
    EXPECT_FALSE(puzzle::ClearPicturePath(copy));
    EXPECT_EQ(puzzle::ReadStoredPicturePath(copy), "");
}

TEST(PuzzleProgramDirectory, ComesBackAfterTheCurrentDirectoryMoved) {
    testdir::ScopedWorkDir dir;
    // Taken before the move, since it has to remember the directory that is current now.
    const puzzle::ProgramDirectory program = puzzle::ProgramDirectory::Current();
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    EXPECT_TRUE(program.MakeCurrent());
    EXPECT_EQ(std::filesystem::current_path(), dir.Path());
}

}  // namespace

/*
 * Checks the parameter file's calls from two sides: field access on a record in memory, and reads,
 * updates and creation against a real velds0.set in the test's work directory. The file tests
 * share one pattern: put a file of known bytes (or none) on disk, make a call, then compare its
 * result, the caller's copy and the bytes left on disk. File contents come from Pattern and
 * untouched copies from Filled, so a byte taken from the wrong source shows up. Steps inside a
 * test often build on the file or copy that the step before left behind.
 */
#include "shared/parameter_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "tests/scoped_work_dir.h"

namespace {

using param::ReadStatus;
using param::Record;
using testdir::ReadBytes;
using testdir::WriteBytes;

// Bytes run 3, 10, 17, 24 and so on modulo 256. Since 7 is odd, 256 bytes in a row all differ, so
// data shifted by a few bytes does not compare equal. A shorter pattern is a prefix of a longer
// one.
std::vector<std::uint8_t> Pattern(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return bytes;
}

// Needs at least 1500 bytes in the vector: copy_n does not check the length and would read past
// the end of a shorter one.
Record RecordOf(const std::vector<std::uint8_t>& bytes) {
    Record record{};
    std::copy_n(bytes.begin(), param::kRecordSize, record.begin());
    return record;
}

std::vector<std::uint8_t> BytesOf(const Record& record) { return {record.begin(), record.end()}; }

// A record of one repeated value marks a copy that a call must leave alone: any stray write breaks
// the equality.
Record Filled(std::uint8_t value) {
    Record record;
    record.fill(value);
    return record;
}

// Serves both as the change handed to the update calls and as the way expected records are built.
// The values differ from the default home of 250, and the negative one sets all four bytes of its
// field (F9 FF FF FF).
void SetHome(Record& record) {
    param::SetInt(record, param::kHomeX, 123);
    param::SetInt(record, param::kHomeY, -7);
}

// gtest builds a new fixture for each TEST_F, so dir_ is constructed before the body runs and
// destroyed after it. The file name is relative, so the tests depend on the current directory.
class ParameterFile : public ::testing::Test {
protected:
    testdir::ScopedWorkDir dir_;
};

TEST(ParameterRecord, IntegersAreLittleEndianAndStayInsideTheRecord) {
    Record record{};
    param::SetInt(record, param::kHomeX, 250);
    param::SetInt(record, param::kPuzzleMode, -2);
    EXPECT_EQ(record[40], 250);
    EXPECT_EQ(record[41], 0);
    // -2 is FFFFFFFE in 32 bits, so the lowest byte, FE, comes first at 396 and the sign bytes
    // follow up to 399.
    EXPECT_EQ(record[396], 0xFE);
    EXPECT_EQ(record[399], 0xFF);
    EXPECT_EQ(param::GetInt(record, param::kHomeX), 250);
    EXPECT_EQ(param::GetInt(record, param::kPuzzleMode), -2);

    const Record before = Filled(0x5A);
    Record after = before;
    // Offset 1497 would need bytes 1497 to 1500, one past the record, so the write is dropped
    // whole rather than in part. Offset 1496 is the last one that fits.
    param::SetInt(after, param::kRecordSize - 3, 1);
    EXPECT_EQ(after, before);
    EXPECT_EQ(param::GetInt(after, param::kRecordSize - 3), 0);
    EXPECT_EQ(param::GetInt(after, param::kRecordSize - 4), 0x5A5A5A5A);
}

TEST(ParameterRecord, PicturePathKeepsToItsField) {
    // 89 characters and the terminator fill the 90 bytes from 1410 to 1499 exactly, which makes
    // this the longest path that survives uncut.
    const std::string fits(89, 'p');
    const std::string tooLong(120, 'q');

    Record record = Filled(0xAB);
    param::SetPicturePath(record, fits);
    EXPECT_EQ(param::GetPicturePath(record), fits);
    EXPECT_EQ(record[1499], 0);

    param::SetPicturePath(record, tooLong);
    EXPECT_EQ(param::GetPicturePath(record), std::string(89, 'q'));
    EXPECT_EQ(record[1499], 0);
    // The bytes before the field must keep their filler, even though the path offered was longer
    // than the field.
    for (std::size_t i = 0; i < param::kPicturePath; ++i) ASSERT_EQ(record[i], 0xAB) << i;

    param::SetPicturePath(record, "C:\\pics\\a.bmp");
    EXPECT_EQ(param::GetPicturePath(record), "C:\\pics\\a.bmp");
    // The path has 13 characters, so its terminator lies at 1423. Everything from there on must be
    // zero, or the tail of the 89 q's stored before would remain in the file.
    for (std::size_t i = param::kPicturePath + 13; i < param::kRecordSize; ++i) ASSERT_EQ(record[i], 0) << i;

    // A field without a terminator reads as its first 89 characters.
    Record full = Filled('z');
    EXPECT_EQ(param::GetPicturePath(full), std::string(89, 'z'));
}

TEST_F(ParameterFile, FirstStartWritesTheDefaultRecord) {
    Record copy = Filled(0x11);
    EXPECT_TRUE(param::CreateAtStartup(copy));

    // The size and offsets are written as plain numbers, so a changed constant in the header fails
    // here instead of moving along with the test. 250 fits in one byte, which leaves the other
    // three bytes of each field zero.
    std::vector<std::uint8_t> expected(1500, 0);
    expected[40] = 250;
    expected[44] = 250;
    EXPECT_EQ(ReadBytes(param::kFileName), expected);
    EXPECT_EQ(BytesOf(copy), expected);
}

TEST_F(ParameterFile, StartupLeavesAnExistingFileAloneAndMakesAnEmptyOneWhole) {
    // Lengths too short, one byte short, exact and too long: only a file of length zero counts as
    // empty. Even the whole record at 1500 is not loaded into the copy, and the result is false
    // because nothing new was written.
    for (std::size_t length : {10u, 1499u, 1500u, 1600u}) {
        const auto bytes = Pattern(length);
        WriteBytes(param::kFileName, bytes);
        Record copy = Filled(0x11);
        EXPECT_FALSE(param::CreateAtStartup(copy)) << length;
        EXPECT_EQ(ReadBytes(param::kFileName), bytes) << length;
        EXPECT_EQ(copy, Filled(0x11)) << length;
    }
    // An empty file is what a first start cut short leaves: it holds nothing to keep.
    WriteBytes(param::kFileName, {});
    // 0604 is an unusual mode that a newly made file would hardly get by default, so finding it
    // afterwards shows that filling the empty file kept its permissions.
    ASSERT_EQ(::chmod(param::kFileName, 0604), 0);
    Record copy = Filled(0x11);
    EXPECT_TRUE(param::CreateAtStartup(copy));
    EXPECT_EQ(ReadBytes(param::kFileName), BytesOf(param::NewRecord()));
    EXPECT_EQ(copy, param::NewRecord());
    EXPECT_EQ(std::filesystem::status(param::kFileName).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::others_read);
    EXPECT_FALSE(testdir::Exists("velds0.set.new"));
}

TEST_F(ParameterFile, ReadModifyWriteChangesOnlyTheCallersFields) {
    const auto bytes = Pattern(1500);
    WriteBytes(param::kFileName, bytes);
    Record copy{};
    EXPECT_EQ(param::ReadModifyWrite(copy, SetHome), ReadStatus::Ok);

    Record expected = RecordOf(bytes);
    SetHome(expected);
    EXPECT_EQ(copy, expected);
    EXPECT_EQ(ReadBytes(param::kFileName), BytesOf(expected));

    // A second, separate record proves that the change reached the disk and not just the caller's
    // copy.
    Record readBack{};
    EXPECT_EQ(param::ReadRecord(readBack), ReadStatus::Ok);
    EXPECT_EQ(readBack, expected);
}

TEST_F(ParameterFile, MissingOrShortFileIsNeitherReadNorWritten) {
    const struct {
        const char* name;
        std::optional<std::size_t> length;  // nullopt: no file
        ReadStatus expected;
    } cases[] = {
        {"missing", std::nullopt, ReadStatus::CannotOpen},
        {"empty", 0, ReadStatus::ShortRead},
        {"short", 1499, ReadStatus::ShortRead},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(param::kFileName);
        // Tests whether a length is given, not its value: the empty case holds 0 and still gets a
        // file, while nullopt leaves none.
        if (c.length) WriteBytes(param::kFileName, Pattern(*c.length));

        Record copy = Filled(0x11);
        EXPECT_EQ(param::ReadRecord(copy), c.expected) << c.name;
        EXPECT_EQ(param::ReadModifyWrite(copy, SetHome), c.expected) << c.name;
        // In the 1499-byte file the flag's four bytes are present and non-zero (3, 10, 17, 24),
        // yet the answer is false because the flag counts only after a whole read.
        EXPECT_FALSE(param::ClearNotesChangedIfSet(copy)) << c.name;
        EXPECT_EQ(copy, Filled(0x11)) << c.name;
        EXPECT_EQ(testdir::Exists(param::kFileName), c.length.has_value()) << c.name;
        if (c.length) {
            EXPECT_EQ(ReadBytes(param::kFileName), Pattern(*c.length)) << c.name;
        }
    }
}

// Each kind would go wrong differently if it were simply opened and read: a FIFO can block until a
// writer comes, and /dev/zero would deliver 1500 zero bytes and pass for a whole record.
TEST_F(ParameterFile, AParameterFileThatIsNoRegularFileIsRefusedWithoutWaiting) {
    const struct {
        const char* name;
        bool (*make)();
    } cases[] = {
        {"FIFO", [] { return ::mkfifo(param::kFileName, 0600) == 0; }},
        {"endless device", [] { return ::symlink("/dev/zero", param::kFileName) == 0; }},
        {"directory", [] { return ::mkdir(param::kFileName, 0700) == 0; }},
        {"link loop", [] { return ::symlink(param::kFileName, param::kFileName) == 0; }},
    };
    for (const auto& c : cases) {
        // remove_all also clears the directory case. On a symbolic link it removes the link
        // itself, so /dev/zero is not touched.
        std::filesystem::remove_all(param::kFileName);
        ASSERT_TRUE(c.make()) << c.name;
        // symlink_status looks at the link and not at its target, so a link replaced by a regular
        // file would be noticed below.
        const auto type = std::filesystem::symlink_status(param::kFileName).type();
        Record copy = Filled(0x11);
        bool written = true;
        // Only a guard: a call that waits on the FIFO ends the test program instead of hanging it.
        ::alarm(20);
        EXPECT_EQ(param::ReadRecord(copy), ReadStatus::CannotOpen) << c.name;
        EXPECT_EQ(param::ReadModifyWrite(copy, SetHome), ReadStatus::CannotOpen) << c.name;
        EXPECT_EQ(param::UpdateOrCreate(copy, SetHome, true, &written), ReadStatus::CannotOpen) << c.name;
        EXPECT_EQ(param::UpdateOrCreate(copy, nullptr, false), ReadStatus::CannotOpen) << c.name;
        // Copied at once, because LastFailure returns a reference and the two calls that follow
        // can change the text behind it.
        const std::string reason = param::LastFailure();
        EXPECT_FALSE(param::ClearNotesChangedIfSet(copy)) << c.name;
        EXPECT_FALSE(param::CreateAtStartup(copy)) << c.name;
        ::alarm(0);
        EXPECT_FALSE(written) << c.name;
        EXPECT_EQ(copy, Filled(0x11)) << c.name;
        // rfind with position 0 matches only at the start, so this asks whether the message begins
        // with the file name.
        EXPECT_EQ(reason.rfind("velds0.set", 0), 0u) << reason;
        EXPECT_EQ(std::filesystem::symlink_status(param::kFileName).type(), type) << c.name;
        EXPECT_FALSE(testdir::Exists("velds0.set.new")) << c.name;
    }
}

TEST_F(ParameterFile, ALinkedParameterFileIsWrittenWhereItLiesAndStaysALink) {
    std::filesystem::create_directory("kept");
    const struct {
        const char* name;
        std::optional<std::size_t> target;  // nullopt: the link points to nothing yet
    } starts[] = {{"a link to nothing", std::nullopt}, {"a link to an empty file", 0}};
    for (const auto& start : starts) {
        // Removing the link leaves its target in place, so the target needs its own removal before
        // the next start.
        std::filesystem::remove(param::kFileName);
        std::filesystem::remove("kept/settings");
        if (start.target) WriteBytes("kept/settings", Pattern(*start.target));
        std::filesystem::create_symlink("kept/settings", param::kFileName);

        // The three calls build on each other: the first makes the default record through the
        // link, and the other two each change their own fields in it. The expected record below is
        // put together in the same order.
        Record copy{};
        ASSERT_TRUE(param::CreateAtStartup(copy)) << start.name;
        ASSERT_EQ(param::ReadModifyWrite(copy, SetHome), ReadStatus::Ok) << start.name;
        ASSERT_EQ(param::UpdateOrCreate(copy, [](Record& r) { param::SetInt(r, param::kPuzzleMode, 2); }, true),
                  ReadStatus::Ok);
        Record expected = param::NewRecord();
        SetHome(expected);
        param::SetInt(expected, param::kPuzzleMode, 2);
        EXPECT_TRUE(std::filesystem::is_symlink(param::kFileName)) << start.name;
        EXPECT_EQ(std::filesystem::read_symlink(param::kFileName), "kept/settings") << start.name;
        EXPECT_EQ(ReadBytes("kept/settings"), BytesOf(expected)) << start.name;
    }
}

TEST_F(ParameterFile, AFailedWriteIsReportedWithTheSystemsReasonAndANewFileIsWholeOrAbsent) {
    const auto bytes = Pattern(1500);
    WriteBytes(param::kFileName, bytes);
    Record copy{};
    bool written = true;
    {
        // The limit lies below the 1500 bytes of a record, so a full write must fail part-way. It
        // applies until the end of this block.
        testdir::FileSizeLimit full(1024);
        EXPECT_EQ(param::ReadModifyWrite(copy, SetHome), ReadStatus::WriteFailed);
        EXPECT_EQ(param::LastFailure(), "cannot write velds0.set: File too large");
        EXPECT_EQ(param::UpdateOrCreate(copy, SetHome, true, &written), ReadStatus::WriteFailed);
        EXPECT_FALSE(written);
        // What the failed writes had written is put back.
        EXPECT_EQ(ReadBytes(param::kFileName), bytes);
        // 1000 bytes stay under the limit, so this preparation succeeds while completing the file
        // to 1500 bytes does not.
        WriteBytes(param::kFileName, Pattern(1000));
        // Both the read and the write fail here. The result names the earlier failure, so only
        // `written` tells that nothing was stored.
        EXPECT_EQ(param::UpdateOrCreate(copy, SetHome, true, &written), ReadStatus::ShortRead);
        EXPECT_FALSE(written);
        EXPECT_EQ(ReadBytes(param::kFileName), Pattern(1000));

        // No file at all rather than part of one.
        std::filesystem::remove(param::kFileName);
        EXPECT_FALSE(param::CreateAtStartup(copy));
        EXPECT_EQ(param::LastFailure(), "cannot write velds0.set: File too large");
        // Created does not promise a file: the record could not be written, and `written` is what
        // shows it.
        EXPECT_EQ(param::UpdateOrCreate(copy, SetHome, true, &written), ReadStatus::Created);
        EXPECT_FALSE(written);
        EXPECT_FALSE(testdir::Exists(param::kFileName));
        EXPECT_FALSE(testdir::Exists("velds0.set.new"));
    }
    EXPECT_TRUE(param::WholeRecordRead(ReadStatus::WriteFailed));
    // With the limit gone the same call succeeds, which also clears the failure text left by the
    // calls above.
    EXPECT_TRUE(param::CreateAtStartup(copy));
    EXPECT_EQ(param::LastFailure(), "");
}

// The world view's set-home writes after any read; the puzzle's Get back never writes.
TEST_F(ParameterFile, UpdateOrCreateFallsBackToCreatingTheFile) {
    const Record lastRead = Filled(0x22);
    Record withHome = lastRead;
    SetHome(withHome);
    // Every byte a short file holds stays; only what is missing comes from the copy.
    Record shortWithHome = lastRead;
    // The temporary pattern lives until the end of the statement, long enough for the copy. Only
    // byte 1499 keeps 0x22 from the last read; SetHome then overwrites the eight home bytes.
    std::copy_n(Pattern(1499).begin(), 1499, shortWithHome.begin());
    SetHome(shortWithHome);

    const struct {
        const char* name;
        std::optional<std::size_t> length;
        bool setHome;
        ReadStatus expected;
        bool written;
        std::vector<std::uint8_t> fileAfter;
        Record copyAfter;
    } cases[] = {
        {"missing, set home", std::nullopt, true, ReadStatus::Created, true, BytesOf(withHome), withHome},
        {"missing, get back", std::nullopt, false, ReadStatus::Created, false, {}, lastRead},
        {"short, set home", 1499, true, ReadStatus::ShortRead, true, BytesOf(shortWithHome), shortWithHome},
        {"short, get back", 1499, false, ReadStatus::ShortRead, false, Pattern(1499), lastRead},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(param::kFileName);
        if (c.length) WriteBytes(param::kFileName, Pattern(*c.length));

        Record copy = lastRead;
        // Starts as the opposite of the expected answer, so a call that never sets it fails the
        // check.
        bool written = !c.written;
        const ReadStatus status =
            c.setHome ? param::UpdateOrCreate(copy, SetHome, true, &written) : param::UpdateOrCreate(copy, nullptr, false, &written);
        EXPECT_EQ(status, c.expected) << c.name;
        EXPECT_FALSE(param::WholeRecordRead(status)) << c.name;
        EXPECT_EQ(written, c.written) << c.name;
        EXPECT_EQ(copy, c.copyAfter) << c.name;
        EXPECT_EQ(ReadBytes(param::kFileName), c.fileAfter) << c.name;
        // A get back makes no empty file that nothing could read.
        EXPECT_EQ(std::filesystem::exists(param::kFileName), c.length || c.written) << c.name;
    }

    // With a whole record on disk both read it; only set-home writes.
    const auto bytes = Pattern(1500);
    WriteBytes(param::kFileName, bytes);
    Record copy = lastRead;
    EXPECT_EQ(param::UpdateOrCreate(copy, nullptr, false), ReadStatus::Ok);
    EXPECT_EQ(copy, RecordOf(bytes));
    EXPECT_EQ(ReadBytes(param::kFileName), bytes);

    // writeEvenIfShort matters only after a failed read. Here the whole record was read, so the
    // change is written although it is false.
    EXPECT_EQ(param::UpdateOrCreate(copy, SetHome, false), ReadStatus::Ok);
    Record expected = RecordOf(bytes);
    SetHome(expected);
    EXPECT_EQ(ReadBytes(param::kFileName), BytesOf(expected));
}

TEST_F(ParameterFile, CalendarClearsTheNotesChangedFlagOnlyWhenSet) {
    Record onDisk = RecordOf(Pattern(1500));
    // Replaces the pattern's first four bytes with a plain 1, so that clearing the flag is the one
    // difference expected on disk.
    param::SetInt(onDisk, param::kNotesChanged, 1);
    WriteBytes(param::kFileName, BytesOf(onDisk));

    Record copy{};
    EXPECT_TRUE(param::ClearNotesChangedIfSet(copy));
    param::SetInt(onDisk, param::kNotesChanged, 0);
    EXPECT_EQ(copy, onDisk);
    EXPECT_EQ(ReadBytes(param::kFileName), BytesOf(onDisk));

    // Writing the same bytes back would not show in a comparison of contents, so the time of the
    // last write is compared as well.
    const auto mtime = std::filesystem::last_write_time(param::kFileName);
    EXPECT_FALSE(param::ClearNotesChangedIfSet(copy));
    EXPECT_EQ(std::filesystem::last_write_time(param::kFileName), mtime);
    EXPECT_EQ(ReadBytes(param::kFileName), BytesOf(onDisk));
}

}  // namespace

/*
 * Exercises the notes store end to end, with real files in a scratch directory, and compares three
 * views of the same data: the bytes on disk, the in-memory state returned by Notes(), and the
 * change mark in the parameter file. A typical test writes a notes file by hand, calls
 * LoadDateTable, picks a day with ShowDate, then saves or deletes that day's note and checks all
 * three views. Notes() is shared by the whole program, so the fixture resets it before each test.
 * Failures are provoked through file size limits, permissions, obstructing file types, locks, and
 * a hook that can refuse single file steps.
 */
#include "notes/notes_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/file_io.h"
#include "tests/scoped_work_dir.h"

// Readable failure messages for date-table entries.
void PrintTo(const DateEntry& e, std::ostream* os) {
    *os << "(" << e.year << "," << e.month << "," << e.day << "," << e.flag << ")";
}

namespace {

using testdir::Exists;
using testdir::ReadBytes;
using testdir::WriteBytes;
using Bytes = std::vector<std::uint8_t>;

// The text is 152 characters long, with its CR LF pairs at offsets 35, 72 and 112. The sample test
// hard-codes these numbers, so a change of wording here means recounting them there.
constexpr std::string_view kSample =
    "This is a sample note automatically\r\ncreated the first time you run this\r\n"
    "software.  You can delete this note by\r\nclicking on the trash button and EXIT.";

// Builds the expected bytes of one record independently of the save code. The filler shows through
// in the reserved bytes and behind the text's terminator, which lets a test see whether those
// bytes were touched. The text must fit in note::kTextSize, since it is copied without a length
// check; at exactly that size no terminator is written.
NoteRecord MakeRecord(DateEntry e, std::string_view text = "", std::uint8_t filler = 0) {
    NoteRecord r;
    r.fill(filler);
    SetRecordInt(r, note::kYear, e.year);
    SetRecordInt(r, note::kMonth, e.month);
    SetRecordInt(r, note::kDay, e.day);
    SetRecordInt(r, note::kFlag, e.flag);
    std::memcpy(r.data() + note::kText, text.data(), text.size());
    if (text.size() < note::kTextSize) r[note::kText + text.size()] = 0;
    return r;
}

// Lays the records end to end with no header, so record i starts at i * note::kRecordSize. The
// optional trailing bytes imitate a record that was only partly written.
Bytes FileOf(const std::vector<NoteRecord>& records, std::size_t trailingBytes = 0) {
    Bytes bytes;
    for (const auto& r : records) bytes.insert(bytes.end(), r.begin(), r.end());
    bytes.insert(bytes.end(), trailingBytes, 0x5C);
    return bytes;
}

// The division drops a partial record at the end of the file, so this alone can't show that a file
// has no tail. Tests that care also compare the file's size or its bytes.
std::vector<NoteRecord> RecordsOnDisk() {
    const Bytes bytes = ReadBytes(note::kFileName);
    std::vector<NoteRecord> records(bytes.size() / note::kRecordSize);
    for (std::size_t i = 0; i < records.size(); ++i) {
        std::copy_n(bytes.begin() + static_cast<long>(i * note::kRecordSize), note::kRecordSize, records[i].begin());
    }
    return records;
}

std::vector<DateEntry> EntriesOnDisk() {
    std::vector<DateEntry> entries;
    for (const auto& r : RecordsOnDisk()) entries.push_back({RecordYear(r), RecordMonth(r), RecordDay(r), RecordFlag(r)});
    return entries;
}

// Gives only the first recordCount entries, because the table may hold blank entries beyond the
// records in use, as it does after a removal.
std::vector<DateEntry> TableInUse() {
    const NotesState& s = Notes();
    return {s.dateTable.begin(), s.dateTable.begin() + s.recordCount};
}

// Sets the chosen day and flag in the shared state, as input for the next save, load or removal.
// It reads nothing from disk, so found, foundIndex and record keep their old values until a lookup
// runs.
void ShowDate(std::int32_t year, std::int32_t month, std::int32_t day, std::int32_t flag = note::kNoFlagChosen) {
    Notes().year = year;
    Notes().month = month;
    Notes().day = day;
    Notes().flagColour = flag;
}

// Five different days, so that a removal by date hits exactly one record unless a test adds a
// duplicate on purpose.
const DateEntry kA{1998, 3, 10, 1}, kB{1998, 3, 11, 2}, kC{1998, 4, 1, 3}, kD{1998, 5, 2, 4}, kE{1999, 1, 2, 1};

// Gives each test a scratch directory, a blank notes state and a fresh parameter file. GoogleTest
// constructs the fixture before it calls SetUp, so dir_ already exists when the parameter file is
// created.
class NotesFile : public ::testing::Test {
protected:
    void SetUp() override {
        Notes() = NotesState{};
        param::Record fresh;
        param::CreateAtStartup(fresh);
    }
    // Hooks installed by the tests capture local variables by reference. Taking the hook out here
    // keeps it from running after those variables are gone, even when an ASSERT has left the test
    // early.
    void TearDown() override { fileio::SetStepHook(nullptr); }

    // Reads the mark from the file and not from paramCopy_, so it proves that the change was
    // written out. It uses EXPECT because ASSERT needs a function that returns void.
    std::int32_t NotesChangedOnDisk() {
        param::Record onDisk{};
        EXPECT_EQ(param::ReadRecord(onDisk), param::ReadStatus::Ok);
        return param::GetInt(onDisk, param::kNotesChanged);
    }
    // Puts the mark back to 0 between two operations; otherwise a 1 left by the first would hide
    // that the second never set it.
    void ClearNotesChanged() { param::ClearNotesChangedIfSet(paramCopy_); }

    testdir::ScopedWorkDir dir_;
    param::Record paramCopy_{};
};

// The gap between samples grows by one day each time, and a day that would pass the end of the
// month becomes the 2nd of the next: 20 March + 5 is the 25th, 25 + 6 = 31 becomes 2 April, then 2
// + 7 is the 9th. The starting day is kept as given, even 30 December. Flags run 1 to 4 and start
// over, so record 20 has flag 20 % 4 + 1 = 1.
TEST_F(NotesFile, FirstStartWritesTwentyOneSamples) {
    const struct {
        DateEntry today;
        std::vector<std::pair<int, DateEntry>> expected;  // record index, contents
    } cases[] = {
        {{1998, 3, 10, 0},
         {{0, {1998, 3, 10, 1}}, {1, {1998, 3, 11, 2}}, {2, {1998, 3, 13, 3}}, {3, {1998, 3, 16, 4}},
          {4, {1998, 3, 20, 1}}, {5, {1998, 3, 25, 2}}, {6, {1998, 4, 2, 3}},  {7, {1998, 4, 9, 4}},
          {8, {1998, 4, 17, 1}}, {9, {1998, 4, 26, 2}}, {10, {1998, 5, 2, 3}}, {11, {1998, 5, 13, 4}},
          {12, {1998, 5, 25, 1}}, {13, {1998, 6, 2, 2}}, {14, {1998, 6, 16, 3}}, {15, {1998, 7, 2, 4}},
          {16, {1998, 7, 18, 1}}, {17, {1998, 8, 2, 2}}, {18, {1998, 8, 20, 3}}, {19, {1998, 9, 2, 4}},
          {20, {1998, 9, 22, 1}}}},
        {{1998, 12, 30, 0}, {{0, {1998, 12, 30, 1}}, {1, {1999, 1, 2, 2}}, {20, {1999, 7, 22, 1}}}},
    };
    for (const auto& c : cases) {
        // Samples are made only when there is no notes file, so the previous case's file has to go
        // first.
        std::filesystem::remove(note::kFileName);
        ASSERT_TRUE(CreateSampleNotes(c.today.day, c.today.month, c.today.year));
        const auto records = RecordsOnDisk();
        ASSERT_EQ(ReadBytes(note::kFileName).size(), 21 * note::kRecordSize);
        const auto entries = EntriesOnDisk();
        // The second case lists only records 0, 1 and 20, which is enough to show the step into
        // the next year and the date where the whole run ends.
        for (const auto& [index, entry] : c.expected) EXPECT_EQ(entries[index], entry) << "record " << index;

        for (const auto& r : records) {
            ASSERT_EQ(RecordText(r), kSample);
            const Bytes text(r.begin() + note::kText, r.end());
            for (std::size_t at : {35u, 72u, 112u}) {
                EXPECT_EQ(text[at], '\r');
                EXPECT_EQ(text[at + 1], '\n');
            }
            EXPECT_EQ(text.size(), 510u);
            // The sample ends at offset 152, so the rest of the 510-byte field must be zeros and
            // not leftover memory.
            for (std::size_t i = 152; i < text.size(); ++i) ASSERT_EQ(text[i], 0) << i;
            for (std::size_t i = note::kReserved; i < note::kText; ++i) ASSERT_EQ(r[i], 0) << i;
        }
    }
}

// An empty file counts as existing too: a user who has removed every note must not get the samples
// back at the next start.
TEST_F(NotesFile, ExistingFileGetsNoSamples) {
    for (const Bytes& existing : {Bytes{}, FileOf({MakeRecord(kB, "mine")})}) {
        WriteBytes(note::kFileName, existing);
        EXPECT_FALSE(CreateSampleNotes(10, 3, 1998));
        EXPECT_EQ(ReadBytes(note::kFileName), existing);
    }
}

TEST_F(NotesFile, FirstStartWritesTheSamplesWholeOrNotAtAll) {
    // A full disk leaves no file, never some of the samples; the next start makes them all.
    {
        // The limit allows 7 of the 21 records, so the write fails part-way. The inner block ends
        // the limit before the later attempts, which need the full size.
        testdir::FileSizeLimit full(7 * note::kRecordSize);
        EXPECT_FALSE(CreateSampleNotes(10, 3, 1998));
    }
    EXPECT_FALSE(Exists(note::kFileName));
    EXPECT_FALSE(Exists("velds0.tnf.new"));
    // What a first start killed halfway leaves behind is of no use and is replaced.
    WriteBytes("velds0.tnf.new", Bytes(7 * note::kRecordSize + 100, 0x44));
    ASSERT_TRUE(CreateSampleNotes(10, 3, 1998));
    EXPECT_EQ(EntriesOnDisk().size(), 21u);
    EXPECT_EQ(ReadBytes(note::kFileName).size(), 21 * note::kRecordSize);
    EXPECT_FALSE(Exists("velds0.tnf.new"));

    // A link that points to nothing yet gets the samples where it points, and stays a link.
    std::filesystem::remove(note::kFileName);
    std::filesystem::create_directory("kept");
    // The link's target doesn't exist yet, but its directory does. Replacing the link itself with
    // a regular file would leave kept/notes.tnf missing and fail both checks below.
    std::filesystem::create_symlink("kept/notes.tnf", note::kFileName);
    ASSERT_TRUE(CreateSampleNotes(10, 3, 1998));
    EXPECT_TRUE(std::filesystem::is_symlink(note::kFileName));
    EXPECT_EQ(ReadBytes("kept/notes.tnf").size(), 21 * note::kRecordSize);
}

// Covers both paths of a save: a day that isn't in the file goes to the end as record 2, and the
// same day saved again reuses that slot, so the file stays at three records.
TEST_F(NotesFile, SaveAppendsANewDayThenOverwritesItInPlace) {
    WriteBytes(note::kFileName, FileOf({MakeRecord(kA, "a"), MakeRecord(kB, "b")}));
    LoadDateTable();
    ASSERT_EQ(Notes().recordCount, 2);

    ShowDate(kC.year, kC.month, kC.day, kC.flag);
    ASSERT_TRUE(SaveDayNote("first words", paramCopy_).ok);
    EXPECT_EQ(Notes().recordCount, 3);
    EXPECT_EQ(Notes().dateTable[2], kC);
    EXPECT_EQ(EntriesOnDisk(), (std::vector{kA, kB, kC}));
    EXPECT_EQ(RecordText(RecordsOnDisk()[2]), "first words");
    EXPECT_EQ(NotesChangedOnDisk(), 1);
    // The caller's copy of the parameters must carry the mark as well as the file; otherwise a
    // later write of that copy could put the old value back.
    EXPECT_EQ(param::GetInt(paramCopy_, param::kNotesChanged), 1);

    ClearNotesChanged();
    Notes().flagColour = note::kGreen;
    ASSERT_TRUE(SaveDayNote("second", paramCopy_).ok);
    EXPECT_EQ(ReadBytes(note::kFileName).size(), 3 * note::kRecordSize);
    EXPECT_EQ(Notes().recordCount, 3);
    EXPECT_EQ(TableInUse(), EntriesOnDisk());
    EXPECT_EQ(NotesChangedOnDisk(), 1);

    // Loads the day again from disk, so the text checked here comes from the file and not from
    // what the save left in memory.
    LoadDayNote();
    EXPECT_EQ(Notes().found, 1);
    EXPECT_EQ(RecordText(Notes().record), "second");
    EXPECT_EQ(Notes().defaultFlagSet, 0);
}

// Also covers a save with no notes file present: the file is created and the note becomes record
// 0. The substituted flag has to reach the file, the shown flag and the table alike.
TEST_F(NotesFile, NoFlagChosenStoresPurpleAndSetsTheDefaultIndicator) {
    ShowDate(kD.year, kD.month, kD.day, note::kNoFlagChosen);
    ASSERT_TRUE(SaveDayNote("", paramCopy_).ok);
    EXPECT_EQ(RecordFlag(RecordsOnDisk()[0]), note::kPurple);
    EXPECT_EQ(Notes().flagColour, note::kPurple);
    EXPECT_EQ(Notes().defaultFlagSet, 1);
    EXPECT_EQ(Notes().dateTable[0].flag, note::kPurple);
}

// The field holds 510 bytes and the last one is kept for the terminator, so 510 characters go in
// and 509 come back.
TEST_F(NotesFile, TextIsCutTo509Characters) {
    ShowDate(kA.year, kA.month, kA.day, kA.flag);
    const std::string text510(510, 'w');
    ASSERT_TRUE(SaveDayNote(text510, paramCopy_).ok);
    const NoteRecord stored = RecordsOnDisk()[0];
    EXPECT_EQ(RecordText(stored), std::string(509, 'w'));
    EXPECT_EQ(stored[note::kText + 509], 0);

    // A field without a terminator reads as its first 509 bytes.
    NoteRecord unterminated = MakeRecord(kB);
    std::fill(unterminated.begin() + note::kText, unterminated.end(), 'x');
    EXPECT_EQ(RecordText(unterminated), std::string(509, 'x'));
}

// The 0xEE filler marks bytes that a save has no business changing. A save over an existing record
// may write only the flag and the text with its terminator, while a new record starts out as
// zeros.
TEST_F(NotesFile, SavingKeepsForeignBytesOfEveryRecord) {
    const std::vector<NoteRecord> old = {MakeRecord(kA, "alpha", 0xEE), MakeRecord(kB, "bravo bravo", 0xEE),
                                         MakeRecord(kC, "charlie", 0xEE)};
    WriteBytes(note::kFileName, FileOf(old));
    LoadDateTable();

    ShowDate(kB.year, kB.month, kB.day, note::kRed);
    ASSERT_TRUE(SaveDayNote("hi", paramCopy_).ok);
    ShowDate(kD.year, kD.month, kD.day, kD.flag);
    ASSERT_TRUE(SaveDayNote("new", paramCopy_).ok);

    const auto records = RecordsOnDisk();
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0], old[0]);
    EXPECT_EQ(records[2], old[2]);
    NoteRecord expected = old[1];
    SetRecordInt(expected, note::kFlag, note::kRed);
    // Copies three bytes, the two letters and the terminator. Over "bravo bravo" this leaves "hi",
    // a zero and then "vo bravo", so the old tail is still expected in the record.
    std::memcpy(expected.data() + note::kText, "hi", 3);
    EXPECT_EQ(records[1], expected);  // reserved bytes and bytes after the text untouched
    EXPECT_EQ(records[3], MakeRecord(kD, "new"));
}

// Records 0 and 2 share a day, with flags 1 and 3. Lookups by date must agree on the last copy,
// index 2, because the save then overwrites whichever copy was shown. Flags 7 and 0 must come
// through unchanged, not forced into the range 1 to 4.
TEST_F(NotesFile, FlagsOutsideOneToFourAndDuplicatesAreReadAsStored) {
    const DateEntry odd{1998, 6, 1, 7}, zero{1998, 6, 2, 0};
    WriteBytes(note::kFileName, FileOf({MakeRecord({kA.year, kA.month, kA.day, 1}, "first"), MakeRecord(odd),
                                        MakeRecord({kA.year, kA.month, kA.day, 3}, "second"), MakeRecord(zero)}));
    LoadDateTable();
    EXPECT_EQ(Notes().dateTable[1], odd);

    FlaggedList list;
    const int count = ReadFlaggedDates(list);
    ASSERT_EQ(count, 4);
    EXPECT_EQ(list[3].index, 3);
    EXPECT_EQ(FlagForDate(1998, 6, 1, list, count), 7);
    EXPECT_EQ(FlagForDate(1998, 6, 2, list, count), 0);
    EXPECT_EQ(FlagForDate(kA.year, kA.month, kA.day, list, count), 3);  // the last duplicate
    // With a count of 2 the lookup sees only records 0 and 1, so the first duplicate is the last
    // one in reach and its flag 1 is returned.
    EXPECT_EQ(FlagForDate(kA.year, kA.month, kA.day, list, 2), 1);

    ShowDate(kA.year, kA.month, kA.day);
    LoadDayNote();
    EXPECT_EQ(RecordText(Notes().record), "second");
    FindNoteIndex();
    EXPECT_EQ(Notes().foundIndex, 2);
    EXPECT_EQ(RecordText(Notes().record), "second");

    // A save writes over the copy that was shown and leaves the other; a removal drops all.
    Notes().flagColour = 2;
    ASSERT_TRUE(SaveDayNote("again", paramCopy_).ok);
    EXPECT_EQ(RecordText(RecordsOnDisk()[0]), "first");
    EXPECT_EQ(RecordText(RecordsOnDisk()[2]), "again");
    ASSERT_TRUE(DeleteDayNote(paramCopy_).ok);
    // Removal works by date and not by the index found earlier, so both copies go and the two
    // odd-flagged records keep their order.
    EXPECT_EQ(EntriesOnDisk(), (std::vector{odd, zero}));
    EXPECT_EQ(TableInUse(), EntriesOnDisk());
}

TEST_F(NotesFile, RemovalClosesTheGapAndKeepsThePreviousFile) {
    const Bytes old = FileOf({MakeRecord(kA, "a"), MakeRecord(kB, "b"), MakeRecord(kC, "c"), MakeRecord(kD, "d"),
                              MakeRecord(kE, "e")});
    WriteBytes(note::kFileName, old);
    LoadDateTable();

    ShowDate(kC.year, kC.month, kC.day);
    ASSERT_TRUE(DeleteDayNote(paramCopy_).ok);
    EXPECT_EQ(EntriesOnDisk(), (std::vector{kA, kB, kD, kE}));
    EXPECT_EQ(TableInUse(), EntriesOnDisk());
    // The slot freed at the end of the table must be blanked, not left with a second copy of the
    // last entry.
    EXPECT_EQ(Notes().dateTable[4], DateEntry{});
    EXPECT_EQ(ReadBytes(note::kBackupFileName), old);
    EXPECT_FALSE(Exists(note::kWorkFileName));
    EXPECT_EQ(NotesChangedOnDisk(), 1);
}

// Nothing matches the day, yet the removal still runs in full: the file is replaced by an equal
// one, the old backup gives way to the current contents and the change is marked.
TEST_F(NotesFile, RemovingADayWithoutANoteStillRewritesTheFile) {
    WriteBytes(note::kBackupFileName, {1, 2, 3});
    const Bytes old = FileOf({MakeRecord(kA, "a"), MakeRecord(kB, "b")});
    WriteBytes(note::kFileName, old);
    LoadDateTable();
    struct stat before {};
    ::stat(note::kFileName, &before);

    ShowDate(kE.year, kE.month, kE.day);
    ASSERT_TRUE(DeleteDayNote(paramCopy_).ok);
    struct stat after {};
    ::stat(note::kFileName, &after);
    // The bytes are the same before and after, so only a different inode shows that a new file
    // took the old one's place.
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_EQ(ReadBytes(note::kFileName), old);
    EXPECT_EQ(ReadBytes(note::kBackupFileName), old);
    EXPECT_EQ(Notes().recordCount, 2);
    EXPECT_EQ(NotesChangedOnDisk(), 1);
}

// A record is 550 bytes, so 1100 bytes are exactly two records with no tail, the control case, and
// 1000 bytes are one record plus 450 bytes of the next. The append must then start at 550, over
// the tail, and end the file at 1100.
TEST_F(NotesFile, TrailingPartialRecordIsIgnoredThenReplaced) {
    const struct {
        std::size_t length;
        int wholeRecords;
    } cases[] = {{1100, 2}, {1000, 1}};
    for (const auto& c : cases) {
        Notes() = NotesState{};
        const std::vector<NoteRecord> whole = {MakeRecord(kA, "a"), MakeRecord(kB, "b")};
        Bytes bytes = FileOf(whole);
        bytes.resize(c.length, 0x5C);
        WriteBytes(note::kFileName, bytes);

        LoadDateTable();
        EXPECT_EQ(Notes().recordCount, c.wholeRecords) << c.length;
        FlaggedList list;
        EXPECT_EQ(ReadFlaggedDates(list), c.wholeRecords) << c.length;

        // An append lands on the grid after the last whole record.
        ShowDate(kD.year, kD.month, kD.day, kD.flag);
        ASSERT_TRUE(SaveDayNote("appended", paramCopy_).ok);
        const auto records = RecordsOnDisk();
        EXPECT_EQ(ReadBytes(note::kFileName).size(), (c.wholeRecords + 1) * note::kRecordSize) << c.length;
        for (int i = 0; i < c.wholeRecords; ++i) EXPECT_EQ(records[i], whole[i]) << c.length;
        EXPECT_EQ(records.back(), MakeRecord(kD, "appended")) << c.length;
        EXPECT_EQ(TableInUse(), EntriesOnDisk()) << c.length;

        // A removal drops the partial tail.
        WriteBytes(note::kFileName, bytes);
        LoadDateTable();
        // This day has no note, so no whole record is dropped and any loss of length comes from
        // the tail alone.
        ShowDate(kE.year, kE.month, kE.day);
        ASSERT_TRUE(DeleteDayNote(paramCopy_).ok);
        EXPECT_EQ(ReadBytes(note::kFileName).size(), c.wholeRecords * note::kRecordSize) << c.length;
    }
}

// A large file is looked at in blocks and copied in runs: matches at the file's ends and on
// both sides of a block's edge must go, every other byte must stay.
TEST_F(NotesFile, RemovalFromALargeFileDropsExactlyTheDaysRecords) {
    // The indices sit at both ends of the file and on either side of multiples of 2048 and 8192.
    // They include neighbours, such as 8191 to 8193, and a lone match at 16999, the last record.
    const std::set<int> ofTheDay = {0, 2047, 2048, 8191, 8192, 8193, 16383, 16384, 16999};
    std::vector<NoteRecord> records, survivors;
    for (int i = 0; i < 17000; ++i) {
        // Each index gets its own date, 25 days in each of 12 months, so 300 records a year. Index
        // 16999 falls in 1956, so no filler date can meet kC in 1998 and be removed by mistake.
        const DateEntry e = ofTheDay.count(i) ? kC : DateEntry{1900 + i / 300, i / 25 % 12 + 1, i % 25 + 1, i % 4 + 1};
        // The text and the filler byte both follow the index, so a run copied from the wrong
        // offset shows up in the comparison.
        records.push_back(MakeRecord(e, std::to_string(i), static_cast<std::uint8_t>(i)));
        if (!ofTheDay.count(i)) survivors.push_back(records.back());
    }
    // The 300 trailing bytes are less than one record. They must be missing from the new file but
    // present in the backup, which keeps the old file byte for byte.
    const Bytes old = FileOf(records, 300);
    WriteBytes(note::kFileName, old);
    LoadDateTable();

    ShowDate(kC.year, kC.month, kC.day);
    ASSERT_TRUE(DeleteDayNote(paramCopy_).ok);
    EXPECT_TRUE(ReadBytes(note::kFileName) == FileOf(survivors));
    EXPECT_EQ(TableInUse(), EntriesOnDisk());
    EXPECT_TRUE(ReadBytes(note::kBackupFileName) == old);
}

// Goes past 500 records to show that neither the list nor the table stops at a round size. Dates
// are one per month, so index 502 is November 2041 with flag 502 % 4 + 1 = 3.
TEST_F(NotesFile, ManyRecordsAreAllKeptAndAllFlagged) {
    std::vector<NoteRecord> records;
    for (int i = 0; i < 503; ++i) records.push_back(MakeRecord({2000 + i / 12, i % 12 + 1, 5, i % 4 + 1}));
    WriteBytes(note::kFileName, FileOf(records));

    FlaggedList list;
    const int count = ReadFlaggedDates(list);
    EXPECT_EQ(count, 503);
    EXPECT_EQ(list[502].index, 502);
    for (int i : {0, 499, 500, 502}) EXPECT_EQ(FlagForDate(2000 + i / 12, i % 12 + 1, 5, list, count), i % 4 + 1) << i;

    LoadDateTable();
    EXPECT_EQ(Notes().recordCount, 503);
    EXPECT_EQ(TableInUse(), EntriesOnDisk());

    // Index 495 gives 2000 + 41 and month 3 + 1, so April 2041, a day near the end of the file.
    ShowDate(2000 + 495 / 12, 495 % 12 + 1, 5);
    LoadDayNote();
    EXPECT_EQ(Notes().found, 1);

    ShowDate(1997, 1, 1, note::kBlue);
    ASSERT_TRUE(SaveDayNote("one more", paramCopy_).ok);
    EXPECT_EQ(Notes().recordCount, 504);
    EXPECT_EQ(TableInUse(), EntriesOnDisk());
}

// With recordCount still 0, a save that relied on the table would append a second copy of kB or
// write over record 0. It has to find the day in the file itself and leave the table matching the
// disk.
TEST_F(NotesFile, SaveWithAStaleTableNeitherDuplicatesNorOverwrites) {
    WriteBytes(note::kFileName, FileOf({MakeRecord(kA, "a"), MakeRecord(kB, "b")}));
    // The table was never loaded.
    ShowDate(kB.year, kB.month, kB.day, kB.flag);
    ASSERT_TRUE(SaveDayNote("b2", paramCopy_).ok);
    EXPECT_EQ(EntriesOnDisk(), (std::vector{kA, kB}));
    EXPECT_EQ(RecordText(RecordsOnDisk()[1]), "b2");
    EXPECT_EQ(TableInUse(), EntriesOnDisk());
}

// Everything but the lookup scratch fields.
struct Snapshot {
    std::int32_t flagColour, defaultFlagSet, recordCount;
    std::vector<DateEntry> table;
    bool operator==(const Snapshot&) const = default;
};
// Copies the whole table, including entries beyond recordCount, so a stray write into an unused
// slot also makes two snapshots differ.
Snapshot Take() {
    const NotesState& s = Notes();
    return {s.flagColour, s.defaultFlagSet, s.recordCount, s.dateTable};
}

// A save that fails must put back the file, the table, the flag fields and the change mark. The
// flag is left unchosen so that a default filled in too early would show up in the snapshot.
TEST_F(NotesFile, FailedSaveChangesNothing) {
    // Seven notes of other days; the disk fills 246 bytes into the next record.
    static const Bytes kSeven = FileOf(std::vector<NoteRecord>(7, MakeRecord(kB, "other")));
    const struct {
        const char* name;
        void (*prepare)();
        rlim_t diskFullAt;  // 0: never
    } cases[] = {
        {"notes file cannot be opened", [] { std::filesystem::create_directory(note::kFileName); }, 0},
        {"disk full part-way through an append", [] { WriteBytes(note::kFileName, kSeven); }, 4096},
        {"disk full part-way through an append over a partial record",
         [] { WriteBytes(note::kFileName, FileOf(std::vector<NoteRecord>(7, MakeRecord(kB, "other")), 100)); }, 4096},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case leaves a directory under the notes file's name, and the later cases need
        // to write a regular file there.
        std::filesystem::remove_all(note::kFileName);
        Notes() = NotesState{};
        c.prepare();
        LoadDateTable();
        ShowDate(kA.year, kA.month, kA.day, note::kNoFlagChosen);
        const Snapshot before = Take();
        // The directory case has no bytes to compare, so the optional stays empty and the content
        // check is skipped.
        const std::optional<Bytes> bytes =
            std::filesystem::is_regular_file(note::kFileName) ? std::optional(ReadBytes(note::kFileName)) : std::nullopt;

        std::optional<testdir::FileSizeLimit> full;
        // Set only after the case's file is written and the state taken, and lifted right after
        // the save, so that the save alone meets the full disk.
        if (c.diskFullAt != 0) full.emplace(c.diskFullAt);
        const NotesIoResult result = SaveDayNote("lost", paramCopy_);
        full.reset();
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.reason.empty());
        EXPECT_EQ(Take(), before);
        if (bytes) {
            EXPECT_EQ(ReadBytes(note::kFileName), *bytes);
        }
        EXPECT_EQ(NotesChangedOnDisk(), 0);
    }
}

// The note matters more than the change mark. With no parameter file the save mustn't create one,
// and a file of 100 bytes is too short to hold a record and must be left as it is.
TEST_F(NotesFile, MissingOrShortParameterFileDoesNotStopASave) {
    for (const std::optional<Bytes>& parameter : {std::optional<Bytes>{}, std::optional<Bytes>{Bytes(100, 0)}}) {
        std::filesystem::remove(param::kFileName);
        if (parameter) WriteBytes(param::kFileName, *parameter);
        ShowDate(kA.year, kA.month, kA.day, kA.flag);
        EXPECT_TRUE(SaveDayNote("kept", paramCopy_).ok);
        EXPECT_EQ(RecordText(RecordsOnDisk()[0]), "kept");
        EXPECT_EQ(Exists(param::kFileName), parameter.has_value());
        if (parameter) {
            EXPECT_EQ(ReadBytes(param::kFileName), *parameter);
        }
    }
}

// Failures differ in what they mark: a removal whose work file can't be created still sets the
// change mark, while a failed save or a failure during the file switch leaves it at 0.
TEST_F(NotesFile, RemovalThatCannotStartLeavesTheFileAndStillMarksTheChange) {
    const Bytes old = FileOf({MakeRecord(kA), MakeRecord(kB)});
    WriteBytes(note::kFileName, old);
    std::filesystem::create_directory(note::kWorkFileName);  // the work file cannot be created
    LoadDateTable();
    ShowDate(kA.year, kA.month, kA.day);
    const Snapshot before = Take();

    const NotesIoResult result = DeleteDayNote(paramCopy_);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.reason.find("velds.wrk"), std::string::npos) << result.reason;
    EXPECT_EQ(Take(), before);
    EXPECT_EQ(ReadBytes(note::kFileName), old);
    EXPECT_EQ(NotesChangedOnDisk(), 1);
}

// A link to a missing file is treated like no file at all. Both cases succeed without making a
// backup or work file, but the change is still marked.
TEST_F(NotesFile, RemovalWithoutANotesFileHasNothingToDoAndIsNoFailure) {
    for (const bool danglingLink : {false, true}) {
        std::filesystem::remove(note::kFileName);
        if (danglingLink) std::filesystem::create_symlink("gone.tnf", note::kFileName);
        ClearNotesChanged();
        ShowDate(kA.year, kA.month, kA.day);
        const Snapshot before = Take();
        EXPECT_TRUE(DeleteDayNote(paramCopy_).ok) << danglingLink;
        EXPECT_EQ(Take(), before) << danglingLink;
        EXPECT_FALSE(Exists(note::kBackupFileName)) << danglingLink;
        EXPECT_FALSE(Exists(note::kWorkFileName)) << danglingLink;
        EXPECT_EQ(NotesChangedOnDisk(), 1) << danglingLink;
    }
}

// The removal's file switch, among the steps of the file layer's seam.
const std::vector<std::string> kSwitchSteps = {"remove velds.tmp", "keep velds.tmp", "rename velds.wrk"};
bool IsSwitchStep(std::string_view step) { return std::ranges::find(kSwitchSteps, step) != kSwitchSteps.end(); }

TEST_F(NotesFile, NotesFileHoldsTheOldOrTheNewSetThroughoutTheSwitch) {
    const Bytes old = FileOf({MakeRecord(kA), MakeRecord(kB), MakeRecord(kC)});
    const Bytes survivors = FileOf({MakeRecord(kA), MakeRecord(kC)});
    WriteBytes(note::kFileName, old);
    LoadDateTable();
    ShowDate(kB.year, kB.month, kB.day);

    std::vector<std::string> steps;
    // The hook is called before each step is carried out and its return value decides whether the
    // step goes ahead. At all three switch steps, the final rename included, the old file must
    // still be in place and the work file already complete, so a stop at any of them loses
    // nothing.
    fileio::SetStepHook([&](std::string_view step) {
        if (!IsSwitchStep(step)) return true;
        steps.emplace_back(step);
        EXPECT_EQ(ReadBytes(note::kFileName), old) << step;
        EXPECT_EQ(ReadBytes(note::kWorkFileName), survivors) << step;
        return true;
    });
    ASSERT_TRUE(DeleteDayNote(paramCopy_).ok);
    EXPECT_EQ(steps, kSwitchSteps);
    EXPECT_EQ(ReadBytes(note::kFileName), survivors);
    EXPECT_EQ(ReadBytes(note::kBackupFileName), old);
}

// Refuses one switch step per round. The work file must be cleaned up, the table must still
// describe the old file and the reason must name the step that failed.
TEST_F(NotesFile, FailureBetweenSwitchStepsKeepsTheOldFileAndTable) {
    for (const char* failing : {"remove velds.tmp", "keep velds.tmp", "rename velds.wrk"}) {
        const Bytes old = FileOf({MakeRecord(kA), MakeRecord(kB), MakeRecord(kC)});
        WriteBytes(note::kFileName, old);
        // Gives the "remove velds.tmp" step an older backup to act on.
        WriteBytes(note::kBackupFileName, {9, 9});
        ClearNotesChanged();
        LoadDateTable();
        ShowDate(kB.year, kB.month, kB.day);
        const Snapshot before = Take();

        fileio::SetStepHook([failing](std::string_view step) { return step != failing; });
        const NotesIoResult result = DeleteDayNote(paramCopy_);
        fileio::SetStepHook(nullptr);

        EXPECT_FALSE(result.ok) << failing;
        EXPECT_NE(result.reason.find(failing), std::string::npos) << result.reason;
        EXPECT_EQ(ReadBytes(note::kFileName), old) << failing;
        EXPECT_EQ(Take(), before) << failing;
        EXPECT_FALSE(Exists(note::kWorkFileName)) << failing;
        EXPECT_EQ(NotesChangedOnDisk(), 0) << failing;
    }
}

// A removal holds a lock on its work file from its creation to the end of the file switch, and
// never deletes a work file whose lock another process holds.
TEST_F(NotesFile, ARemovalNeverDeletesAWorkFileAnotherRemovalIsWriting) {
    const Bytes old = FileOf({MakeRecord(kA), MakeRecord(kB)});
    WriteBytes(note::kFileName, old);
    LoadDateTable();
    ShowDate(kA.year, kA.month, kA.day);
    // An flock lock belongs to the open file, not to the process, so a second open here competes
    // with the removal's lock just as another program would. LOCK_NB makes the attempt fail at
    // once instead of waiting for a lock that this same thread holds.
    auto heldElsewhere = [] {
        const int fd = ::open(note::kWorkFileName, O_RDONLY);
        const bool held = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0;
        if (fd >= 0) ::close(fd);
        return held;
    };
    std::vector<std::string> held;
    fileio::SetStepHook([&](std::string_view step) {
        if (IsSwitchStep(step) && heldElsewhere()) held.emplace_back(step);
        return true;
    });
    ASSERT_TRUE(DeleteDayNote(paramCopy_).ok);
    fileio::SetStepHook(nullptr);
    EXPECT_EQ(held, kSwitchSteps);

    // Another removal's work file, locked by it (another open file here), is left to it.
    const Bytes theirs(3 * note::kRecordSize, 0x21);
    WriteBytes(note::kWorkFileName, theirs);
    const int theirLock = ::open(note::kWorkFileName, O_RDONLY);
    ASSERT_EQ(::flock(theirLock, LOCK_EX | LOCK_NB), 0);
    // The first removal has already dropped kA, so the contents to be preserved are those of now
    // and not of old.
    const Bytes now = ReadBytes(note::kFileName);
    ShowDate(kB.year, kB.month, kB.day);
    const NotesIoResult result = DeleteDayNote(paramCopy_);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.reason, "velds.wrk is being written by another copy of the program");
    EXPECT_EQ(ReadBytes(note::kWorkFileName), theirs);
    EXPECT_EQ(ReadBytes(note::kFileName), now);

    // Once it lets go, what it left is an abandoned work file like any other.
    ::close(theirLock);
    EXPECT_TRUE(DeleteDayNote(paramCopy_).ok);
    // Removing the last note leaves an empty notes file and does not delete it.
    EXPECT_TRUE(EntriesOnDisk().empty());
}

mode_t PermissionsOf(const char* name) {
    struct stat st {};
    EXPECT_EQ(::stat(name, &st), 0) << name;
    return st.st_mode & 07777;
}

// While it lives, this thread obeys file permissions even when it runs as root, as the user's
// program does: the capabilities that override them are left out of its effective set.
class ObeyingPermissions {
public:
    // Clears the bits only in the effective set. The permitted set keeps them, which is what lets
    // the destructor raise them again. All three capability numbers are below 32, so they lie in
    // the first of the two structures that this header version uses.
    ObeyingPermissions() {
        if (::syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) reduced[0].effective &= ~(1u << cap);
        active_ = ::syscall(SYS_capset, &header_, reduced) == 0;
    }
    // Restores only what was really changed. If reading or setting the capabilities failed,
    // active_ is false and there is nothing to undo.
    ~ObeyingPermissions() {
        if (active_) ::syscall(SYS_capset, &header_, saved_);
    }

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool active_ = false;
};

// The removal puts a newly created file in the old one's place, so the mode has to be carried over
// on purpose. 0604 and 0640 would reveal a fixed default mode. The backup must keep the mode as
// well.
TEST_F(NotesFile, RemovalKeepsTheFilesPermissions) {
    for (const mode_t permissions : {0600, 0640, 0604}) {
        WriteBytes(note::kFileName, FileOf({MakeRecord(kA), MakeRecord(kB)}));
        ASSERT_EQ(::chmod(note::kFileName, permissions), 0);
        LoadDateTable();
        ShowDate(kA.year, kA.month, kA.day);
        ASSERT_TRUE(DeleteDayNote(paramCopy_).ok);
        EXPECT_EQ(EntriesOnDisk(), (std::vector{kB}));
        EXPECT_EQ(PermissionsOf(note::kFileName), permissions) << std::oct << permissions;
        EXPECT_EQ(PermissionsOf(note::kBackupFileName), permissions) << std::oct << permissions;
    }
}

// Replacing a file by rename needs write permission on the directory, not on the file, so the
// system alone wouldn't stop this removal. It must check that the notes file can be opened for
// writing before it creates the work file, and report the same reason as a save.
TEST_F(NotesFile, AReadOnlyNotesFileRefusesARemovalAsItRefusesASave) {
    const Bytes old = FileOf({MakeRecord(kA, "a"), MakeRecord(kB, "b")});
    WriteBytes(note::kFileName, old);
    ASSERT_EQ(::chmod(note::kFileName, 0444), 0);
    LoadDateTable();
    ShowDate(kA.year, kA.month, kA.day, kA.flag);
    const Snapshot before = Take();

    // Without this, a test run as root could open the 0444 file for writing and neither call would
    // be refused.
    ObeyingPermissions asTheUser;
    const NotesIoResult save = SaveDayNote("changed", paramCopy_);
    const NotesIoResult removal = DeleteDayNote(paramCopy_);
    EXPECT_FALSE(save.ok);
    EXPECT_FALSE(removal.ok);
    EXPECT_EQ(removal.reason, save.reason);
    EXPECT_EQ(save.reason, "cannot open velds0.tnf: Permission denied");
    EXPECT_EQ(ReadBytes(note::kFileName), old);
    EXPECT_EQ(PermissionsOf(note::kFileName), 0444u);
    EXPECT_FALSE(Exists(note::kWorkFileName));
    EXPECT_EQ(Take(), before);
}

// Opening an existing name for writing follows links: it would overwrite "elsewhere" or create
// "nowhere". The removal must clear the name and create its own file there, which is also why the
// notes file must not end up as a link.
TEST_F(NotesFile, RemovalMakesItsWorkFileNewAndNeverWritesThroughWhatIsThere) {
    const Bytes old = FileOf({MakeRecord(kA), MakeRecord(kB)});
    const Bytes elsewhere = {'k', 'e', 'e', 'p'};
    const struct {
        const char* name;
        void (*leave)();
    } cases[] = {
        {"a link to another file", [] { std::filesystem::create_symlink("elsewhere", note::kWorkFileName); }},
        {"a link to nowhere", [] { std::filesystem::create_symlink("nowhere", note::kWorkFileName); }},
        {"a file left behind", [] { WriteBytes(note::kWorkFileName, Bytes(700, 0x33)); }},
    };
    for (const auto& c : cases) {
        WriteBytes(note::kFileName, old);
        WriteBytes("elsewhere", elsewhere);
        c.leave();
        LoadDateTable();
        ShowDate(kA.year, kA.month, kA.day);
        EXPECT_TRUE(DeleteDayNote(paramCopy_).ok) << c.name;
        EXPECT_EQ(ReadBytes("elsewhere"), elsewhere) << c.name;
        EXPECT_FALSE(Exists("nowhere")) << c.name;
        EXPECT_EQ(EntriesOnDisk(), (std::vector{kB})) << c.name;
        EXPECT_FALSE(std::filesystem::is_symlink(note::kFileName)) << c.name;
        // The link check looks at the name itself, so a leftover link whose target is missing is
        // noticed too.
        EXPECT_FALSE(std::filesystem::is_symlink(note::kWorkFileName) || Exists(note::kWorkFileName)) << c.name;
    }
}

// The backup and work file belong beside the link's target, in kept/, and not beside the link.
// That keeps the final rename within one directory and lets the link go on pointing at the current
// notes.
TEST_F(NotesFile, ANotesFileReachedByALinkIsReplacedWhereItLiesAndTheLinkStays) {
    std::filesystem::create_directory("kept");
    const Bytes old = FileOf({MakeRecord(kA), MakeRecord(kB), MakeRecord(kC)});
    WriteBytes("kept/notes.tnf", old);
    std::filesystem::create_symlink("kept/notes.tnf", note::kFileName);
    LoadDateTable();

    ShowDate(kB.year, kB.month, kB.day);
    ASSERT_TRUE(DeleteDayNote(paramCopy_).ok);
    ShowDate(kD.year, kD.month, kD.day, kD.flag);
    ASSERT_TRUE(SaveDayNote("through the link", paramCopy_).ok);

    EXPECT_TRUE(std::filesystem::is_symlink(note::kFileName));
    EXPECT_EQ(std::filesystem::read_symlink(note::kFileName), "kept/notes.tnf");
    EXPECT_EQ(EntriesOnDisk(), (std::vector{kA, kC, kD}));
    EXPECT_EQ(ReadBytes("kept/velds.tmp"), old);
    EXPECT_FALSE(Exists(note::kBackupFileName));
    EXPECT_FALSE(Exists("kept/velds.wrk"));
    EXPECT_EQ(TableInUse(), EntriesOnDisk());
}

TEST_F(NotesFile, ANotesFileThatIsNoRegularFileIsRefusedWithoutWaiting) {
    const struct {
        const char* name;
        bool (*make)();
    } cases[] = {
        {"FIFO", [] { return ::mkfifo(note::kFileName, 0600) == 0; }},
        {"endless device", [] { return ::symlink("/dev/zero", note::kFileName) == 0; }},
        {"directory", [] { return ::mkdir(note::kFileName, 0700) == 0; }},
    };
    for (const auto& c : cases) {
        // Acts on the name itself, so it removes the link from the device case and not the device
        // it points to.
        std::filesystem::remove_all(note::kFileName);
        ClearNotesChanged();  // the last case's removal marked a change
        ASSERT_TRUE(c.make()) << c.name;
        // Only a guard: an operation that waits on the FIFO or reads the device without end
        // ends the test program instead of hanging it.
        ::alarm(20);
        LoadDateTable();
        EXPECT_EQ(Notes().recordCount, 0) << c.name;
        FlaggedList list;
        EXPECT_EQ(ReadFlaggedDates(list), 0) << c.name;
        ShowDate(kA.year, kA.month, kA.day, kA.flag);
        LoadDayNote();
        EXPECT_EQ(Notes().found, 0) << c.name;
        const Snapshot before = Take();
        const NotesIoResult save = SaveDayNote("text", paramCopy_);
        EXPECT_EQ(Take(), before) << c.name;
        // Has to be checked between the two calls, because the removal below marks a change even
        // when it is refused.
        EXPECT_EQ(NotesChangedOnDisk(), 0) << c.name;
        const NotesIoResult removal = DeleteDayNote(paramCopy_);
        ::alarm(0);
        EXPECT_FALSE(save.ok) << c.name;
        EXPECT_FALSE(save.reason.empty()) << c.name;
        EXPECT_FALSE(removal.ok) << c.name;
        EXPECT_NE(removal.reason.find("velds0.tnf"), std::string::npos) << removal.reason;
        EXPECT_FALSE(Exists(note::kWorkFileName)) << c.name;
        EXPECT_FALSE(Exists(note::kBackupFileName)) << c.name;
    }
}

}  // namespace

namespace {

// The directory is empty, so a general remove call, which also deletes empty directories, would
// succeed on it. The removal must fail instead, with the notes file and the table unchanged.
TEST_F(NotesFile, ARemovalNeverDeletesADirectoryNamedLikeItsWorkFiles) {
    for (const char* name : {note::kBackupFileName, note::kWorkFileName}) {
        SCOPED_TRACE(name);
        const Bytes old = FileOf({MakeRecord(kA), MakeRecord(kB)});
        WriteBytes(note::kFileName, old);
        std::filesystem::create_directory(name);
        Notes() = NotesState{};
        LoadDateTable();
        ShowDate(kA.year, kA.month, kA.day);
        const std::vector<DateEntry> table = TableInUse();

        EXPECT_FALSE(DeleteDayNote(paramCopy_).ok);
        EXPECT_TRUE(std::filesystem::is_directory(name));
        EXPECT_EQ(ReadBytes(note::kFileName), old);
        EXPECT_EQ(TableInUse(), table);
        std::filesystem::remove(name);
    }
}

// With a umask of 022, a file created with the usual 0666 would end up as 0644. Finding 0600
// therefore shows that the code asks for the narrow mode itself and doesn't depend on the user's
// umask.
TEST_F(NotesFile, FilesItMakesAreForTheUserAlone) {
    const mode_t umaskBefore = ::umask(022);
    const struct {
        const char* name;
        const char* file;
        void (*make)(param::Record&);
    } cases[] = {
        {"the samples", note::kFileName, [](param::Record&) { ASSERT_TRUE(CreateSampleNotes(10, 3, 1998)); }},
        {"the first note saved", note::kFileName,
         [](param::Record& copy) {
             ShowDate(kA.year, kA.month, kA.day, kA.flag);
             ASSERT_TRUE(SaveDayNote("mine", copy).ok);
         }},
        {"the settings at the start", param::kFileName, [](param::Record& copy) { ASSERT_TRUE(param::CreateAtStartup(copy)); }},
        {"the settings by a write", param::kFileName,
         [](param::Record& copy) {
             bool written = false;
             (void)param::UpdateOrCreate(copy, [](param::Record& r) { param::SetInt(r, param::kHomeX, 3); }, true, &written);
             ASSERT_TRUE(written);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(note::kFileName);
        // SetUp has already made this file, so it must go for the two settings cases to create it
        // anew. The saving case runs without it, which a save tolerates.
        std::filesystem::remove(param::kFileName);
        Notes() = NotesState{};
        c.make(paramCopy_);
        struct stat st {};
        ASSERT_EQ(::stat(c.file, &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
    ::umask(umaskBefore);
}

}  // namespace

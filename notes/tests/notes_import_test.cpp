// Notes brought in: iCalendar as other calendars write it and as the export writes it, the
// export's text form, days that already have a note, and input that must change nothing.

#include "notes/notes_import.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "notes/notes_export.h"
#include "notes/tests/export_fixture.h"
#include "tests/scoped_work_dir.h"

namespace {

using testdir::ReadBytes;
using testdir::WriteBytes;
namespace fs = std::filesystem;

// Copies the characters as they stand, with no conversion, so UTF-8 and single Windows-1252 bytes
// reach the file unchanged.
std::vector<std::uint8_t> BytesOf(std::string_view s) { return {s.begin(), s.end()}; }

// The events are pasted in unaltered between header and END:VCALENDAR, so each must end with its
// own CRLF or the closing line would run on from it.
std::string Calendar(const std::string& events) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Another//Calendar//EN\r\n" + events + "END:VCALENDAR\r\n";
}

// The UID is made from the length of the lines: two events of one calendar get different UIDs only
// when their lines differ in length, as they do here (40 and 43 characters in the timed case).
std::string Event(const std::string& lines) {
    return "BEGIN:VEVENT\r\nUID:x" + std::to_string(lines.size()) + "@elsewhere\r\nDTSTAMP:20240101T000000Z\r\n" + lines +
           "END:VEVENT\r\n";
}

// Calls the parser on strings, so neither a notes file nor a work folder is involved. The first,
// second and fourth calendars also check flags: BLUE is found behind the unknown category Work,
// and an event without a category gets purple.
TEST(NotesImport, EachAllDayEventOrTextEntryBecomesANote) {
    const struct {
        const char* name;
        std::string input;
        std::vector<note::ImportedNote> notes;
        // A count left out of a case is 0 and is still compared. In the Windows-1252 case the euro
        // sign becomes byte 0x80, while the check mark and the four-byte cake each become one "?",
        // so replaced is 2 and counts characters, not bytes.
        int replaced = 0, timed = 0, noDay = 0;
    } cases[] = {
        {"description with the summary as its first line, a category as the flag",
         Calendar(Event("DTSTART;VALUE=DATE:20240305\r\nSUMMARY:Dentist\r\nDESCRIPTION:Dentist\\nat ten\r\n"
                        "CATEGORIES:Work,BLUE\r\n")),
         {{2024, 3, 5, note::kBlue, "Dentist\r\nat ten"}}},
        {"the summary put before a description that does not begin with it",
         Calendar(Event("DTSTART;VALUE=DATE:20240306\r\nSUMMARY:Trip\r\nDESCRIPTION:pack\\, then go\r\n")),
         {{2024, 3, 6, note::kPurple, "Trip\r\npack, then go"}}},
        {"the summary alone; characters Windows-1252 has and has not",
         Calendar(Event("DTSTART;VALUE=DATE:20240307\r\nSUMMARY:Caf\xC3\xA9 \xE2\x82\xAC 5 \xE2\x9C\x93 \xF0\x9F\x8E\x82\r\n"
                        "CATEGORIES:green\r\n")),
         {{2024, 3, 7, note::kGreen, "Caf\xE9 \x80 5 ? ?"}}, 2},
        {"events with a time of day and on days that do not exist are left out",
         Calendar(Event("DTSTART:20240308T100000Z\r\nSUMMARY:Call\r\n") +
                  Event("DTSTART;VALUE=DATE:20240309\r\nSUMMARY:kept\r\n")),
         {{2024, 3, 9, note::kPurple, "kept"}}, 0, 1},
        {"the export's text form, a note's own empty line kept",
         "1998-03-10  red\nfirst\n\nthird \xE2\x80\x9Cq\xE2\x80\x9D\n\n1998-02-01  green\n\n1998-03-11  no flag\nx\n\n"
         "1998-02-30  blue\ngone\n\n",
         {{1998, 3, 10, note::kRed, "first\r\n\r\nthird \x93q\x94"},
          {1998, 2, 1, note::kGreen, ""},
          {1998, 3, 11, note::kPurple, "x"}},
         0, 0, 1},
    };
    for (const auto& c : cases) {
        const note::ImportParse parse = note::ParseNotesInput(c.input);
        // Stops the whole test at the first refused input, since the notes and counts compared
        // below mean nothing without a successful parse.
        ASSERT_TRUE(parse.ok) << c.name << ": " << parse.reason;
        EXPECT_EQ(parse.notes, c.notes) << c.name;
        EXPECT_EQ(parse.replaced, c.replaced) << c.name;
        EXPECT_EQ(parse.timed, c.timed) << c.name;
        EXPECT_EQ(parse.noDay, c.noDay) << c.name;
    }
}

// A day keeps its note and flag; a text it does not hold yet follows a blank line, one it
// holds is skipped, so importing the same file twice changes nothing the second time.
TEST(NotesImport, ADayThatHasANoteKeepsItAndGetsOnlyNewText) {
    testdir::ScopedWorkDir dir;
    // One day for each outcome: 5 March already holds the imported text, 6 March holds another, 7
    // March has a flag but no text, and 8 March has no record.
    WriteBytes(note::kFileName, FileOf({{2024, 3, 5, note::kRed, "Dentist"},
                                        {2024, 3, 6, note::kGreen, "old"},
                                        {2024, 3, 7, note::kBlue, ""}}));
    // Each flag given here for a day already stored differs from the stored one, so an import that
    // took over the flag would show up in the byte comparison.
    WriteBytes("in.txt", BytesOf("2024-03-05  blue\nDentist\n\n2024-03-06  purple\nnew\n\n2024-03-07  purple\nfilled\n\n"
                                 "2024-03-08  purple\nadded\n\n"));
    // The blank line goes only between two texts: "old" and "new" are joined by two CRLFs, while
    // the empty note of 7 March becomes "filled" with nothing before it.
    const std::vector<std::uint8_t> want = FileOf({{2024, 3, 5, note::kRed, "Dentist"},
                                                   {2024, 3, 6, note::kGreen, "old\r\n\r\nnew"},
                                                   {2024, 3, 7, note::kBlue, "filled"},
                                                   {2024, 3, 8, note::kPurple, "added"}});
    const note::ImportResult first = note::ImportNotes("in.txt");
    ASSERT_TRUE(first.ok) << first.reason;
    EXPECT_EQ(ReadBytes(note::kFileName), want);
    // Filling the empty note of 7 March counts as appended, together with 6 March; only a day
    // without any record counts as added.
    EXPECT_EQ(first.added, 1);
    EXPECT_EQ(first.appended, 2);
    EXPECT_EQ(first.same, 1);

    // 6 March now holds "old", a blank line and "new". The import has to find "new" inside that
    // longer text, not compare whole notes, for all four days to count as the same.
    const note::ImportResult again = note::ImportNotes("in.txt");
    ASSERT_TRUE(again.ok) << again.reason;
    EXPECT_EQ(ReadBytes(note::kFileName), want);
    EXPECT_EQ(again.same, 4);
}

// The export's fixture written out both ways and brought back into an empty data folder: a
// file of one note a day on real days with shown flags comes back byte for byte; the whole
// fixture comes back with its two notes of one day joined, the unshown flag as the default
// one and the day that does not exist left out.
TEST(NotesImport, AnExportImportedIntoAnEmptyDataFolderGivesBackTheNotes) {
    // The literal is split after \x80 because a hex escape takes in every hex digit that follows,
    // and the 5 would become part of it.
    const std::vector<FixtureNote> oneADay = {
        {1998, 2, 1, note::kGreen, ""},
        {1998, 3, 10, note::kRed, "Caf\xE9 \x80" "5 \x93quoted\x94\r\nline two"},
        {1998, 3, 11, note::kBlue, "no flag shown"},
        {1999, 12, 31, note::kPurple, "Ende \xFC\xDF \x96 fin"},
    };
    // The backslash of the second note is a single character. iCalendar text writes it doubled, so
    // it comes back single only if export and import agree on the escaping.
    const std::vector<FixtureNote> joined = {
        {1998, 2, 1, note::kGreen, ""},
        {1998, 3, 10, note::kRed, "Caf\xE9 \x80" "5 \x93quoted\x94\r\nline two\r\n\r\nsecond note, same day; back\\slash"},
        {1998, 3, 11, note::kPurple, "no flag shown"},
        {1999, 12, 31, note::kPurple, "Ende \xFC\xDF \x96 fin"},
    };
    const struct {
        const char* name;
        std::vector<std::uint8_t> notes, back;
    } cases[] = {
        {"one note a day", FileOf(oneADay), FileOf(oneADay)},
        {"the export's fixture", FixtureFile(), FileOf(joined)},
    };
    for (const auto& c : cases)
        for (const char* exported : {"notes.ics", "notes.txt"}) {
            testdir::ScopedWorkDir dir;
            // Export and import both use the notes file of the current folder. With separate
            // folders the import starts with no notes; in the export's own folder it would find
            // every text already there and prove nothing.
            fs::create_directory("from");
            fs::create_directory("to");
            fs::current_path("from");
            WriteBytes(note::kFileName, c.notes);
            const note::ExportResult out = note::ExportNotes(std::string("../") + exported, 889488000);
            ASSERT_TRUE(out.ok) << out.reason;
            fs::current_path("../to");
            const note::ImportResult in = note::ImportNotes(std::string("../") + exported);
            ASSERT_TRUE(in.ok) << c.name << ", " << exported << ": " << in.reason;
            EXPECT_EQ(ReadBytes(note::kFileName), c.back) << c.name << ", " << exported;
            // Leaves "to" while dir still exists, so the work folder is current again when dir is
            // destroyed.
            fs::current_path("..");
        }
}

TEST(NotesImport, BadInputGetsAClearMessageAndChangesNothing) {
    testdir::ScopedWorkDir dir;
    const std::vector<std::uint8_t> notes = FileOf({{2024, 3, 5, note::kRed, "kept"}});
    // A literal passed as text ends at its first NUL, which is why nul.txt is written below as a
    // list of bytes.
    const auto write = [](const char* name, const std::string& text) { WriteBytes(name, BytesOf(text)); };
    write("plain.txt", "just some words\n");
    write("empty.ics", "");
    // A good event for the day of the kept note comes before the bad line, so an import that
    // stored events as it read them would alter the notes file.
    write("broken.ics", Calendar(Event("DTSTART;VALUE=DATE:20240305\r\nSUMMARY:ok\r\n") + "this is not a line\r\n"));
    write("cut.ics", "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20240305\r\n");
    // The second event lacks its DTSTART; the message counts events from 1 and quotes the summary
    // so the user can find it.
    write("undated.ics", Calendar(Event("DTSTART;VALUE=DATE:20240305\r\nSUMMARY:ok\r\n") + Event("SUMMARY:When?\r\n")));
    WriteBytes("nul.txt", {'2', '0', '2', '4', '-', '0', '3', '-', '0', '6', ' ', ' ', 'r', 'e', 'd', '\n', 'a', 0, 'b', '\n'});
    // An ordinary blocking open of a FIFO for reading waits for a writer, and none comes here: an
    // import that opened it that way would hang the test.
    ASSERT_EQ(::mkfifo("pipe.ics", 0600), 0);
    { std::FILE* f = std::fopen("huge.ics", "wb"); std::fclose(f); }
    // The shift is done in 64 bits because 2 << 30 is 2147483648, one more than a 32-bit int
    // holds.
    ASSERT_EQ(::truncate("huge.ics", std::int64_t{2} << 30), 0);  // 2 GB, sparse
    const struct {
        const char* file;
        const char* says;
    } cases[] = {
        {"plain.txt", "neither an iCalendar file nor notes exported as text"},
        {"empty.ics", "empty"},
        {"broken.ics", "lines that cannot be read"},
        {"cut.ics", "ends before its END:VCALENDAR"},
        {"undated.ics", "event 2 (\"When?\") has no date"},
        {"pipe.ics", "not a regular file"},
        {"huge.ics", "2048 MB, more than the 256 MB"},
        {"missing.ics", "No such file"},
        {"nul.txt", "NUL bytes"},
    };
    for (const auto& c : cases) {
        // Written anew for each case, so that damage done by one input is not blamed on the next.
        WriteBytes(note::kFileName, notes);
        const note::ImportResult result = note::ImportNotes(c.file);
        EXPECT_FALSE(result.ok) << c.file;
        EXPECT_NE(result.reason.find(c.says), std::string::npos) << c.file << ": " << result.reason;
        EXPECT_EQ(ReadBytes(note::kFileName), notes) << c.file;
    }
    EXPECT_FALSE(fs::exists(std::string(note::kFileName) + ".new"));
}

}  // namespace

// The notes written out: a small Notes file exported and the result read back, the iCalendar
// file through the same library that any calendar program would parse it with.

#include "notes/notes_export.h"

#include <gtest/gtest.h>
#include <libical/ical.h>
#include <sys/stat.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "notes/tests/export_fixture.h"
#include "tests/scoped_work_dir.h"

namespace {

namespace fs = std::filesystem;
using testdir::ReadBytes;
using testdir::WriteBytes;

// A data directory, entered, inside a fresh folder: the export writes beside it ("../notes.ics"),
// never into it.
class ScopedWorkDir {
public:
    // outer_ is built before this body runs, so "data" is made inside the fresh folder and ".."
    // from then on means that folder.
    ScopedWorkDir() {
        fs::create_directory("data");
        fs::current_path("data");
    }

private:
    testdir::ScopedWorkDir outer_;
};

// One event reduced to text, so that whole lists can be compared in one step. A property the event
// lacks becomes an empty string and cannot be told from an empty one.
struct ParsedEvent {
    std::string uid, start, end, summary, description, categories;
    bool operator==(const ParsedEvent&) const = default;
};

// GoogleTest prints the events through this when a comparison fails.
std::ostream& operator<<(std::ostream& os, const ParsedEvent& e) {
    return os << e.uid << " " << e.start << ".." << e.end << " [" << e.categories << "] " << e.summary << " | " << e.description;
}

// A value that carries a time gets a trailing "T". The expected plain dates therefore also prove
// that the events are all-day ones: "1998-02-01" would not equal "1998-02-01T".
std::string DateText(icaltimetype t) {
    char s[16];
    std::snprintf(s, sizeof s, "%04d-%02d-%02d%s", t.year, t.month, t.day, t.is_date ? "" : "T");
    return s;
}

// Takes the first property of the kind, read with the getter that belongs to it. The result is a
// copy, so it outlives the calendar that ParseEvents frees.
std::string Text(icalcomponent* c, icalproperty_kind kind, const char* (*get)(const icalproperty*)) {
    icalproperty* p = icalcomponent_get_first_property(c, kind);
    return p ? get(p) : "";
}

// Returns the events in the order of the file, so comparing the list checks the order too.
// Complaints are gathered in `problems`, which stays empty for a sound calendar.
std::vector<ParsedEvent> ParseEvents(const std::string& ics, std::string& problems) {
    icalcomponent* calendar = icalparser_parse_string(ics.c_str());
    if (!calendar) {
        problems = "not iCalendar";
        return {};
    }
    // libical keeps going past a line it cannot parse and records an error in the component, so a
    // calendar that was returned is not yet proof of a correct file.
    if (icalcomponent_count_errors(calendar) != 0) problems = "errors in the calendar";
    if (!icalcomponent_get_first_property(calendar, ICAL_VERSION_PROPERTY) ||
        !icalcomponent_get_first_property(calendar, ICAL_PRODID_PROPERTY)) {
        problems += " no VERSION or PRODID";
    }
    std::vector<ParsedEvent> events;
    for (icalcomponent* e = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
        // iCalendar requires a DTSTAMP in these events. Its presence is checked but not its value,
        // which is no part of ParsedEvent.
        if (!icalcomponent_get_first_property(e, ICAL_DTSTAMP_PROPERTY)) problems += " an event without DTSTAMP";
        events.push_back({Text(e, ICAL_UID_PROPERTY, icalproperty_get_uid), DateText(icalcomponent_get_dtstart(e)), DateText(icalcomponent_get_dtend(e)),
                          Text(e, ICAL_SUMMARY_PROPERTY, icalproperty_get_summary),
                          Text(e, ICAL_DESCRIPTION_PROPERTY, icalproperty_get_description),
                          Text(e, ICAL_CATEGORIES_PROPERTY, icalproperty_get_categories)});
    }
    icalcomponent_free(calendar);
    return events;
}

std::string FileText(const std::string& name) {
    const std::vector<std::uint8_t> bytes = ReadBytes(name);
    return std::string(bytes.begin(), bytes.end());
}

// The fixture has six records. The five with a real date become events; 30 February cannot be an
// all-day event and is counted as left out.
TEST(NotesExport, ICalendarHoldsOneAllDayEventPerNoteWithItsTextAndFlag) {
    ScopedWorkDir dir;
    WriteBytes(note::kFileName, FixtureFile());
    struct stat before {};
    ASSERT_EQ(::stat(note::kFileName, &before), 0);

    const note::ExportResult result = note::ExportNotes("../notes.ics", 889488000);
    ASSERT_TRUE(result.ok) << result.reason;
    EXPECT_EQ(result.written, 5);
    EXPECT_EQ(result.leftOut, 1);  // 30 February

    std::string problems;
    const std::vector<ParsedEvent> events = ParseEvents(FileText("../notes.ics"), problems);
    EXPECT_EQ(problems, "");
    // The UID is the date and the note's number within that day, so the two notes of 10 March get
    // -1 and -2. The end is the day after, as iCalendar's end date is exclusive: 31 December 1999
    // ends on 2000-01-01. The summary is the note's first line, or the flag's name when there is
    // no text, and flag 7 gives no category. Text arrives as UTF-8 with LF line breaks.
    const std::vector<ParsedEvent> expected = {
        {"19980201-1@velmora-desktop", "1998-02-01", "1998-02-02", "Green flag", "", "Green"},
        {"19980310-1@velmora-desktop", "1998-03-10", "1998-03-11", "Caf\u00E9 \u20AC5 \u201Cquoted\u201D", "Caf\u00E9 \u20AC5 \u201Cquoted\u201D\nline two", "Red"},
        {"19980310-2@velmora-desktop", "1998-03-10", "1998-03-11", "second note, same day; back\\slash", "second note, same day; back\\slash", "Blue"},
        {"19980311-1@velmora-desktop", "1998-03-11", "1998-03-12", "no flag shown", "no flag shown", ""},
        {"19991231-1@velmora-desktop", "1999-12-31", "2000-01-01", "Ende \u00FC\u00DF \u2013 fin", "Ende \u00FC\u00DF \u2013 fin", "Purple"},
    };
    EXPECT_EQ(events, expected);

    // Only read: the same bytes, not even touched.
    EXPECT_EQ(ReadBytes(note::kFileName), FixtureFile());
    struct stat after {};
    ASSERT_EQ(::stat(note::kFileName, &after), 0);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    // The nanoseconds catch a rewrite within the same second, which the whole seconds would miss.
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
}

// A text file needs no valid date, so 30 February is listed here and all six records count as
// written.
TEST(NotesExport, TextListsEveryNoteByDateWithItsFlag) {
    ScopedWorkDir dir;
    WriteBytes(note::kFileName, FixtureFile());
    const note::ExportResult result = note::ExportNotes("../notes.txt", 0);
    ASSERT_TRUE(result.ok) << result.reason;
    EXPECT_EQ(result.written, 6);
    // The whole file is compared. A note is a line with date and flag, its text if it has any, and
    // a blank line; the flag-only note of 1 February thus has the blank line right after its
    // heading. The two notes of 10 March keep their order in the file, red before blue.
    EXPECT_EQ(FileText("../notes.txt"),
              "1998-02-01  green\n"
              "\n"
              "1998-02-30  red\n"
              "a day that does not exist\n"
              "\n"
              "1998-03-10  red\n"
              "Caf\u00E9 \u20AC5 \u201Cquoted\u201D\n"
              "line two\n"
              "\n"
              "1998-03-10  blue\n"
              "second note, same day; back\\slash\n"
              "\n"
              "1998-03-11  no flag\n"
              "no flag shown\n"
              "\n"
              "1999-12-31  purple\n"
              "Ende \u00FC\u00DF \u2013 fin\n"
              "\n");
}

TEST(NotesExport, WritesNothingWhenTheNotesCannotBeReadOrTheTargetIsTheNotesFile) {
    ScopedWorkDir dir;
    // There is no Notes file yet. The search takes that as holding no notes, but an export has to
    // fail and leave no empty target behind.
    note::ExportResult result = note::ExportNotes("../notes.ics", 0);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.reason.find("No such file"), std::string::npos) << result.reason;
    EXPECT_FALSE(testdir::Exists("../notes.ics"));

    WriteBytes(note::kFileName, FixtureFile());
    // A hard link is the same file under a second name outside the data directory, so comparing
    // paths would not reveal it. Writing to it would destroy the notes being read.
    ASSERT_EQ(::link(note::kFileName, "../same.ics"), 0);
    result = note::ExportNotes("../same.ics", 0);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(ReadBytes(note::kFileName), FixtureFile());
}

// The last extension decides, whatever its case. A bare "ics" has no dot and so no extension, and
// "a.ics.txt" ends in .txt.
TEST(NotesExport, FormatFollowsTheFileName) {
    EXPECT_EQ(note::FormatForFileName("a.ics"), note::ExportFormat::ICalendar);
    EXPECT_EQ(note::FormatForFileName("/x/NOTES.ICS"), note::ExportFormat::ICalendar);
    EXPECT_EQ(note::FormatForFileName("ics"), note::ExportFormat::Text);
    EXPECT_EQ(note::FormatForFileName("a.ics.txt"), note::ExportFormat::Text);
}

// Every name in the folder, for "nothing else was made".
std::vector<std::string> Names(const fs::path& folder) {
    // A directory is listed in no particular order, so the names are sorted to let two listings be
    // compared.
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// What a name is: its kind, and a regular file's bytes.
std::string Snapshot(const std::string& name) {
    // symlink_status looks at the name itself and does not follow a link. The link test comes
    // first, so a link is described by where it points and not by its target's contents.
    const fs::file_status st = fs::symlink_status(name);
    if (fs::is_symlink(st)) return "link to " + fs::read_symlink(name).string();
    if (fs::is_regular_file(st)) {
        const std::vector<std::uint8_t> bytes = ReadBytes(name);
        return "file " + std::string(bytes.begin(), bytes.end());
    }
    if (!fs::exists(st)) return "nothing";
    // FIFOs, directories and devices are not opened: reading a FIFO without a writer would block
    // the test itself.
    return "other";
}

// Runs `run` in a child that must finish within two seconds: a FIFO opened for writing would
// leave it waiting for a reader for ever.
bool FinishesSoon(const std::function<bool()>& run) {
    // The child works on a copy of the memory, so nothing `run` assigns reaches the parent; the
    // exit status is the one answer that comes back. Changes to files are real and can be checked
    // afterwards.
    const pid_t child = ::fork();
    // _exit skips exit handlers and the flushing of inherited output buffers, which belong to the
    // parent's test run.
    if (child == 0) _exit(run() ? 0 : 1);
    // 200 looks with 10 ms between them make the two seconds.
    for (int i = 0; i < 200; ++i) {
        int status = 0;
        // waitpid gives 0 while the child still runs. A child that crashed or was ended by a
        // signal counts as a failure, just like one whose `run` returned false.
        if (::waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        ::usleep(10000);
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // The killed child has been waited for, so it does not stay behind as a zombie.
    return false;
}

// The notes in date order, one date's notes in file order, however few places a pass may hold:
// one pass, several, one note a pass, and a file that is in order already.
TEST(NotesExport, NotesGoOutInDateOrderWhateverThePassSize) {
    struct Day {
        int year, month, day;
    };
    // Three notes share 10 March 1998 and two share 31 December 1997. With one or two places a
    // pass, the three equal dates have to be split between passes without losing or repeating one.
    const std::vector<Day> unsorted = {{1999, 1, 2}, {1998, 3, 10}, {1998, 3, 10}, {1997, 12, 31}, {1998, 3, 9},
                                       {1998, 3, 10}, {1999, 1, 1},  {1997, 12, 31}, {1998, 2, 28}};
    const std::vector<Day> sorted = {{1997, 1, 1}, {1997, 1, 1}, {1997, 5, 3}, {1998, 1, 1}, {1998, 1, 2}};
    // Just the first two are out of order: the second record belongs first, and the rest follow by
    // date.
    const std::vector<Day> secondFirst = {{1998, 5, 1}, {1998, 1, 1}, {1998, 6, 1}, {1998, 7, 1}, {1998, 8, 1}};
    for (const std::vector<Day>* days : {&unsorted, &sorted, &secondFirst}) {
        // 5 is exactly the length of the two shorter lists, and 100 has room for any of the three
        // in a single pass.
        for (const std::size_t perPass : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{4}, std::size_t{5}, std::size_t{100}}) {
            SCOPED_TRACE((days == &sorted ? "in order, " : "out of order, ") + std::to_string(days->size()) + " notes, " +
                         std::to_string(perPass) + " a pass");
            ScopedWorkDir dir;
            std::vector<std::uint8_t> bytes;
            for (std::size_t i = 0; i < days->size(); ++i) {
                NoteRecord r{};
                SetRecordInt(r, note::kYear, (*days)[i].year);
                SetRecordInt(r, note::kMonth, (*days)[i].month);
                SetRecordInt(r, note::kDay, (*days)[i].day);
                // Notes of one day would otherwise be identical; the index put in the text field
                // shows which of them came out when.
                SetRecordInt(r, note::kText, static_cast<std::int32_t>(i));  // which record it is
                bytes.insert(bytes.end(), r.begin(), r.end());
            }
            WriteBytes(note::kFileName, bytes);
            std::vector<std::int32_t> expected(days->size());
            for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = static_cast<std::int32_t>(i);
            // The stable sort leaves equal dates in index order, which is file order. For the
            // unsorted list this gives 3, 7, 8, 4, 1, 2, 5, 6, 0.
            std::stable_sort(expected.begin(), expected.end(), [&](std::int32_t a, std::int32_t b) {
                const Day& x = (*days)[static_cast<std::size_t>(a)];
                const Day& y = (*days)[static_cast<std::size_t>(b)];
                return std::tie(x.year, x.month, x.day) < std::tie(y.year, y.month, y.day);
            });

            NotesFileReader reader;
            std::vector<std::int32_t> order;
            EXPECT_TRUE(note::ForEachInDateOrder(reader, perPass, [&](const NoteRecord& r) {
                order.push_back(RecordInt(r, note::kText));
                // Returning true asks for the next note.
                return true;
            }));
            EXPECT_EQ(order, expected);
        }
    }
}

// Covers three kinds of target: places inside the data directory however they are spelled, other
// names for the program's own files, and things that are not regular files. Each must be refused
// for the expected reason, with files and folders left as they were.
TEST(NotesExport, RefusesEveryTargetThatIsNotItsOwnFileAndTouchesNothing) {
    struct Case {
        const char* what;
        std::string target;
        // Sets up what the case needs, or is null. A plain function pointer takes lambdas without
        // captures, and the void result is what ASSERT_EQ requires, since it leaves its function
        // by a bare return.
        void (*make)();
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"the settings", param::kFileName, nullptr, "inside the data directory"},
        {"the notes", note::kFileName, nullptr, "inside the data directory"},
        {"the work file", note::kWorkFileName, [] { WriteBytes(note::kWorkFileName, {1, 2}); }, "inside the data directory"},
        {"the old notes", note::kBackupFileName, nullptr, "inside the data directory"},
        {"the lock file", ".velmora-desktop.lock", [] { WriteBytes(".velmora-desktop.lock", {}); }, "inside the data directory"},
        {"a new file in the data directory", "fresh.txt", nullptr, "inside the data directory"},
        {"a file below it", "sub/notes.ics", [] { fs::create_directory("sub"); }, "inside the data directory"},
        {"the data directory by a way round", "../data/../data/x.txt", nullptr, "inside the data directory"},
        {"a link to the data directory", "../in/x.txt", [] { fs::create_directory_symlink("data", "../in"); },
         "inside the data directory"},
        {"the settings by another name", "../settings.txt",
         [] { ASSERT_EQ(::link(param::kFileName, "../settings.txt"), 0); }, "own file velds0.set"},
        {"the notes by another name", "../notes.ics", [] { ASSERT_EQ(::link(note::kFileName, "../notes.ics"), 0); },
         "the notes file itself"},
        {"a link to the settings", "../link.txt", [] { fs::create_symlink("data/velds0.set", "../link.txt"); },
         "symbolic link"},
        {"a link to a file of the user's", "../link.txt",
         [] {
             // The link's target exists and is an ordinary file, so the refusal has to be for the
             // link itself. A relative link is resolved from its own folder, hence "mine.txt"
             // without "../".
             WriteBytes("../mine.txt", {'m'});
             fs::create_symlink("mine.txt", "../link.txt");
         },
         "symbolic link"},
        {"a FIFO", "../pipe.txt", [] { ASSERT_EQ(::mkfifo("../pipe.txt", 0600), 0); }, "not a regular file"},
        {"a directory", "../folder.ics", [] { fs::create_directory("../folder.ics"); }, "not a regular file"},
        {"a device", "/dev/null", nullptr, "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so that what one `make` creates cannot affect the next.
        ScopedWorkDir dir;
        WriteBytes(note::kFileName, FixtureFile());
        WriteBytes(param::kFileName, std::vector<std::uint8_t>(param::kRecordSize, 5));
        WriteBytes(note::kBackupFileName, {9});
        // Runs after the files above are written, because the hard links need something to link
        // to, and before the snapshots, so that its own files count as already there.
        if (c.make) c.make();
        const std::string before = Snapshot(c.target);
        const std::vector<std::string> inside = Names("."), beside = Names("..");

        std::string reason;
        // The refusal and its reason are both judged in the child, since the result cannot be
        // carried back. A target that makes the export hang fails here instead of stopping the
        // whole test run.
        EXPECT_TRUE(FinishesSoon([&] {
            const note::ExportResult result = note::ExportNotes(c.target, 0);
            return !result.ok && result.reason.find(c.reason) != std::string::npos;
        })) << "refused as \"" << c.reason << "\", at once";
        // For a target that did not exist, both snapshots say "nothing".
        EXPECT_EQ(Snapshot(c.target), before);
        // Equal listings in both folders show that no half-written or temporary file was left.
        EXPECT_EQ(Names("."), inside);
        EXPECT_EQ(Names(".."), beside);
        EXPECT_EQ(ReadBytes(note::kFileName), FixtureFile());
        EXPECT_EQ(ReadBytes(param::kFileName), std::vector<std::uint8_t>(param::kRecordSize, 5));
    }
}

TEST(NotesExport, ReplacesAnOldExportWholeOrNotAtAllAndTakesNoNameInUse) {
    ScopedWorkDir dir;
    WriteBytes(note::kFileName, FixtureFile());
    WriteBytes("../notes.txt", {'o', 'l', 'd'});
    // A mode that the finished export must take over from the file it replaces.
    ASSERT_EQ(::chmod("../notes.txt", 0640), 0);
    // A file of the user's that happens to have the name an export would write first.
    WriteBytes("../notes.txt.new", {'u', 's', 'e', 'r'});

    {
        // A full disk: the old export stays as it was and no part of the new one is left.
        testdir::FileSizeLimit limit(100);
        // The six notes need more than 100 bytes, so the writing fails partway. The limit ends
        // with this block, which lets the same export succeed below.
        const note::ExportResult result = note::ExportNotes("../notes.txt", 0);
        EXPECT_FALSE(result.ok);
    }
    EXPECT_EQ(Names(".."), (std::vector<std::string>{"data", "notes.txt", "notes.txt.new"}));
    EXPECT_EQ(Snapshot("../notes.txt"), "file old");
    EXPECT_EQ(Snapshot("../notes.txt.new"), "file user");

    const note::ExportResult result = note::ExportNotes("../notes.txt", 0);
    ASSERT_TRUE(result.ok) << result.reason;
    EXPECT_EQ(result.written, 6);
    EXPECT_EQ(Names(".."), (std::vector<std::string>{"data", "notes.txt", "notes.txt.new"}));
    // The date, two spaces and "green" are 17 characters, enough to tell the new export from
    // "old".
    EXPECT_EQ(FileText("../notes.txt").substr(0, 17), "1998-02-01  green");
    // The successful export had to write under some other name as well, because the one ending in
    // .new was taken.
    EXPECT_EQ(Snapshot("../notes.txt.new"), "file user");
    struct stat st {};
    ASSERT_EQ(::stat("../notes.txt", &st), 0);
    // The mask drops the file type bits that st_mode also carries, leaving the permissions.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

}  // namespace

// Killed at any moment, the program loses nothing: every write the suite makes to its two files,
// and the export of the notes, is run in a child process that is killed for real (SIGKILL) just
// before one of its file steps, once for every step. After each kill velds0.tnf holds the old or
// the new notes, velds0.set the old or the new record and the export the old or the new one,
// each file whole, and the next start works on them.

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "notes/notes_export.h"
#include "notes/notes_file.h"
#include "notes/notes_import.h"
#include "puzzle/board.h"
#include "puzzle/board_file.h"
#include "shared/parameter_file.h"
#include "support/file_io.h"
#include "tests/scoped_work_dir.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using testdir::ReadBytes;
using testdir::WriteBytes;

// What a file holds: its bytes, or nothing when it does not exist.
using Contents = std::optional<Bytes>;

Contents ContentsOf(const char* name) {
    if (!fs::exists(name)) return std::nullopt;
    return ReadBytes(name);
}

// The export is written beside the data directory, which is the current directory.
constexpr const char* kExport = "../notes.ics";

struct Files {
    Contents parameters;
    Contents notes;
    Contents backup;  // velds.tmp: set back before each run, never compared
    Contents exported;
};

Files Take() {
    return {ContentsOf(param::kFileName), ContentsOf(note::kFileName), ContentsOf(note::kBackupFileName),
            ContentsOf(kExport)};
}

void Put(const char* name, const Contents& contents) {
    fs::remove(name);
    if (contents) WriteBytes(name, *contents);
}

// The start the desktop makes, then what its windows read first.
void Start() {
    param::Record record{};
    param::CreateAtStartup(record);
    CreateSampleNotes(10, 3, 1998);
}

// The first start on 10 March 1998, then a note of the user's and a board saved once.
Files Used() {
    Start();
    Notes() = NotesState{};
    LoadDateTable();
    Notes().year = 1998;
    Notes().month = 3;
    Notes().day = 12;
    Notes().flagColour = note::kGreen;
    param::Record record{};
    (void)SaveDayNote("mine", record);
    (void)param::ReadModifyWrite(record, [](param::Record& r) { param::SetPicturePath(r, "/home/user/own.bmp"); });
    return Take();
}

void ShowDay(std::int32_t year, std::int32_t month, std::int32_t day, std::int32_t flag) {
    Notes() = NotesState{};
    LoadDateTable();
    Notes().year = year;
    Notes().month = month;
    Notes().day = day;
    Notes().flagColour = flag;
}

puzzle::PuzzleBoard ScrambledBoard() {
    puzzle::PuzzleBoard board;
    puzzle::SetPictureSize(board, 440, 440);
    puzzle::DrawList steps;
    std::int64_t second = 1000;
    puzzle::Shuffle(board, puzzle::kHard, [&second] { return second++; }, steps);
    return board;
}

struct Scenario {
    const char* name;
    Files (*before)();  // makes the files the write starts from
    void (*write)();    // the write, as the window makes it, in the child
};

const Scenario kScenarios[] = {
    {"the first start, making both files", [] { return Files{}; }, Start},
    {"a start that finds an empty velds0.set", [] {
         Used();
         WriteBytes(param::kFileName, {});
         return Take();
     }, Start},
    {"a note saved over its day's note", Used, [] {
         ShowDay(1998, 3, 12, note::kRed);
         param::Record record{};
         (void)SaveDayNote("changed", record);
     }},
    {"a note saved for a new day", Used, [] {
         ShowDay(1998, 3, 14, note::kBlue);
         param::Record record{};
         (void)SaveDayNote("new day", record);
     }},
    {"a note removed", Used, [] {
         ShowDay(1998, 3, 13, note::kGreen);
         param::Record record{};
         (void)DeleteDayNote(record);
     }},
    {"a note removed, velds.tmp left by the last removal", [] {
         Used();
         WriteBytes(note::kBackupFileName, Bytes(550, 7));
         return Take();
     }, [] {
         ShowDay(1998, 3, 16, note::kPurple);
         param::Record record{};
         (void)DeleteDayNote(record);
     }},
    {"the world view's home", Used, [] {
         param::Record record{};
         (void)param::UpdateOrCreate(record, [](param::Record& r) {
             param::SetInt(r, param::kHomeX, 321);
             param::SetInt(r, param::kHomeY, 123);
         }, true);
     }},
    {"a saved board", Used, [] {
         param::Record record{};
         (void)puzzle::SaveBoardToFile(ScrambledBoard(), record);
     }},
    {"the picture path stored", Used, [] {
         param::Record record{};
         (void)puzzle::StorePicturePath(record, "/home/user/pictures/other.bmp");
     }},
    {"the picture path cleared", Used, [] {
         param::Record record{};
         (void)puzzle::ClearPicturePath(record);
     }},
    {"notes imported, one added to a day's note and one on a new day", [] {
         const Files used = Used();
         const std::string_view text = "1998-03-12  red\nimported\n\n1998-03-20  blue\nnew day\n\n";
         WriteBytes("import.txt", Bytes(text.begin(), text.end()));
         return used;
     }, [] { (void)note::ImportNotes("import.txt"); }},
    {"the notes-changed flag cleared by the calendar", Used, [] {
         param::Record record{};
         param::ClearNotesChangedIfSet(record);
     }},
    {"the notes exported over an old export", [] {
         Used();
         WriteBytes(kExport, {'o', 'l', 'd'});
         return Take();
     }, [] { (void)note::ExportNotes(kExport, 889488000); }},
};

// Runs the scenario's write in a child process that kills itself just before step `killAt`
// (never, when it is past the last one); returns the child's wait status.
int RunChild(const Scenario& scenario, int killAt) {
    const pid_t child = fork();
    if (child == 0) {
        int step = 0;
        fileio::SetStepHook([&step, killAt](std::string_view) {
            if (step++ == killAt) ::kill(::getpid(), SIGKILL);
            return true;
        });
        scenario.write();
        _exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

std::vector<std::string> StepsOf(const Scenario& scenario) {
    std::vector<std::string> steps;
    fileio::SetStepHook([&steps](std::string_view step) {
        steps.emplace_back(step);
        return true;
    });
    scenario.write();
    fileio::SetStepHook(nullptr);
    return steps;
}

bool Whole(const Contents& parameters, const Contents& notes) {
    return parameters && parameters->size() == param::kRecordSize && notes && notes->size() % note::kRecordSize == 0;
}

TEST(CrashInjection, KilledAtAnyStepOfAnyWriteEachFileIsOldOrNewAndTheNextStartWorks) {
    for (const Scenario& scenario : kScenarios) {
        SCOPED_TRACE(scenario.name);
        testdir::ScopedWorkDir dir;
        fs::create_directory("data");
        fs::current_path("data");
        const Files before = scenario.before();
        const std::vector<std::string> steps = StepsOf(scenario);
        const Files after = Take();
        ASSERT_FALSE(steps.empty());
        ASSERT_TRUE(Whole(after.parameters, after.notes));

        for (int killAt = 0; killAt <= static_cast<int>(steps.size()); ++killAt) {
            const bool killed = killAt < static_cast<int>(steps.size());
            SCOPED_TRACE(killed ? "killed before " + steps[killAt] : std::string("not killed"));
            for (const char* name : {note::kWorkFileName, "velds0.set.new", "velds0.tnf.new", "../notes.ics.new"})
                fs::remove(name);
            Put(param::kFileName, before.parameters);
            Put(note::kFileName, before.notes);
            Put(note::kBackupFileName, before.backup);
            Put(kExport, before.exported);

            const int status = RunChild(scenario, killAt);
            if (killed) {
                ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
            } else {
                ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            }

            const Files now = Take();
            EXPECT_TRUE(now.parameters == before.parameters || now.parameters == after.parameters);
            EXPECT_TRUE(now.notes == before.notes || now.notes == after.notes);
            EXPECT_TRUE(now.exported == before.exported || now.exported == after.exported);
            if (!killed) {
                EXPECT_EQ(now.parameters, after.parameters);
                EXPECT_EQ(now.notes, after.notes);
                EXPECT_EQ(now.exported, after.exported);
            }

            // The next start finds both files whole and reads them.
            Start();
            const Files next = Take();
            ASSERT_TRUE(Whole(next.parameters, next.notes));
            param::Record record{};
            EXPECT_EQ(param::ReadRecord(record), param::ReadStatus::Ok);
            Notes() = NotesState{};
            LoadDateTable();
            EXPECT_EQ(static_cast<std::size_t>(Notes().recordCount), next.notes->size() / note::kRecordSize);
        }
    }
}

}  // namespace

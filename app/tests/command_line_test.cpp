// The command line and the data directory: options read, the directory chosen, made and
// entered, and what the program itself prints and answers when started with them.

#include "app/command_line.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QProcess>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/services.h"
#include "tests/fake_services.h"
#include "tests/scoped_env.h"

namespace {

namespace fs = std::filesystem;

// One row of the option table. An empty dataDir optional means the option was not given, which is
// different from an empty string. Rows that expect BadUsage are checked for the action and a
// non-empty error alone, so their other columns are never compared.
struct ParseCase {
    std::vector<std::string> args;
    cli::Action action;
    std::optional<std::string> dataDir;
    std::string exportFile;
    // The default lets rows without an import leave out the last column.
    std::string importFile = {};
};

// Each row is one command line and what must come of it. Order matters where two options compete:
// "--help" before "--bogus" still answers with help, while "--bogus" before "--help" is refused,
// so the first option that settles the outcome wins. "--data-dirx" guards against taking any
// argument that merely begins like a known option.
TEST(CommandLine, OptionsAreReadOrRefused) {
    using A = cli::Action;
    const std::vector<ParseCase> cases = {
        {{}, A::Run, std::nullopt, ""},
        {{"--data-dir", "d"}, A::Run, "d", ""},
        {{"--data-dir=d e"}, A::Run, "d e", ""},
        {{"--export-notes", "n.ics", "--data-dir", "d"}, A::ExportNotes, "d", "n.ics"},
        {{"--export-notes=n.txt"}, A::ExportNotes, std::nullopt, "n.txt"},
        {{"--import-notes", "in.ics", "--data-dir", "d"}, A::ImportNotes, "d", "", "in.ics"},
        {{"--import-notes"}, A::BadUsage, std::nullopt, ""},
        {{"--import-notes", "a.ics", "--export-notes", "b.ics"}, A::BadUsage, std::nullopt, ""},
        {{"--help", "--bogus"}, A::Help, std::nullopt, ""},
        {{"-h"}, A::Help, std::nullopt, ""},
        {{"--version"}, A::Version, std::nullopt, ""},
        {{"--bogus", "--help"}, A::BadUsage, std::nullopt, ""},
        {{"--data-dir"}, A::BadUsage, std::nullopt, ""},
        {{"--data-dir="}, A::BadUsage, std::nullopt, ""},
        {{"--export-notes"}, A::BadUsage, std::nullopt, ""},
        {{"notes.ics"}, A::BadUsage, std::nullopt, ""},
        {{"--data-dirx"}, A::BadUsage, std::nullopt, ""},
    };
    for (const ParseCase& c : cases) {
        const cli::Options o = cli::ParseCommandLine(c.args);
        // Every argument is quoted in the failure text, so that a value with a blank, such as 'd
        // e', can be told from two separate arguments.
        std::string shown;
        for (const std::string& a : c.args) shown += "'" + a + "' ";
        EXPECT_EQ(o.action, c.action) << shown;
        if (c.action == A::BadUsage) {
            EXPECT_FALSE(o.error.empty()) << shown;
            // After a refusal the remaining options carry no promise, so they are not looked at.
            continue;
        }
        EXPECT_EQ(o.dataDir, c.dataDir) << shown;
        EXPECT_EQ(o.exportFile, c.exportFile) << shown;
        EXPECT_EQ(o.importFile, c.importFile) << shown;
    }
}

TEST(DataDirectory, DefaultFollowsXdgDataHomeWhenItIsAbsolute) {
    // HOME is fixed so that the fallback path can be written out in full below.
    ScopedEnv home("HOME", "/home/ann");
    // Unset, empty and relative values of XDG_DATA_HOME must all give the same fallback under
    // HOME; an absolute one is used with the program's own folder appended.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"/data/xdg", "/data/xdg/velmora"},
        {nullptr, "/home/ann/.local/share/velmora"},
        {"", "/home/ann/.local/share/velmora"},
        {"relative/dir", "/home/ann/.local/share/velmora"},
    };
    for (const auto& [xdg, expected] : cases) {
        ScopedEnv env("XDG_DATA_HOME", xdg);
        // A null char pointer must not be streamed, hence the substitute text for the unset case.
        EXPECT_EQ(cli::DefaultDataDirectory(), expected) << (xdg ? xdg : "(unset)");
    }
}

// Gives the permission bits together with the set-id and sticky bits, following links as stat
// does. A path that cannot be examined gives 0, so a missing directory fails a comparison with
// 0700 without ending the test.
mode_t ModeOf(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST(DataDirectory, IsMadeWithItsParentsPrivateAndEntered) {
    TempDirectory temp;
    // With the mask at 0 the modes found later are the ones the program asked for. Under a mask of
    // 077 a directory requested as 0777 would come out as 0700 and hide the mistake. The mask
    // belongs to the whole process, so it is put back before the first ASSERT can leave the test.
    const mode_t oldMask = ::umask(0);
    // Neither "share" nor the folder below it exists yet, so the call has to make two levels.
    ScopedEnv xdg("XDG_DATA_HOME", (temp.Path() + "/share").c_str());
    // No directory is passed, which selects the default one built from XDG_DATA_HOME.
    const cli::DataDirResult made = cli::EnterDataDirectory(std::nullopt);
    ::umask(oldMask);
    ASSERT_TRUE(made.ok) << made.reason;
    EXPECT_EQ(made.directory, temp.Path() + "/share/velmora");
    EXPECT_EQ(fs::current_path(), fs::path(made.directory));
    EXPECT_EQ(ModeOf(made.directory), 0700u);
    EXPECT_EQ(ModeOf(temp.Path() + "/share"), 0700u);

    // A directory the user already has keeps its own permissions; a relative name counts from
    // the current directory.
    fs::create_directory(temp.Path() + "/mine");
    // Set explicitly, because the mode given by create_directory depends on the process's mask.
    fs::permissions(temp.Path() + "/mine", fs::perms(0755));
    // The first call moved the process into share/velmora; without going back, "mine/" would be
    // looked for there.
    fs::current_path(temp.Path());
    const cli::DataDirResult given = cli::EnterDataDirectory(std::string("mine/"));
    ASSERT_TRUE(given.ok) << given.reason;
    // The answer is an absolute path, and the trailing slash of "mine/" is gone.
    EXPECT_EQ(given.directory, temp.Path() + "/mine");
    EXPECT_EQ(fs::current_path(), fs::path(temp.Path() + "/mine"));
    EXPECT_EQ(ModeOf(given.directory), 0755u);
}

TEST(DataDirectory, ThatCannotBeUsedIsNamedWithTheReasonAndNothingIsMade) {
    TempDirectory temp;
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // loop uses it.
    std::ofstream(temp.Path() + "/file") << "x";
    FakeServices fake;
    // The first name is itself a plain file, the second has that file as its parent. Both must end
    // in the same reason.
    for (const std::string& dir : {temp.Path() + "/file", temp.Path() + "/file/velmora"}) {
        // Emptied in each pass, so that the count of 1 below stands for this pass's box alone.
        fake.boxes.clear();
        const cli::DataDirResult result = cli::EnterDataDirectory(dir);
        ASSERT_FALSE(result.ok) << dir;
        // A refused directory leaves the process where it was.
        EXPECT_EQ(fs::current_path(), fs::path(temp.Path()));
        EXPECT_EQ(cli::ShowDataDirFailure(result), 1);
        ASSERT_EQ(fake.boxes.size(), 1u);
        EXPECT_EQ(fake.boxes[0].text, "The data directory " + dir + " cannot be used: Not a directory.");
        EXPECT_TRUE(fake.boxes[0].flags & wl::MB_ICONERROR);
    }
    // One entry is left after both passes, the plain file, so neither attempt created anything
    // beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(temp.Path()), fs::directory_iterator()), 1);
}

// Folders another user could change are refused before anything in them is touched: links
// planted there would lead the program's writes into the user's own files.
TEST(DataDirectory, ThatAnotherUserCouldChangeIsRefused) {
    TempDirectory temp;
    // Giving a folder to another owner needs root's rights, so the last case is set up differently
    // without them.
    const bool root = ::geteuid() == 0;
    // Only a name prefix: nothing is ever created under it by the test. The links made below
    // therefore dangle, and a write that followed one would bring its target into being.
    const std::string victim = temp.Path() + "/victim";
    const struct {
        const char* name;
        mode_t mode;
        bool otherOwner;
        const char* reason;  // nullptr: used
    } cases[] = {
        {"private", 0700, false, nullptr},
        {"the group may write", 0770, false, nullptr},
        {"every user may write", 0777, false, "it can be changed by every user"},
        {"shared, sticky", 01777, false, "it can be changed by every user"},
        {"another user's", 0755, true, "it belongs to another user"},
    };
    FakeServices fake;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A directory that was accepted has been entered, so each case starts again from the
        // temporary one.
        fs::current_path(temp.Path());
        std::string dir = temp.Path() + "/" + c.name;
        fs::create_directory(dir);
        fs::create_symlink(victim + "-settings", dir + "/velds0.set");
        fs::create_symlink(victim + "-notes", dir + "/velds0.tnf");
        // chmod is not subject to the process's mask, which could otherwise take away the write
        // bits for group and others that the cases depend on.
        ASSERT_EQ(::chmod(dir.c_str(), c.mode), 0);
        if (c.otherOwner) {
            // Without the right to give a folder away, one of the system's own stands in for it.
            if (root) ASSERT_EQ(::chown(dir.c_str(), 65534, 65534), 0);
            else dir = "/";
        }
        fake.boxes.clear();
        // The directory already exists, so the verdict must be the same whether or not the caller
        // allows one to be made.
        for (const bool create : {true, false}) {
            const cli::DataDirResult result = cli::EnterDataDirectory(dir, create);
            if (!c.reason) {
                EXPECT_TRUE(result.ok) << result.reason;
                // The process is now inside the directory, which does no harm to the second round,
                // since dir is an absolute path.
                continue;
            }
            EXPECT_FALSE(result.ok);
            EXPECT_EQ(fs::current_path(), fs::path(temp.Path()));
            EXPECT_EQ(cli::DataDirFailureText(result), "The data directory " + dir + " cannot be used: " + c.reason + ".");
        }
        // exists follows links, so this asks about the targets: they would be there if anything
        // had been written through the planted links.
        EXPECT_FALSE(fs::exists(victim + "-settings"));
        EXPECT_FALSE(fs::exists(victim + "-notes"));
    }
    fs::current_path(temp.Path());
    // The program says it in its box and on standard error, and stops with status 1.
    EXPECT_EQ(cli::ShowDataDirFailure(cli::EnterDataDirectory(temp.Path() + "/every user may write")), 1);
    // The last pass of the loop emptied the list, and building the failure text shows no box, so
    // the single entry comes from the call above.
    ASSERT_EQ(fake.boxes.size(), 1u);
    EXPECT_NE(fake.boxes[0].text.find("can be changed by every user"), std::string::npos);
}

// ---- The program itself -------------------------------------------------------------------

struct Finished {
    int exitCode = -1;
    std::string out, err;
};

// Runs the desktop in `cwd` with `args`, with no display unless `env` gives one.
Finished RunDesktop(const std::string& cwd, const QStringList& args, const std::vector<std::pair<QString, QString>>& env = {},
               int waitMs = 10000) {
    QProcess p;
    p.setWorkingDirectory(QString::fromStdString(cwd));
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    // The display variables are removed before the caller's are added, so that a test can bring
    // one back through env.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) e.remove(name);
    for (const auto& [name, value] : env) e.insert(name, value);
    p.setProcessEnvironment(e);
    p.start(QStringLiteral(VELMORA_DESKTOP_BIN), args);
    Finished run;
    // False means that the time ran out or the program never started. The wait after the kill lets
    // the process end before its output is collected.
    if (!p.waitForFinished(waitMs)) {
        p.kill();
        p.waitForFinished();
    } else if (p.exitStatus() == QProcess::NormalExit) {
        // An exit code has a meaning only after a normal exit, not after a crash.
        run.exitCode = p.exitCode();
    }
    run.out = p.readAllStandardOutput().toStdString();
    run.err = p.readAllStandardError().toStdString();
    return run;
}

TEST(Program, HelpAndVersionNeedNoDisplayAndAnUnknownOptionIsAUsageError) {
    TempDirectory temp;
    // No display is available here, so the options have to be answered before anything graphical
    // is set up.
    const Finished help = RunDesktop(temp.Path(), {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out, cli::UsageText());
    EXPECT_EQ(help.err, "");
    const Finished version = RunDesktop(temp.Path(), {"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the version itself open.
    EXPECT_EQ(version.out.rfind("velmora-desktop ", 0), 0u) << version.out;
    const Finished bad = RunDesktop(temp.Path(), {"--frobnicate"});
    // Status 2 marks wrong usage; the failures in the other tests end with 1.
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_EQ(bad.out, "");
    EXPECT_EQ(bad.err, "velmora-desktop: unknown option --frobnicate\n" + cli::UsageText());
    // None of the three runs may leave a file where it was started.
    EXPECT_TRUE(fs::is_empty(temp.Path()));
}

TEST(Program, KeepsItsFilesInTheDataDirectoryWhereverItStarts) {
    TempDirectory temp;
    fs::create_directory("started-here");
    // RunDesktop waits for the program to end, but a desktop started without options keeps
    // running, so the process is handled here by hand.
    QProcess p;
    p.setWorkingDirectory(QString::fromStdString(temp.Path() + "/started-here"));
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert("QT_QPA_PLATFORM", "offscreen");
    e.insert("XDG_DATA_HOME", QString::fromStdString(temp.Path() + "/xdg"));
    // Qt expects the runtime directory to be private to its user, hence the chmod to 0700 before
    // the start.
    e.insert("XDG_RUNTIME_DIR", QString::fromStdString(temp.Path()));
    p.setProcessEnvironment(e);
    ::chmod(temp.Path().c_str(), 0700);
    p.start(QStringLiteral(VELMORA_DESKTOP_BIN), {});
    ASSERT_TRUE(p.waitForStarted(5000));
    const fs::path data = temp.Path() + "/xdg/velmora";
    bool made = false;
    // At most 100 rounds of 100 milliseconds, about ten seconds. waitForFinished serves as the
    // pause and returns early if the program dies.
    for (int i = 0; i < 100 && !made; ++i) {
        // The size is compared as well as the name, so a half-written file does not count: 21
        // records of 550 bytes make 11550.
        made = fs::exists(data / "velds0.tnf") && fs::file_size(data / "velds0.tnf") == 21 * 550;
        if (!made) p.waitForFinished(100);
    }
    p.kill();
    p.waitForFinished(5000);
    // Asserted only after the kill, so that no desktop is left running when the test stops here
    // and its error output can be shown.
    ASSERT_TRUE(made) << p.readAllStandardError().toStdString();
    EXPECT_TRUE(fs::exists(data / "velds0.set"));
    EXPECT_EQ(ModeOf(data), 0700u);
    EXPECT_TRUE(fs::is_empty(temp.Path() + "/started-here"));
}

TEST(Program, ExportsTheNotesToAFileNamedFromWhereItStarts) {
    TempDirectory temp;
    fs::create_directory("data");
    // A note record is built by hand: four integers at the start for year, month, day and flag,
    // and the text from byte 40. The zero fill ends the text, since the copy of 11 bytes brings no
    // terminator.
    std::vector<char> record(550, 0);
    const int fields[] = {1998, 3, 10, 2};
    std::memcpy(record.data(), fields, sizeof fields);  // little-endian, as the file is
    std::memcpy(record.data() + 40, "Tea at five", 11);
    std::ofstream("data/velds0.tnf", std::ios::binary).write(record.data(), record.size());

    // Both names are relative to the starting directory. The program enters "data" for its own
    // files, yet notes.txt has to appear beside "data" and not inside it.
    const Finished run = RunDesktop(temp.Path(), {"--data-dir", "data", "--export-notes", "notes.txt"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadFileBytes(temp.Path() + "/notes.txt"), "1998-03-10  blue\nTea at five\n\n");
    // The export must leave the note file as it was, byte for byte.
    EXPECT_EQ(ReadFileBytes(temp.Path() + "/data/velds0.tnf"), std::string(record.begin(), record.end()));

    // A data directory that is not there is not made by an export.
    const Finished missing = RunDesktop(temp.Path(), {"--data-dir", "nowhere", "--export-notes", "n.ics"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err, "velmora-desktop: The data directory " + temp.Path() +
                               "/nowhere cannot be used: No such file or directory.\n");
    EXPECT_FALSE(fs::exists("nowhere"));
    EXPECT_FALSE(fs::exists("n.ics"));

    // The settings are no place for an export: refused on standard error, with status 1.
    std::ofstream("data/velds0.set", std::ios::binary) << std::string(1500, '\x05');
    const Finished over = RunDesktop(temp.Path(), {"--data-dir", "data", "--export-notes", "data/velds0.set"});
    EXPECT_EQ(over.exitCode, 1);
    EXPECT_NE(over.err.find("could not be exported: " + temp.Path() + "/data/velds0.set lies inside the data directory"),
              std::string::npos) << over.err;
    // The old contents survive, so the refusal comes before the target is opened for writing.
    EXPECT_EQ(ReadFileBytes(temp.Path() + "/data/velds0.set"), std::string(1500, '\x05'));
}

// An import makes the data directory when it is missing, says on standard error how many
// characters became "?", and is refused, with nothing changed, while a desktop holds the
// directory's lock.
TEST(Program, ImportsNotesIntoTheDataDirectoryUnlessTheDesktopRuns) {
    TempDirectory temp;
    // The summary ends in a check mark, three bytes in UTF-8 but one character. It has no place in
    // Windows-1252, so it is stored as a single "?" and counted once, not three times.
    std::ofstream("in.ics", std::ios::binary)
        << "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//x//y//EN\r\nBEGIN:VEVENT\r\nUID:1@x\r\n"
           "DTSTAMP:20240101T000000Z\r\nDTSTART;VALUE=DATE:19980310\r\nSUMMARY:Tea \xE2\x9C\x93\r\n"
           "CATEGORIES:Blue\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    std::vector<char> record(550, 0);
    const int fields[] = {1998, 3, 10, 2};
    std::memcpy(record.data(), fields, sizeof fields);
    std::memcpy(record.data() + 40, "Tea ?", 5);
    const std::string want(record.begin(), record.end());

    const Finished run = RunDesktop(temp.Path(), {"--data-dir", "data", "--import-notes", "in.ics"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "velmora-desktop: 1 character that Windows-1252 cannot hold became \"?\".\n");
    // Only the first 14 characters are compared; what follows them is left open.
    EXPECT_EQ(run.out.substr(0, 14), "1 note added, ") << run.out;
    EXPECT_EQ(ReadFileBytes(temp.Path() + "/data/velds0.tnf"), want);

    // With the file gone, its absence at the end proves that the refused import wrote nothing.
    std::remove((temp.Path() + "/data/velds0.tnf").c_str());
    // The lock a running desktop holds on the same directory.
    const int lock = ::open((temp.Path() + "/data").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(lock, 0);
    // LOCK_NB makes this fail at once instead of hanging if the first import had left a lock
    // behind.
    ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
    const Finished refused = RunDesktop(temp.Path(), {"--data-dir", "data", "--import-notes", "in.ics"});
    ::close(lock);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err, "velmora-desktop: the notes cannot be imported: VELMORA SOFTWARE - Desktop is already running.\n");
    EXPECT_FALSE(fs::exists(temp.Path() + "/data/velds0.tnf"));
}

}  // namespace

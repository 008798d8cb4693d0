/*
 * Turns the program's arguments into an Options value, carries out the actions that need no
 * desktop, and picks, checks and enters the directory that holds the suite's files. Parsing
 * touches no file; main hands an action other than Run to RunCommandLineAction, and for Run it
 * calls EnterDataDirectory itself. The import and the export enter the same directory before they
 * reach the notes. Entering it changes the current directory of the whole process, so a file named
 * by the user has to be made absolute beforehand. Results go to standard output, failures and
 * warnings to standard error.
 */
#include "app/command_line.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "app/instance_names.h"
#include "notes/notes_export.h"
#include "notes/notes_import.h"
#include "platform/instance_lock.h"
#include "platform/services.h"

namespace cli {
namespace {

namespace fs = std::filesystem;

// "1 note", "2 notes": the counts the import and the export tell.
std::string Counted(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }
// The verb is part of both forms because it changes with the number: 1 gives "1 note on a date
// that does not exist was", 2 gives "2 notes on dates that do not exist were". The callers add "
// left out." themselves and ask for counts above 0.
std::string LeftOut(int n) { return Counted(n, "note on a date that does not exist was", "notes on dates that do not exist were"); }

// The messages for empty values in ParseCommandLine and the text of UsageText spell these names
// out again, so a renamed option has to change there as well.
constexpr const char* kDataDirOption = "--data-dir";
constexpr const char* kExportOption = "--export-notes";
constexpr const char* kImportOption = "--import-notes";

// The other fields keep their defaults, so what was parsed before the mistake is dropped with it.
Options Bad(std::string error) {
    Options o;
    o.action = Action::BadUsage;
    o.error = std::move(error);
    return o;
}

// Takes the value of an option given as "--name VALUE" or "--name=VALUE"; false when `arg` is
// not that option.
bool TakeValue(const std::vector<std::string>& args, std::size_t& i, const std::string& name,
               std::optional<std::string>& value, std::string& error) {
    const std::string& arg = args[i];
    if (arg == name) {
        // A missing value still answers true, with `error` filled: the option was recognised, so
        // the caller stops trying other names and reports the error.
        if (i + 1 >= args.size()) {
            error = "option " + name + " needs a value";
        } else {
            // Moving `i` onto the value keeps the caller's loop from reading it as an argument of
            // its own. The value is taken as it stands, even with a leading dash: "--data-dir
            // --version" names a directory called "--version".
            value = args[++i];
        }
        return true;
    }
    // The "=" belongs to the match, so "--data-dirs=x" is not taken for --data-dir. "--data-dir="
    // gives an empty value, which is not the same as none and is refused by ParseCommandLine after
    // its loop.
    if (arg.rfind(name + "=", 0) == 0) {
        value = arg.substr(name.size() + 1);
        return true;
    }
    return false;
}

// HOME wins over the password database, and an empty HOME counts as unset. When neither names a
// directory the result is empty, which DefaultDataDirectory passes on and EnterDataDirectory
// reports.
std::string Home() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return {};
}

DataDirResult Failed(std::string directory, int error) {
    return {false, std::move(directory), std::strerror(error)};
}

// Like `mkdir -p` with mode 0700 for every directory it makes; errno tells why on failure.
bool MakeDirectories(const fs::path& path) {
    // Grows one part at a time: for "/home/u/notes" it tries "/", "/home", "/home/u" and
    // "/home/u/notes", since mkdir makes no missing parents.
    fs::path built;
    for (const fs::path& part : path) {
        built /= part;
        // EEXIST also comes back for a plain file of that name. The next mkdir beneath it then
        // fails, or, for the last part, the O_DIRECTORY open in EnterDataDirectory does.
        // Directories that were there keep their mode.
        if (::mkdir(built.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return true;
}

}  // namespace

// Reads from left to right and stops at the first help, version or mistake: "--help --bogus" shows
// the help, "--bogus --help" is bad usage. An option given twice keeps its last value.
Options ParseCommandLine(const std::vector<std::string>& args) {
    Options o;
    std::optional<std::string> exportFile, importFile;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::string error;
        if (arg == "-h" || arg == "--help") {
            o.action = Action::Help;
            return o;
        }
        if (arg == "--version") {
            o.action = Action::Version;
            return o;
        }
        if (TakeValue(args, i, kDataDirOption, o.dataDir, error) ||
            TakeValue(args, i, kExportOption, exportFile, error) ||
            TakeValue(args, i, kImportOption, importFile, error)) {
            if (!error.empty()) return Bad(error);
            continue;
        }
        if (arg.size() > 1 && arg[0] == '-') return Bad("unknown option " + arg);
        return Bad("unexpected argument " + arg);
    }
    // Looked at after the loop, so what counts is the value that was left standing, not an empty
    // one that a later option replaced.
    if (o.dataDir && o.dataDir->empty()) return Bad("option --data-dir needs a directory");
    if (exportFile) {
        if (exportFile->empty()) return Bad("option --export-notes needs a file name");
        o.action = Action::ExportNotes;
        o.exportFile = *exportFile;
    }
    if (importFile) {
        if (importFile->empty()) return Bad("option --import-notes needs a file name");
        if (exportFile) return Bad("--export-notes and --import-notes cannot be given together");
        o.action = Action::ImportNotes;
        o.importFile = *importFile;
    }
    return o;
}

Options ParseCommandLine(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return ParseCommandLine(args);
}

std::string UsageText() {
    return "Usage: velmora-desktop [--data-dir DIR] [--export-notes FILE | --import-notes FILE]\n"
           "A desk-accessory suite: calendar, notes book, world time view, puzzle and clock.\n"
           "\n"
           "  --data-dir DIR       keep the settings (velds0.set) and the notes (velds0.tnf) in DIR\n"
           "                       instead of $XDG_DATA_HOME/velmora (~/.local/share/velmora)\n"
           "  --export-notes FILE  write every note to FILE and stop: iCalendar when FILE ends\n"
           "                       in .ics, UTF-8 text otherwise; the notes file is only read\n"
           "  --import-notes FILE  add the notes of FILE (iCalendar, or an export's text) and stop:\n"
           "                       one note a day; a day's own note stays, with new text after it\n"
           "  -h, --help           show this help and stop\n"
           "      --version        show the version and stop\n";
}

std::string VersionText() { return std::string("velmora-desktop ") + VELMORA_VERSION + "\n"; }

std::string DefaultDataDirectory() {
    // A relative XDG_DATA_HOME is invalid and ignored, as the base-directory rules ask.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        return (fs::path(xdg) / "velmora").string();
    }
    const std::string home = Home();
    // Answered empty, because joining the rest to an empty home would give a relative path that
    // depends on where the program was started.
    if (home.empty()) return {};
    return (fs::path(home) / ".local" / "share" / "velmora").string();
}

// The order matters: make the path absolute, create it, open it, check what was opened, and change
// directory last. A refusal therefore leaves the current directory alone, though directories made
// on the way stay.
DataDirResult EnterDataDirectory(const std::optional<std::string>& given, bool create) {
    std::string directory = given ? *given : DefaultDataDirectory();
    if (directory.empty()) return {false, "~/.local/share/velmora", "there is no home directory (HOME is not set)"};
    std::error_code ec;
    fs::path path = fs::absolute(directory, ec);
    if (ec) return Failed(directory, ec.value());
    // Tidied as text: "/tmp/a/../notes/" becomes "/tmp/notes/", and the next step drops the slash.
    // The root has no file name either, but is kept as "/".
    path = path.lexically_normal();
    if (!path.has_filename() && path != path.root_path()) path = path.parent_path();  // no trailing slash
    directory = path.string();
    if (create && !MakeDirectories(path)) return Failed(directory, errno);
    // Looked at through the descriptor it is entered by, so that what is checked is what is used.
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Failed(directory, errno);
    struct stat st {};
    const bool statted = ::fstat(fd, &st) == 0;
    // Kept at once, because later calls may overwrite errno before the failure is told.
    const int statError = errno;
    // A lambda, so that its early returns all lead to the one close of the descriptor below.
    auto entered = [&]() -> DataDirResult {
        if (!statted) return Failed(directory, statError);
        // Another user could put links there that lead the program's writes into the user's own
        // files, or read the notes: such a folder is not trusted. A group-writable one is, as
        // with a user's private group.
        if (st.st_uid != ::geteuid()) return {false, directory, "it belongs to another user"};
        if ((st.st_mode & S_IWOTH) != 0) return {false, directory, "it can be changed by every user"};
        // The desktop and the import write here, so they ask for write access too; an export gets
        // by with reading and searching.
        if (::access(path.c_str(), create ? R_OK | W_OK | X_OK : R_OK | X_OK) != 0) return Failed(directory, errno);
        if (::fchdir(fd) != 0) return Failed(directory, errno);
        return {true, directory, {}};
    };
    DataDirResult result = entered();
    ::close(fd);
    return result;
}

std::string DataDirFailureText(const DataDirResult& result) {
    return "The data directory " + result.directory + " cannot be used: " + result.reason + ".";
}

namespace {

// Enters the data directory for a file that is named from where the user stands, not from the
// data directory: answers the file's absolute path, found before entering, or nothing, the
// failure printed, when the directory cannot be used.
std::optional<std::string> EnterDataDirectoryFor(const std::string& file, const Options& options, bool create) {
    // A relative name changes its meaning once the directory is entered: "march.ics" typed in
    // /home/u/docs has to stay /home/u/docs/march.ics.
    std::error_code ec;
    std::string absolute = fs::absolute(file, ec).string();
    const DataDirResult data = EnterDataDirectory(options.dataDir, create);
    if (!data.ok) {
        std::fprintf(stderr, "velmora-desktop: %s\n", DataDirFailureText(data).c_str());
        return std::nullopt;
    }
    return absolute;
}

// Directories are made when missing, since an import writes notes even where no desktop has run
// yet. The lock is taken before the notes are touched and let go when the function returns.
int ImportNotesFrom(const Options& options) {
    const std::optional<std::string> named = EnterDataDirectoryFor(options.importFile, options, true);
    if (!named) return kExitFailure;
    const std::string& input = *named;
    // Held until the import is over: a desktop started meanwhile finds it as it finds another copy.
    wl::InstanceLock lock(kInstanceLockPrefix);
    if (lock.TryLock() == wl::InstanceLock::Result::HeldByAnother) {
        std::fprintf(stderr, "velmora-desktop: the notes cannot be imported: %s.\n", kAlreadyRunningText);
        return kExitFailure;
    }
    const note::ImportResult result = note::ImportNotes(input);
    if (!result.ok) {
        std::fprintf(stderr, "velmora-desktop: nothing was imported: %s.\n", result.reason.c_str());
        return kExitFailure;
    }
    // Losses are told on standard error and leave the exit status at 0; the tally goes to standard
    // output.
    if (result.replaced > 0)
        std::fprintf(stderr, "velmora-desktop: %s that Windows-1252 cannot hold became \"?\".\n",
                     Counted(result.replaced, "character", "characters").c_str());
    if (result.cut > 0)
        std::fprintf(stderr, "velmora-desktop: %s cut to the %zu characters a note holds.\n",
                     Counted(result.cut, "note was", "notes were").c_str(), note::kMaxTextLength);
    if (result.timed > 0)
        std::fprintf(stderr, "velmora-desktop: %s left out.\n",
                     Counted(result.timed, "event with a time of day was", "events with a time of day were").c_str());
    if (result.noDay > 0)
        std::fprintf(stderr, "velmora-desktop: %s left out.\n", LeftOut(result.noDay).c_str());
    std::printf("%s added, %d added to the note a day had, %d already there, from %s\n",
                Counted(result.added, "note", "notes").c_str(), result.appended, result.same, input.c_str());
    return 0;
}

}  // namespace

// The export breaks out of the switch to the code below it; the other actions return from inside.
int RunCommandLineAction(const Options& options) {
    switch (options.action) {
        case Action::Run: return 0;
        case Action::Help: std::fputs(UsageText().c_str(), stdout); return 0;
        case Action::Version: std::fputs(VersionText().c_str(), stdout); return 0;
        case Action::BadUsage:
            std::fprintf(stderr, "velmora-desktop: %s\n%s", options.error.c_str(), UsageText().c_str());
            return kExitBadUsage;
        case Action::ExportNotes: break;
        case Action::ImportNotes: return ImportNotesFrom(options);
    }
    const std::optional<std::string> named = EnterDataDirectoryFor(options.exportFile, options, false);
    if (!named) return kExitFailure;
    const std::string& output = *named;
    const note::ExportResult result = note::ExportNotes(output, wl::Sys().CalendarTime());
    if (!result.ok) {
        std::fprintf(stderr, "velmora-desktop: the notes could not be exported: %s.\n", result.reason.c_str());
        return kExitFailure;
    }
    if (result.leftOut > 0) {
        std::fprintf(stderr, "velmora-desktop: %s left out.\n", LeftOut(result.leftOut).c_str());
    }
    std::printf("%s written to %s\n", Counted(result.written, "note", "notes").c_str(), output.c_str());
    return 0;
}

// The box goes through wl::Sys(), so main installs its services before it can come to this call.
int ShowDataDirFailure(const DataDirResult& result) {
    wl::Sys().MessageBox(nullptr, DataDirFailureText(result), "Velmora Software Desktop",
                         wl::MB_OK | wl::MB_ICONERROR);
    return kExitFailure;
}

}  // namespace cli

#pragma once
// The program's command line and its data directory: what to do, and the one directory where
// every file of the suite lives. Nothing here needs a display.

#include <optional>
#include <string>
#include <vector>

namespace cli {

enum class Action {
    Run,          // start the desktop
    Help,         // print the usage to standard output
    Version,      // print the version to standard output
    ExportNotes,  // write the notes to a file and stop
    ImportNotes,  // add the notes of a file and stop
    BadUsage,     // print `error` and the usage to standard error
};

struct Options {
    Action action = Action::Run;
    std::optional<std::string> dataDir;  // --data-dir
    std::string exportFile;              // --export-notes
    std::string importFile;              // --import-notes
    std::string error;                   // what was wrong, for BadUsage
};

// `args` are the arguments after the program's name.
Options ParseCommandLine(const std::vector<std::string>& args);
Options ParseCommandLine(int argc, char** argv);

std::string UsageText();
std::string VersionText();

inline constexpr int kExitBadUsage = 2;
inline constexpr int kExitFailure = 1;

// Where the files live when no --data-dir is given: $XDG_DATA_HOME/velmora, or
// ~/.local/share/velmora when XDG_DATA_HOME is unset, empty or relative.
std::string DefaultDataDirectory();

struct [[nodiscard]] DataDirResult {
    bool ok = false;
    std::string directory;  // absolute
    std::string reason;     // the system's reason when !ok
};

// Makes `given` (or the default) the current directory, creating it and any missing parent
// with mode 0700. Fails when there is no home to start from, or when the directory cannot be
// made, is not a directory, belongs to another user, can be written by every user, or cannot be
// read and written; the current directory then stays.
// An export only reads, so it makes no directory: `create` false.
DataDirResult EnterDataDirectory(const std::optional<std::string>& given, bool create = true);

// The one sentence that explains a data directory that cannot be used.
std::string DataDirFailureText(const DataDirResult& result);

// Carries out Help, Version, BadUsage, ExportNotes and ImportNotes; returns the exit status.
int RunCommandLineAction(const Options& options);

// Says in a message box, and so on standard error, why the data directory cannot be used;
// returns the exit status.
int ShowDataDirFailure(const DataDirResult& result);

}  // namespace cli

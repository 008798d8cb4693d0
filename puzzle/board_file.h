#pragma once
// The puzzle's uses of the Parameter file: saving the board (SAVE), getting it back (GET), and
// the stored path of the user's own picture. Each is a whole-record read-modify-write on the
// window's copy of the record; the window shows the boxes the outcome names.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "shared/parameter_file.h"
#include "puzzle/board.h"

namespace puzzle {

enum class [[nodiscard]] SaveOutcome {
    NotInPlay,    // the finished picture shows: nothing saved, nothing shown
    Saved,        // "Puzzle Saved."
    CannotOpen,   // error box pz102
    CannotRead,   // error box pz103
    WriteFailed,  // the record was read but could not be written back: nothing was saved
};
// Writes the board into the record copy and the file, only while the board is in play.
SaveOutcome SaveBoardToFile(const PuzzleBoard& board, param::Record& copy);

enum class [[nodiscard]] GetBackOutcome {
    Restored,     // the board from the file
    NewFile,      // "creating parameter file": the board from the copy as it was
    Unavailable,  // the file could be neither opened nor created: the board is left as it is
};
// Reads the record (creating an empty file when there is none) and restores the board from it,
// or from the window's copy when no whole record could be read. Writes nothing.
GetBackOutcome GetBoardBack(PuzzleBoard& board, param::Record& copy, DrawList& steps);

// The directory current when the puzzle window was set up; the Parameter file is opened by
// its bare name and is found only while this directory is current.
class ProgramDirectory {
public:
    static ProgramDirectory Current();
    // Makes the directory current again; false when that is not possible any more.
    bool MakeCurrent() const;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The path of a chosen picture as the record keeps it: absolute, with "/" between its parts,
// or nothing when it is empty or longer than the field holds (89 bytes), so that it cannot be
// remembered.
std::optional<std::string> PathToStore(const std::filesystem::path& chosen);

enum class [[nodiscard]] StoreOutcome {
    Stored,
    TooLong,      // not stored: the caller tells the user the picture will not be remembered
    Unavailable,  // the file could not be opened or read: not stored, nothing said
};
// Stores the chosen picture's path in the record copy and the file.
StoreOutcome StorePicturePath(param::Record& copy, const std::filesystem::path& chosen);

// Empties the stored path; false when the file could not be used (the caller goes on anyway).
bool ClearPicturePath(param::Record& copy);

// The stored picture path for the first paint, read into the copy; empty means the default
// picture, as it does when the file is missing or holds no whole record.
std::string ReadStoredPicturePath(param::Record& copy);

}  // namespace puzzle

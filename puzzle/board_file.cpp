/*
 * Connects the board and the stored picture path to the Parameter file, and reduces the file
 * layer's status codes to outcomes the window can act on. Changes to the record are made in
 * callbacks passed to param::ReadModifyWrite, while GetBoardBack and ReadStoredPicturePath take
 * their data from the copy after a read.
 */
#include "puzzle/board_file.h"

#include <system_error>

namespace puzzle {

SaveOutcome SaveBoardToFile(const PuzzleBoard& board, param::Record& copy) {
    if (board.inPlay != 1) return SaveOutcome::NotInPlay;
    switch (param::ReadModifyWrite(copy, [&board](param::Record& record) { SaveBoard(board, record); })) {
        case param::ReadStatus::Ok: return SaveOutcome::Saved;
        case param::ReadStatus::CannotOpen: return SaveOutcome::CannotOpen;
        case param::ReadStatus::WriteFailed: return SaveOutcome::WriteFailed;
        // Both statuses end in CannotRead below, as would a status not listed here.
        case param::ReadStatus::ShortRead:
        case param::ReadStatus::Created: break;
    }
    return SaveOutcome::CannotRead;
}

GetBackOutcome GetBoardBack(PuzzleBoard& board, param::Record& copy, DrawList& steps) {
    const param::ReadStatus status = param::UpdateOrCreate(copy, {}, false);
    // This test must precede RestoreBoard, which overwrites the board's mode and sources.
    if (status == param::ReadStatus::CannotOpen) return GetBackOutcome::Unavailable;
    RestoreBoard(board, copy, steps);
    return param::WholeRecordRead(status) ? GetBackOutcome::Restored : GetBackOutcome::NewFile;
}

ProgramDirectory ProgramDirectory::Current() {
    ProgramDirectory directory;
    std::error_code error;
    // With an error_code the call reports failure without throwing and returns an empty path,
    // which MakeCurrent answers with false.
    directory.path_ = std::filesystem::current_path(error);
    return directory;
}

bool ProgramDirectory::MakeCurrent() const {
    if (path_.empty()) return false;
    std::error_code error;
    std::filesystem::current_path(path_, error);
    return !error;
}

std::optional<std::string> PathToStore(const std::filesystem::path& chosen) {
    if (chosen.empty()) return std::nullopt;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(chosen, error);
    if (error) return std::nullopt;
    std::string text = absolute.generic_string();
    // The absolute form is measured, so even a short relative name can be refused: 89 bytes pass,
    // 90 do not.
    if (text.size() > param::kMaxPicturePathLength) return std::nullopt;
    return text;
}

StoreOutcome StorePicturePath(param::Record& copy, const std::filesystem::path& chosen) {
    // PathToStore returns nothing for an empty path too, which would otherwise be reported as
    // TooLong.
    if (chosen.empty()) return StoreOutcome::Unavailable;
    const std::optional<std::string> path = PathToStore(chosen);
    if (!path) return StoreOutcome::TooLong;
    const param::ReadStatus status =
        param::ReadModifyWrite(copy, [&path](param::Record& record) { param::SetPicturePath(record, *path); });
    return status == param::ReadStatus::Ok ? StoreOutcome::Stored : StoreOutcome::Unavailable;
}

bool ClearPicturePath(param::Record& copy) {
    return param::ReadModifyWrite(copy, [](param::Record& record) { param::SetPicturePath(record, ""); }) ==
           param::ReadStatus::Ok;
}

std::string ReadStoredPicturePath(param::Record& copy) {
    // Without this test, a path left in the copy from earlier could be returned although the file
    // gave no whole record.
    if (param::ReadRecord(copy) != param::ReadStatus::Ok) return {};
    return param::GetPicturePath(copy);
}

}  // namespace puzzle

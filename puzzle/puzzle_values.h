#pragma once
// What the puzzle keeps for the whole process, shared by its window and the window's pictures.

#include <cstdint>
#include <string>

#include "puzzle/board.h"
#include "puzzle/board_file.h"

// Where the picture comes from.
enum PictureSourceValue : std::int32_t {
    kPictureFile = 0,
    kDefaultPicture = 83,  // the bitmap resource of the default picture
};
inline constexpr std::int32_t kLoadFailed = 99;

// The board (its cell arrays and the random-moves flag outlive a window), where the picture
// came from, whether the last load failed, the directory the Parameter file is found in, and
// the file dialog's settings, kept from one use to the next.
struct PuzzleProcessValues {
    puzzle::PuzzleBoard board;
    std::int32_t pictureSource = kDefaultPicture;
    std::int32_t loadFailed = 0;
    puzzle::ProgramDirectory programDirectory;
    std::string pictureFolder;  // where the file dialog starts: the folder of the last choice
};
PuzzleProcessValues& PuzzleValues();

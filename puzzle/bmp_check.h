#pragma once
// Deciding from a file's bytes whether it is a Windows bitmap the puzzle can use, before any
// decoder sees it: a picture with a colour table (1, 4 or 8 bits a pixel, uncompressed or
// run-length encoded, bottom-up or top-down), a readable bitmap without one (16, 24 or 32
// bits), or no readable Windows bitmap at all. Damaged files of every kind land in the last
// class; the check never reads past the bytes it is given and takes time in proportion to
// them, and it refuses dimensions too large to decode before anyone allocates the pixels.

#include <cstdint>
#include <span>
#include <string>

#include "puzzle/picture_texts.h"

namespace puzzle {

enum class BmpVerdict {
    Picture,        // readable, with a colour table: the puzzle takes it
    NoColourTable,  // readable, but more than 256 colours
    Unreadable,     // not a readable Windows bitmap (also: missing, truncated, too large)
};

struct BmpCheck {
    BmpVerdict verdict = BmpVerdict::Unreadable;
    int width = 0;
    int height = 0;           // rows, whichever way they are stored
    int bitsPerPixel = 0;
    int colours = 0;          // entries of the colour table
    std::uint32_t compression = 0;
    bool topDown = false;
};

// The largest picture decoded at all: 64 Mi pixels (8192 x 8192).
inline constexpr std::int64_t kMaxPixels = std::int64_t{1} << 26;
// Files larger than this are refused unread.
inline constexpr std::int64_t kMaxFileBytes = std::int64_t{1} << 28;

BmpCheck CheckBmp(std::span<const std::uint8_t> file);
// Reads the file (at most kMaxFileBytes) and checks it; a file that cannot be read is Unreadable.
BmpCheck CheckBmpFile(const std::string& path);

// The box that tells the user why a file was not taken, or nullptr for a picture.
const MessageText* MessageFor(BmpVerdict verdict);

}  // namespace puzzle

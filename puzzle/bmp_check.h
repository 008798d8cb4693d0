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
#include <vector>

#include "puzzle/picture_texts.h"

namespace puzzle {

enum class BmpVerdict {
    Picture,        // readable, with a colour table: the puzzle takes it
    NoColourTable,  // readable, but more than 256 colours
    Unreadable,     // not a readable Windows bitmap (also: missing, truncated, no regular file)
    TooLarge,       // a Windows bitmap of more pixels than the decoder takes, or a file too big
};

// The values of a header's compression field that the check knows.
inline constexpr std::uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3;

struct BmpCheck {
    BmpVerdict verdict = BmpVerdict::Unreadable;
    int width = 0;
    int height = 0;           // rows, whichever way they are stored
    int bitsPerPixel = 0;
    int colours = 0;          // entries of the colour table
    std::uint32_t compression = 0;
    bool topDown = false;
    bool coreHeader = false;  // the old header, whose table holds 3-byte colours
    std::size_t tableOffset = 0;  // of the colour table in the file
    std::size_t dataOffset = 0;   // of the pixels
    std::size_t dataSize = 0;     // bytes of pixel data the picture may use
};

// The largest picture decoded at all: 32 Mi pixels (8192 x 4096), what the image reader
// allocates at its limit of 128 MiB, at 4 bytes a pixel whatever the file's depth. The reader
// is given that limit, so the two cannot drift apart.
inline constexpr std::int64_t kMaxPixels = std::int64_t{1} << 25;
inline constexpr int kDecoderLimitMiB = static_cast<int>(kMaxPixels * 4 >> 20);
// Files larger than this are refused unread: room for the largest picture the check admits
// (run-length codes of single pixels take 2 bytes each) and its headers.
inline constexpr std::int64_t kMaxFileBytes = 2 * kMaxPixels + (std::int64_t{1} << 20);

BmpCheck CheckBmp(std::span<const std::uint8_t> file);

// Reads a picture file as the check needs it: only a regular file, opened without waiting
// (a FIFO, a device, a directory or a link to one is Unreadable at once), and only when it is
// at most kMaxFileBytes; a larger one is TooLarge if it begins as a Windows bitmap does, else
// Unreadable. Picture means that `bytes` holds the whole file.
BmpVerdict ReadBmpFile(const std::string& path, std::vector<std::uint8_t>& bytes);
// Reads the file (ReadBmpFile) and checks it.
BmpCheck CheckBmpFile(const std::string& path);

// The box that tells the user why a file was not taken, or nullptr for a picture.
const MessageText* MessageFor(BmpVerdict verdict);

}  // namespace puzzle

/*
 * Tests the bitmap check on small pictures built in memory, whole or damaged in one chosen place.
 * The helpers take a well-formed picture, patch or replace a part of it and correct the sizes and
 * offsets that depend on it, so that only the intended fault is left. Most verdicts are tested
 * from one table of named cases; two shorter tests cover the reported header values and paths that
 * give no file.
 */
#include "puzzle/bmp_check.h"

#include <gtest/gtest.h>

#include <string>

#include "puzzle/tests/bmp_corpus.h"

namespace {

using bmpcorpus::Bytes;
using bmpcorpus::Shape;
using puzzle::BmpVerdict;

// Takes the bytes by value, so patching a shared picture such as `eight` leaves it whole for the
// next case.
Bytes With32(Bytes b, std::size_t at, std::uint32_t v) {
    bmpcorpus::Set32(b, at, v);
    return b;
}

// An RLE8 picture whose header promises 100000 x 100000 pixels but holds one end code.
Bytes HugeRunLength() {
    Bytes b = bmpcorpus::Make({.width = 4, .height = 4, .bits = 8, .compression = bmpcorpus::kRle8});
    // Patched in afterwards, so the file stays tiny while it claims 10,000,000,000 pixels, a
    // product that does not fit in 32 bits.
    b = With32(b, bmpcorpus::kWidthField, 100000);
    return With32(b, bmpcorpus::kHeightField, 100000);
}

// A run-length picture of that shape whose pixel data is `data`, as the header states it.
Bytes WithRunLengthData(const Shape& shape, const Bytes& data) {
    Bytes b = bmpcorpus::Make(shape);
    // The offset is little-endian, and its two low bytes are enough for these small pictures:
    // headers and colour table end far below 65536.
    const std::size_t offset = b[bmpcorpus::kDataOffsetField] | b[bmpcorpus::kDataOffsetField + 1] << 8;
    // Cuts off the generated pixels and keeps the headers and the colour table in front of them.
    b.resize(offset);
    b.insert(b.end(), data.begin(), data.end());
    // Both sizes are written after the new data is in place, so the header agrees with the file
    // and the verdict depends on the codes alone.
    b = With32(b, 2, static_cast<std::uint32_t>(b.size()));
    return With32(b, bmpcorpus::kImageSizeField, static_cast<std::uint32_t>(data.size()));
}

// The same picture with a longer info header (4: 108 bytes, 5: 124), zeros after the first 40
// bytes; its colour table follows the whole header.
Bytes WithInfoHeader(Bytes b, std::uint32_t size) {
    const std::size_t end = 14 + 40;
    // The extra bytes go between the 40-byte header and the colour table. For 124 that is 84
    // bytes, which moves the table from 54 to 138. `size` must be at least 40, since the
    // subtraction is unsigned.
    b.insert(b.begin() + end, size - 40, 0);
    b = With32(b, 14, size);
    b = With32(b, 2, static_cast<std::uint32_t>(b.size()));
    const std::uint32_t offset = b[bmpcorpus::kDataOffsetField] | b[bmpcorpus::kDataOffsetField + 1] << 8;
    // The pixels have moved by as much as the table, so their offset grows by the same amount.
    return With32(b, bmpcorpus::kDataOffsetField, offset + size - 40);
}

// One row of the table below; `name` is printed when its verdict is not the expected one.
struct Case {
    const char* name;
    Bytes file;
    BmpVerdict verdict;
};

TEST(BmpCheck, SortsPicturesDamageAndDepths) {
    // The base of most damaged cases. Rows of 20 one-byte pixels need no padding, so cutting the
    // last byte takes away a pixel and not just filler.
    const Bytes eight = bmpcorpus::Make({.width = 20, .height = 10, .bits = 8});
    const Bytes rle8 = bmpcorpus::Make({.width = 20, .height = 10, .bits = 8, .compression = bmpcorpus::kRle8});
    // Sixteen entries of 4 bytes make a table of 64 bytes, short enough to follow by hand in the
    // cases with longer headers.
    const Bytes sixteenColours = bmpcorpus::Make({.width = 20, .height = 10, .bits = 8, .colours = 16});
    // 54, where the colour table starts after a 40-byte info header. A cut at header + 100
    // therefore ends inside the 1024-byte table of `eight`, and a pixel offset of header + 8
    // points at its third entry.
    const std::size_t header = 14 + 40;
    // Damage outweighs depth: the 24-bit picture has 5 rows of 16 bytes and ends at 134, so cut to
    // 100 it is Unreadable, not NoColourTable. The lowest height is -2147483648 as a signed
    // number, and its positive counterpart does not fit in 32 bits. In the RLE8 case with stored
    // pixels, 0, 3 announces the pixels 7, 8, 9, then comes the pad byte 0 and the end code 0, 1.
    // A check that missed the pad would read 0, 0 as an end of line and be left with a lone 1.
    const Case cases[] = {
        {"1-bit", bmpcorpus::Make({.width = 13, .height = 5, .bits = 1}), BmpVerdict::Picture},
        {"4-bit", bmpcorpus::Make({.width = 13, .height = 5, .bits = 4}), BmpVerdict::Picture},
        {"8-bit", eight, BmpVerdict::Picture},
        {"8-bit, 16 colours used", sixteenColours, BmpVerdict::Picture},
        {"8-bit, old header", bmpcorpus::Make({.bits = 8, .coreHeader = true}), BmpVerdict::Picture},
        {"RLE8", rle8, BmpVerdict::Picture},
        {"RLE4", bmpcorpus::Make({.width = 21, .height = 6, .bits = 4, .compression = bmpcorpus::kRle4}),
         BmpVerdict::Picture},
        {"top-down", bmpcorpus::Make({.width = 20, .height = 10, .bits = 8, .topDown = true}), BmpVerdict::Picture},
        {"16-bit", bmpcorpus::Make({.width = 5, .height = 5, .bits = 16}), BmpVerdict::NoColourTable},
        {"24-bit", bmpcorpus::Make({.width = 5, .height = 5, .bits = 24}), BmpVerdict::NoColourTable},
        {"32-bit", bmpcorpus::Make({.width = 5, .height = 5, .bits = 32}), BmpVerdict::NoColourTable},
        {"24-bit, pixel data cut", bmpcorpus::Cut(bmpcorpus::Make({.width = 5, .height = 5, .bits = 24}), 100),
         BmpVerdict::Unreadable},
        {"empty", {}, BmpVerdict::Unreadable},
        {"garbage", bmpcorpus::Garbage(5000, 7), BmpVerdict::Unreadable},
        {"BM and garbage", [] { Bytes b = bmpcorpus::Garbage(5000, 9); b[0] = 'B'; b[1] = 'M'; return b; }(),
         BmpVerdict::Unreadable},
        {"header cut", bmpcorpus::Cut(eight, 30), BmpVerdict::Unreadable},
        {"colour table cut", bmpcorpus::Cut(eight, header + 100), BmpVerdict::Unreadable},
        {"one byte of pixels missing", bmpcorpus::Cut(eight, eight.size() - 1), BmpVerdict::Unreadable},
        {"RLE8 without its last end codes",
         With32(bmpcorpus::Cut(rle8, rle8.size() - 4), bmpcorpus::kImageSizeField, 0), BmpVerdict::Unreadable},
        {"RLE8 of unstated size", With32(rle8, bmpcorpus::kImageSizeField, 0), BmpVerdict::Picture},
        {"RLE8 shorter than its stated size", bmpcorpus::Cut(rle8, rle8.size() - 1), BmpVerdict::Unreadable},
        {"huge RLE8", HugeRunLength(), BmpVerdict::TooLarge},
        // Pixels stored as they are fill whole 16-bit words: an odd count of bytes has a pad
        // byte after it, and the codes go on after that.
        {"RLE8, three stored pixels and their pad byte",
         WithRunLengthData({.width = 4, .height = 2, .bits = 8, .compression = bmpcorpus::kRle8},
                           {0, 3, 7, 8, 9, 0, 0, 1}),
         BmpVerdict::Picture},
        {"RLE4, five stored pixels in three bytes and a pad byte",
         WithRunLengthData({.width = 6, .height = 2, .bits = 4, .compression = bmpcorpus::kRle4},
                           {0, 5, 0x12, 0x34, 0x50, 0, 0, 1}),
         BmpVerdict::Picture},
        {"width 0", With32(eight, bmpcorpus::kWidthField, 0), BmpVerdict::Unreadable},
        {"height 0", With32(eight, bmpcorpus::kHeightField, 0), BmpVerdict::Unreadable},
        {"lowest height", With32(eight, bmpcorpus::kHeightField, 0x80000000u), BmpVerdict::TooLarge},
        {"two planes", [&] { Bytes b = eight; b[bmpcorpus::kPlanesField] = 2; return b; }(), BmpVerdict::Unreadable},
        {"8-bit with RLE4", With32(eight, bmpcorpus::kCompressionField, bmpcorpus::kRle4), BmpVerdict::Unreadable},
        {"JPEG inside", With32(eight, bmpcorpus::kCompressionField, 4), BmpVerdict::Unreadable},
        {"257 colours", With32(eight, bmpcorpus::kColoursUsedField, 257), BmpVerdict::Unreadable},
        {"4-bit with 20 colours", bmpcorpus::Make({.width = 4, .height = 2, .bits = 4, .colours = 20}),
         BmpVerdict::Unreadable},
        {"pixels inside the table", With32(eight, bmpcorpus::kDataOffsetField, header + 8), BmpVerdict::Unreadable},
        {"pixels past the end", With32(eight, bmpcorpus::kDataOffsetField, 1u << 31), BmpVerdict::Unreadable},
        {"unknown header size", With32(eight, 14, 41), BmpVerdict::Unreadable},
        {"version 4 header", WithInfoHeader(sixteenColours, 108), BmpVerdict::Picture},
        {"version 5 header", WithInfoHeader(sixteenColours, 124), BmpVerdict::Picture},
        // The 64 bytes of the table lie from 138 to 202: pixels at 150 would be read from it.
        {"version 5 header, pixels inside the table",
         With32(WithInfoHeader(sixteenColours, 124), bmpcorpus::kDataOffsetField, 150), BmpVerdict::Unreadable},
    };
    // EXPECT_EQ goes on after a failure, so one run names each case that is wrong.
    for (const Case& c : cases) EXPECT_EQ(puzzle::CheckBmp(c.file).verdict, c.verdict) << c.name;
}

TEST(BmpCheck, ReportsWhatTheHeaderSays) {
    const puzzle::BmpCheck check =
        puzzle::CheckBmp(bmpcorpus::Make({.width = 640, .height = 480, .bits = 4, .topDown = true}));
    EXPECT_EQ(check.width, 640);
    // A top-down bitmap stores its height as a negative number; the check reports it as positive
    // and tells the direction through topDown.
    EXPECT_EQ(check.height, 480);
    EXPECT_EQ(check.bitsPerPixel, 4);
    // The shape names no colour count, so this is the full table of 4 bits: 2 to the power of 4.
    EXPECT_EQ(check.colours, 16);
    EXPECT_TRUE(check.topDown);
}

TEST(BmpCheck, MissingFileIsUnreadable) {
    EXPECT_EQ(puzzle::CheckBmpFile("/nonexistent/picture.bmp").verdict, BmpVerdict::Unreadable);
    // The root directory exists but is not a file with bytes to read, so this is a different
    // failure from the missing path above.
    EXPECT_EQ(puzzle::CheckBmpFile("/").verdict, BmpVerdict::Unreadable);
}

}  // namespace

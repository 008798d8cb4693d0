/*
 * Decides whether a BMP file can be used as a picture and, if so, records where its colour table
 * and pixel data lie. CheckBmpFile loads the bytes through ReadBmpFile and hands them to CheckBmp,
 * which reads the header fields, then tests that the table and the pixels fit inside the file.
 * Nothing is decoded: run-length data is only walked to see that it ends properly. Each refusal
 * leaves early with a verdict, which MessageFor turns into the text to show.
 */
#include "puzzle/bmp_check.h"

#include <fcntl.h>

#include <vector>

#include "support/file_io.h"

namespace puzzle {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;  // the old header with 16-bit sizes and 3-byte colours

// Little-endian reads with no bounds check: the caller must know that at + 1 (at + 3 for U32) lies
// inside the span.
std::uint32_t U16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8;
}
std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) {
    return U16(b, at) | U16(b, at + 2) << 16;
}

bool KnownInfoHeaderSize(std::uint32_t size) {
    // The Windows headers: 3.x, the two with masks inside, 4 and 5.
    return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

bool DepthFitsCompression(int bits, std::uint32_t compression) {
    switch (compression) {
        case kRgb: return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
        case kRle8: return bits == 8;
        case kRle4: return bits == 4;
        case kBitFields: return bits == 16 || bits == 32;
        default: return false;
    }
}

// Walks a run-length encoded picture without drawing it: true when the codes reach the end of
// the picture (its end code, or the end of its last row) before the data runs out.
bool RunLengthDataComplete(std::span<const std::uint8_t> data, std::int64_t rows, bool fourBit) {
    // i stays at or below data.size(), so the unsigned subtractions below cannot wrap. Only rows
    // are counted; how far a run reaches across its row is not checked.
    std::size_t i = 0;
    std::int64_t row = 0;
    while (true) {
        if (data.size() - i < 2) return false;
        const std::uint8_t count = data[i], code = data[i + 1];
        i += 2;
        if (count > 0) continue;  // a run of one colour (or a pair of colours)
        switch (code) {
            case 0:  // end of row
                if (++row >= rows) return true;
                break;
            case 1:  // end of picture
                return true;
            case 2:  // move right and up
                if (data.size() - i < 2) return false;
                // The first of the two bytes, the move to the right, is skipped; only the second
                // changes the row.
                row += data[i + 1];
                i += 2;
                if (row >= rows) return true;
                break;
            default: {  // `code` pixels stored as they are, padded to a 16-bit boundary
                // Five 4-bit pixels take (5 + 1) / 2 = 3 bytes and one of padding, so i moves on
                // by 4. The padding byte may itself be missing, hence the second size test.
                const std::size_t bytes = fourBit ? (code + 1u) / 2 : code;
                if (data.size() - i < bytes) return false;
                i += bytes + (bytes & 1);
                if (i > data.size()) return false;
            }
        }
    }
}

}  // namespace

BmpCheck CheckBmp(std::span<const std::uint8_t> file) {
    BmpCheck check;
    const std::uint64_t fileSize = file.size();
    // 18 bytes are the file header and the header size that follows it, all that is read before
    // that size is known.
    if (fileSize < kFileHeaderSize + 4 || file[0] != 'B' || file[1] != 'M') return check;
    const std::uint64_t dataOffset = U32(file, 10);
    const std::uint32_t headerSize = U32(file, 14);
    const bool core = headerSize == kCoreHeaderSize;
    if (!core && !KnownInfoHeaderSize(headerSize)) return check;
    // From here the fixed offsets below are in range: the old header ends at byte 26, the shortest
    // of the others at 54.
    if (fileSize < kFileHeaderSize + headerSize) return check;

    std::int64_t width, height;
    std::uint32_t planes, bits, compression = kRgb, imageSize = 0, coloursUsed = 0;
    if (core) {
        width = U16(file, 18);
        height = U16(file, 20);
        planes = U16(file, 22);
        bits = U16(file, 24);
    } else {
        // Both sizes are signed here. A negative height means the top row comes first; a negative
        // width is refused below. Held in 64 bits, even the lowest 32-bit height can be negated,
        // and the product of the two cannot overflow.
        width = static_cast<std::int32_t>(U32(file, 18));
        height = static_cast<std::int32_t>(U32(file, 22));
        planes = U16(file, 26);
        bits = U16(file, 28);
        compression = U32(file, 30);
        imageSize = U32(file, 34);
        coloursUsed = U32(file, 46);
    }
    const bool topDown = height < 0;
    if (topDown) height = -height;
    if (planes != 1 || !DepthFitsCompression(static_cast<int>(bits), compression)) return check;
    if (width <= 0 || height <= 0) return check;
    if (width * height > kMaxPixels) {
        // Said before anyone reads or allocates the pixels.
        check.verdict = BmpVerdict::TooLarge;
        return check;
    }

    // The colour table follows the header, after the three masks a 3.x header keeps outside.
    std::uint64_t tableStart = kFileHeaderSize + headerSize;
    if (compression == kBitFields && headerSize == 40) tableStart += 12;
    std::uint64_t colours = 0;
    if (bits <= 8) {
        const std::uint32_t full = 1u << bits;
        // Zero means a full table, 256 colours at 8 bits. The old header has no such field, so it
        // lands here too.
        colours = coloursUsed == 0 ? full : coloursUsed;
        if (colours > full) return check;
    }
    // With a 40-byte header and 256 colours the table ends at 14 + 40 + 256 * 4 = 1078; pixel data
    // may start there or later, but not inside the table.
    const std::uint64_t tableEnd = tableStart + colours * (core ? 3 : 4);
    if (dataOffset < tableEnd || dataOffset > fileSize) return check;

    const std::span<const std::uint8_t> rest = file.subspan(dataOffset);
    std::size_t dataSize = rest.size();
    if (compression == kRle8 || compression == kRle4) {
        if (imageSize > rest.size()) return check;
        // A stated size of zero leaves the length open, so everything up to the end of the file is
        // walked.
        const auto data = imageSize == 0 ? rest : rest.first(imageSize);
        if (!RunLengthDataComplete(data, height, compression == kRle4)) return check;
        dataSize = data.size();
    } else {
        // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 * 4 = 16
        // bytes. Bytes after the last row are allowed and stay counted in dataSize.
        const std::uint64_t rowBytes = (static_cast<std::uint64_t>(width) * bits + 31) / 32 * 4;
        if (rowBytes * static_cast<std::uint64_t>(height) > rest.size()) return check;
    }

    check.verdict = bits <= 8 ? BmpVerdict::Picture : BmpVerdict::NoColourTable;
    check.width = static_cast<int>(width);
    check.height = static_cast<int>(height);
    check.bitsPerPixel = static_cast<int>(bits);
    check.colours = static_cast<int>(colours);
    check.compression = compression;
    check.topDown = topDown;
    check.coreHeader = core;
    check.tableOffset = static_cast<std::size_t>(tableStart);
    check.dataOffset = static_cast<std::size_t>(dataOffset);
    check.dataSize = dataSize;
    return check;
}

// Picture here means only that the bytes were read; their content is still unchecked. With any
// other verdict `bytes` is empty.
BmpVerdict ReadBmpFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    const fileio::Opened file = fileio::OpenRegular(path.c_str(), O_RDONLY);
    if (!file) return BmpVerdict::Unreadable;
    if (file.size > kMaxFileBytes) {
        // Two bytes are enough to tell an oversized bitmap from some other large file, without
        // loading either.
        std::uint8_t magic[2] = {};
        std::size_t got = 0;
        const bool bitmap = fileio::ReadAt(file.fd.Get(), 0, magic, 2, got) && got == 2 && magic[0] == 'B' &&
                            magic[1] == 'M';
        return bitmap ? BmpVerdict::TooLarge : BmpVerdict::Unreadable;
    }
    if (!fileio::ReadWhole(file.fd.Get(), static_cast<std::size_t>(kMaxFileBytes), bytes)) {
        bytes.clear();
        return BmpVerdict::Unreadable;
    }
    return BmpVerdict::Picture;
}

BmpCheck CheckBmpFile(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    const BmpVerdict read = ReadBmpFile(path, bytes);
    if (read != BmpVerdict::Picture) {
        BmpCheck check;
        check.verdict = read;
        return check;
    }
    return CheckBmp(bytes);
}

// Null means there is nothing to report. Unreadable leaves the switch for the general message at
// the end.
const MessageText* MessageFor(BmpVerdict verdict) {
    switch (verdict) {
        case BmpVerdict::Picture: return nullptr;
        // The box that also says how large a picture may be.
        case BmpVerdict::NoColourTable:
        case BmpVerdict::TooLarge: return &kPictureWithoutColourTable;
        case BmpVerdict::Unreadable: break;
    }
    return &kCannotOpenPicture;
}

}  // namespace puzzle

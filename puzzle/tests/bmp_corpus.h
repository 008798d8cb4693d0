#pragma once
// Test helper: writes Windows bitmap files byte by byte, so the tests can make every kind of
// picture (and every kind of damage) themselves.

#include <cstdint>
#include <functional>
#include <vector>

namespace bmpcorpus {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2;

struct Shape {
    int width = 8;
    int height = 8;
    int bits = 8;
    std::uint32_t compression = kRgb;
    bool topDown = false;
    int colours = 0;        // entries of the table; 0 = all 2^bits (none above 8 bits)
    bool coreHeader = false;  // the old 12-byte header with 3-byte colours
};

// Colour of table entry i as 0xRRGGBB: 1-bit tables are black and white, others are spread out.
inline std::uint32_t TableColour(const Shape& shape, int i) {
    if (shape.bits == 1) return i == 0 ? 0x000000 : 0xffffff;
    return static_cast<std::uint32_t>((i * 37 % 256) << 16 | (i * 91 % 256) << 8 | (255 - i * 53 % 256));
}

// The picture's pixel at (x, y), y counted from the top: a table index up to 8 bits, else 0xRRGGBB.
inline std::uint32_t Pixel(const Shape& shape, int x, int y) {
    if (shape.bits <= 8) {
        const int entries = shape.colours != 0 ? shape.colours : 1 << shape.bits;
        // Runs of a few equal pixels, so run-length encoding has something to do.
        return static_cast<std::uint32_t>((x / 3 + y * 5) % entries);
    }
    return static_cast<std::uint32_t>((x * 4 % 256) << 16 | (y * 3 % 256) << 8 | ((x + y) % 256));
}

inline void Put16(Bytes& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void Put32(Bytes& b, std::uint32_t v) {
    Put16(b, v & 0xffff);
    Put16(b, v >> 16);
}
inline void Set32(Bytes& b, std::size_t at, std::uint32_t v) {
    if (b.size() < at + 4) return;
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

inline Bytes PackedRow(const Shape& shape, int y) {
    Bytes row;
    std::uint32_t acc = 0;
    int filled = 0;
    for (int x = 0; x < shape.width; ++x) {
        const std::uint32_t p = Pixel(shape, x, y);
        if (shape.bits >= 16) {
            if (shape.bits == 16) {
                Put16(row, ((p >> 19) & 31) << 10 | ((p >> 11) & 31) << 5 | ((p >> 3) & 31));
            } else {
                row.push_back(static_cast<std::uint8_t>(p));
                row.push_back(static_cast<std::uint8_t>(p >> 8));
                row.push_back(static_cast<std::uint8_t>(p >> 16));
                if (shape.bits == 32) row.push_back(0);
            }
            continue;
        }
        acc = acc << shape.bits | p;
        filled += shape.bits;
        if (filled == 8) {
            row.push_back(static_cast<std::uint8_t>(acc));
            acc = 0;
            filled = 0;
        }
    }
    if (filled > 0) row.push_back(static_cast<std::uint8_t>(acc << (8 - filled)));
    while (row.size() % 4 != 0) row.push_back(0);
    return row;
}

// Encoded runs only, each row closed with an end-of-row code and the picture with its end code.
inline Bytes RunLengthRow(const Shape& shape, int y) {
    Bytes row;
    for (int x = 0; x < shape.width;) {
        const std::uint32_t p = Pixel(shape, x, y);
        int run = 1;
        while (x + run < shape.width && run < 255 && Pixel(shape, x + run, y) == p) ++run;
        row.push_back(static_cast<std::uint8_t>(run));
        row.push_back(static_cast<std::uint8_t>(shape.compression == kRle4 ? (p << 4 | p) : p));
        x += run;
    }
    row.push_back(0);
    row.push_back(0);
    return row;
}

inline Bytes Make(const Shape& shape) {
    const int entries = shape.bits <= 8 ? (shape.colours != 0 ? shape.colours : 1 << shape.bits) : 0;
    const std::uint32_t headerSize = shape.coreHeader ? 12 : 40;
    const std::uint32_t tableBytes = static_cast<std::uint32_t>(entries) * (shape.coreHeader ? 3 : 4);
    const std::uint32_t offset = 14 + headerSize + tableBytes;

    Bytes pixels;
    for (int i = 0; i < shape.height; ++i) {
        // Rows are stored from the bottom up unless the picture is top-down.
        const int y = shape.topDown ? i : shape.height - 1 - i;
        const Bytes row = shape.compression == kRgb ? PackedRow(shape, y) : RunLengthRow(shape, y);
        pixels.insert(pixels.end(), row.begin(), row.end());
    }
    if (shape.compression != kRgb) {
        pixels.push_back(0);
        pixels.push_back(1);
    }

    Bytes b{'B', 'M'};
    Put32(b, offset + static_cast<std::uint32_t>(pixels.size()));
    Put32(b, 0);
    Put32(b, offset);
    Put32(b, headerSize);
    if (shape.coreHeader) {
        Put16(b, static_cast<std::uint32_t>(shape.width));
        Put16(b, static_cast<std::uint32_t>(shape.height));
        Put16(b, 1);
        Put16(b, static_cast<std::uint32_t>(shape.bits));
    } else {
        Put32(b, static_cast<std::uint32_t>(shape.width));
        Put32(b, static_cast<std::uint32_t>(shape.topDown ? -shape.height : shape.height));
        Put16(b, 1);
        Put16(b, static_cast<std::uint32_t>(shape.bits));
        Put32(b, shape.compression);
        Put32(b, shape.compression == kRgb ? 0 : static_cast<std::uint32_t>(pixels.size()));
        Put32(b, 2835);
        Put32(b, 2835);
        Put32(b, static_cast<std::uint32_t>(shape.colours));
        Put32(b, 0);
    }
    for (int i = 0; i < entries; ++i) {
        const std::uint32_t c = TableColour(shape, i);
        b.push_back(static_cast<std::uint8_t>(c));
        b.push_back(static_cast<std::uint8_t>(c >> 8));
        b.push_back(static_cast<std::uint8_t>(c >> 16));
        if (!shape.coreHeader) b.push_back(0);
    }
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

// Header field offsets, for tests that damage a file.
inline constexpr std::size_t kDataOffsetField = 10;
inline constexpr std::size_t kWidthField = 18;
inline constexpr std::size_t kHeightField = 22;
inline constexpr std::size_t kPlanesField = 26;
inline constexpr std::size_t kCompressionField = 30;
inline constexpr std::size_t kImageSizeField = 34;
inline constexpr std::size_t kColoursUsedField = 46;

inline Bytes Cut(Bytes b, std::size_t size) {
    b.resize(size);
    return b;
}

inline Bytes Garbage(std::size_t size, std::uint32_t seed) {
    Bytes b(size);
    for (auto& byte : b) {
        seed = seed * 1664525u + 1013904223u;
        byte = static_cast<std::uint8_t>(seed >> 24);
    }
    return b;
}

}  // namespace bmpcorpus

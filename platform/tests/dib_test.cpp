// Device-independent bitmaps keep their colour tables: an 8-bit picture stays 8-bit with its
// 256 entries, a 4-bit file gives its 16, a picture without a table has none; the palette has
// one entry per table entry, and the device bitmap shows each pixel in its table's colour.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dib.h"
#include "test_pictures.h"
#include "tests/fake_services.h"

namespace {

using namespace testpictures;

using Bytes = std::vector<std::uint8_t>;

// Appends the low `bytes` bytes of v, lowest first, the order bitmap headers use: Put(b, 40, 4)
// adds 28 00 00 00 in hexadecimal. At most 4 bytes may be asked for, since v has 32 bits and a
// shift by 32 is undefined.
void Put(Bytes& b, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// An uncompressed bottom-up Windows bitmap of 4 or 8 bits a pixel with `colours` table
// entries, entry i being TableColour(i); pixel (x, y) is index (x + y) % colours.
Bytes IndexedBmp(int width, int height, int bits, int colours) {
    // Each row is padded to a multiple of 4 bytes. 13 pixels at 4 bits are 52 bits, so (52 + 31) /
    // 32 * 4 gives 8 bytes; at 8 bits they are 104 bits and take 16.
    const int rowBytes = (width * bits + 31) / 32 * 4;
    // The pixels follow a 14-byte file header, a 40-byte info header and 4 bytes per table entry,
    // so 256 colours put them at byte 1078.
    const std::uint32_t offset = 14 + 40 + 4 * colours;
    Bytes b{'B', 'M'};
    Put(b, offset + rowBytes * height, 4);
    Put(b, 0, 4);
    Put(b, offset, 4);
    Put(b, 40, 4);
    Put(b, width, 4);
    Put(b, height, 4);
    Put(b, 1, 2);
    Put(b, bits, 2);
    // No compression, image size left at 0 as uncompressed data allows, the two resolutions, then
    // the number of entries used. That number has to be written: 0 would mean a full table, and
    // the 20-colour case would be read wrongly.
    for (std::uint32_t v : {0u, 0u, 2835u, 2835u, static_cast<std::uint32_t>(colours), 0u}) Put(b, v, 4);
    // Low byte first, 0xRRGGBB becomes blue, green, red and a zero, which is how a table entry is
    // laid out.
    for (int i = 0; i < colours; ++i) Put(b, TableColour(i), 4);
    // A positive height means the bottom row is stored first.
    for (int y = height - 1; y >= 0; --y) {
        Bytes row(rowBytes, 0);
        for (int x = 0; x < width; ++x) {
            const int index = (x + y) % colours;
            // At 4 bits two pixels share a byte, the even x in the high half. The index must then
            // stay below 16, which holds for the 16 colours used with that depth.
            if (bits == 8) row[x] = static_cast<std::uint8_t>(index);
            else row[x / 2] |= static_cast<std::uint8_t>(x % 2 == 0 ? index << 4 : index);
        }
        b.insert(b.end(), row.begin(), row.end());
    }
    return b;
}

// The stream is a temporary, so the file is flushed and closed before the path is returned. A name
// used again overwrites the earlier file.
std::string Write(const std::string& name, const Bytes& bytes) {
    std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return (std::filesystem::current_path() / name).string();
}

wl::Color Colour(std::uint32_t rgb) { return wl::Rgb(rgb >> 16 & 0xff, rgb >> 8 & 0xff, rgb & 0xff); }

std::vector<wl::Color> Table(int colours) {
    std::vector<wl::Color> table;
    for (int i = 0; i < colours; ++i) table.push_back(Colour(TableColour(i)));
    return table;
}

// Leaves the alpha out, so the result compares equal to Colour() whatever alpha the image stores.
wl::Color Shown(const wl::Bitmap& bitmap, int x, int y) {
    const QRgb p = bitmap.Image().pixel(x, y);
    return wl::Rgb(qRed(p), qGreen(p), qBlue(p));
}

TEST(Dib, EightBitResourceKeepsItsIndexesAndAllTwoHundredFiftySixEntries) {
    const wl::Dib dib = wl::Dib::FromResource(kIndexedButton);
    ASSERT_FALSE(dib.IsNull());
    EXPECT_EQ(dib.Width(), kButtonWidth);
    EXPECT_EQ(dib.Height(), kButtonHeight);
    EXPECT_EQ(dib.BitsPerPixel(), 8);
    EXPECT_EQ(dib.ColorTable(), Table(256));
    for (const auto& [x, y] : {std::pair{0, 0}, {54, 0}, {10, 16}, {54, 16}}) EXPECT_EQ(dib.PixelIndex(x, y), ButtonIndex(x, y));
    // One column past the right edge: an index of -1 marks a pixel outside the picture.
    EXPECT_EQ(dib.PixelIndex(kButtonWidth, 0), -1);

    const std::optional<wl::Palette> palette = wl::PaletteFromColorTable(dib);
    ASSERT_TRUE(palette);
    EXPECT_EQ(palette->entries, Table(256));

    const wl::Bitmap bitmap = wl::DeviceBitmap(dib);
    ASSERT_EQ(bitmap.Image().format(), QImage::Format_RGB32);
    for (int y = 0; y < kButtonHeight; y += 4)
        for (int x = 0; x < kButtonWidth; x += 9) EXPECT_EQ(Shown(bitmap, x, y), Colour(TableColour(ButtonIndex(x, y))));
}

TEST(Dib, TrueColourPictureHasNoTableAndGivesNoPalette) {
    const wl::Dib dib = wl::Dib::FromResource(kTrueColour);
    ASSERT_FALSE(dib.IsNull());
    EXPECT_EQ(dib.BitsPerPixel(), 32);
    EXPECT_FALSE(dib.HasColorTable());
    EXPECT_EQ(dib.PixelIndex(0, 0), -1);
    EXPECT_FALSE(wl::PaletteFromColorTable(dib));
    const wl::Bitmap bitmap = wl::DeviceBitmap(dib);
    EXPECT_EQ(Shown(bitmap, 29, 19), Colour(TrueColourPixel(29, 19)));
}

TEST(Dib, FilesTheUserChoseKeepTheirTables) {
    TempDirectory dir;
    struct Case {
        int bits;
        int colours;
    };
    // The 20-colour case shows that a short 8-bit table keeps its length and is not filled up to
    // 256.
    for (const Case c : {Case{4, 16}, Case{8, 20}, Case{8, 256}}) {
        SCOPED_TRACE(std::to_string(c.bits) + " bits, " + std::to_string(c.colours) + " colours");
        const wl::Dib dib = wl::Dib::FromFile(Write("picture.bmp", IndexedBmp(13, 7, c.bits, c.colours)));
        ASSERT_FALSE(dib.IsNull());
        EXPECT_EQ(dib.Width(), 13);
        EXPECT_EQ(dib.Height(), 7);
        EXPECT_EQ(dib.ColorTable(), Table(c.colours));
        // (12, 6) lies in the row stored first. Its index is 18, or 2 with 16 colours; a picture
        // read upside down would give 12 there.
        EXPECT_EQ(dib.PixelIndex(12, 6), (12 + 6) % c.colours);
        EXPECT_EQ(wl::PaletteFromColorTable(dib)->entries.size(), static_cast<size_t>(c.colours));
        EXPECT_EQ(Shown(wl::DeviceBitmap(dib), 12, 6), Colour(TableColour((12 + 6) % c.colours)));
    }
}

TEST(Dib, MissingAndDamagedFilesGiveANullDib) {
    TempDirectory dir;
    Bytes cut = IndexedBmp(13, 7, 8, 256);
    // The 54 bytes of headers survive and promise a valid picture, but only 46 of the 1024 table
    // bytes follow.
    cut.resize(100);  // inside the colour table
    const Bytes garbage = {'B', 'M', 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // The list is built before the first pass, so every file is already written when the loop
    // starts. The names differ so that none overwrites another.
    for (const std::string& path : {std::string(), std::string("missing.bmp"), Write("cut.bmp", cut),
                                     Write("garbage.bmp", garbage), Write("not-a-bitmap.bmp", {'G', 'I', 'F', '8'})}) {
        SCOPED_TRACE(path);
        const wl::Dib dib = wl::Dib::FromFile(path);
        EXPECT_TRUE(dib.IsNull());
        EXPECT_EQ(dib.BitsPerPixel(), 0);
        EXPECT_FALSE(wl::PaletteFromColorTable(dib));
        EXPECT_TRUE(wl::DeviceBitmap(dib).IsNull());
    }
    EXPECT_TRUE(wl::Dib::FromResource(1).IsNull());
}

}  // namespace

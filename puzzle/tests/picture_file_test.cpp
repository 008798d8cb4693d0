#include "puzzle/picture_file.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "puzzle/tests/bmp_corpus.h"
#include "puzzle/tests/picture_messages.h"

namespace {

using bmpcorpus::Bytes;
using bmpcorpus::Shape;
using puzzle::BmpVerdict;

// The QByteArray constructor copies the bytes, so the result stays valid after a temporary Bytes
// is gone.
QByteArray ToQt(const Bytes& b) { return QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size())); }

// Every pixel of the decoded picture has the colour the file gave it.
void ExpectPixelsOf(const Shape& shape, const QImage& image) {
    // Walks the decoded image, not the shape, so a picture cut to 440 x 440 is compared with the
    // top-left part of its source. The size itself must be checked by the caller: a null image
    // would pass without one comparison.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // The index goes through the colour table, so this suits shapes of up to 8 bits.
            // QImage reports opaque pixels with alpha 0xff, which is added here.
            const QRgb want = 0xff000000 | bmpcorpus::TableColour(shape, static_cast<int>(bmpcorpus::Pixel(shape, x, y)));
            if (image.pixel(x, y) != want) {
                ADD_FAILURE() << "pixel " << x << "," << y;
                // Stops at the first wrong pixel, since a shifted picture would otherwise report
                // thousands.
                return;
            }
        }
}

struct PictureCase {
    const char* name;
    Shape shape;
    int width, height;  // of the picture the puzzle uses
};

TEST(PuzzlePicture, PicturesWithAColourTableAreTakenWithTheirColours) {
    const PictureCase cases[] = {
        {"1-bit", {.width = 37, .height = 20, .bits = 1}, 37, 20},
        {"4-bit", {.width = 33, .height = 21, .bits = 4}, 33, 21},
        {"8-bit 100 x 80", {.width = 100, .height = 80, .bits = 8}, 100, 80},
        {"8-bit 640 x 480: the top-left 440 x 440", {.width = 640, .height = 480, .bits = 8}, 440, 440},
        {"8-bit, 16 colours used", {.width = 30, .height = 30, .bits = 8, .colours = 16}, 30, 30},
        {"RLE8", {.width = 50, .height = 40, .bits = 8, .compression = bmpcorpus::kRle8}, 50, 40},
        {"RLE4", {.width = 51, .height = 40, .bits = 4, .compression = bmpcorpus::kRle4}, 51, 40},
        {"RLE8 700 x 500: the top-left 440 x 440", {.width = 700, .height = 500, .bits = 8, .compression = bmpcorpus::kRle8}, 440, 440},
        {"RLE4 top-down 451 x 600", {.width = 451, .height = 600, .bits = 4, .compression = bmpcorpus::kRle4, .topDown = true}, 440, 440},
        {"RLE8, 16 colours", {.width = 30, .height = 20, .bits = 8, .compression = bmpcorpus::kRle8, .colours = 16}, 30, 20},
        {"top-down", {.width = 60, .height = 30, .bits = 8, .topDown = true}, 60, 30},
        {"old header", {.width = 20, .height = 10, .bits = 8, .coreHeader = true}, 20, 10},
    };
    for (const PictureCase& c : cases) {
        const puzzle::PuzzlePicture picture = puzzle::DecodePuzzlePicture(ToQt(bmpcorpus::Make(c.shape)));
        ASSERT_EQ(picture.verdict, BmpVerdict::Picture) << c.name;
        EXPECT_EQ(picture.image.format(), QImage::Format_Indexed8) << c.name;
        EXPECT_EQ(picture.image.size(), QSize(c.width, c.height)) << c.name;
        EXPECT_GE(picture.image.colorCount(), 2) << c.name;
        EXPECT_LE(picture.image.colorCount(), 256) << c.name;
        SCOPED_TRACE(c.name);
        ExpectPixelsOf(c.shape, picture.image);
    }
}

TEST(PuzzlePicture, EveryOtherFileGivesItsExactMessage) {
    // Without compression the headers end at byte 54 and the table of 256 colours at 54 + 1024 =
    // 1078, so cuts at 40 and 300 fall inside the header and the table. A row takes 100 bytes, so
    // dropping the last 100 loses one whole row, the top one, as rows are stored bottom up.
    const Bytes eight = bmpcorpus::Make({.width = 100, .height = 80, .bits = 8});
    const Bytes rle = bmpcorpus::Make({.width = 100, .height = 80, .bits = 8, .compression = bmpcorpus::kRle8});
    const struct {
        const char* name;
        Bytes file;
        const char* message;
    } cases[] = {
        {"24-bit", bmpcorpus::Make({.width = 100, .height = 80, .bits = 24}), kSomethingIncorrect},
        {"32-bit", bmpcorpus::Make({.width = 10, .height = 8, .bits = 32}), kSomethingIncorrect},
        {"16-bit", bmpcorpus::Make({.width = 10, .height = 8, .bits = 16}), kSomethingIncorrect},
        {"pixel data cut short", bmpcorpus::Cut(eight, eight.size() - 100), kUnableToOpen},
        {"run-length data cut short", bmpcorpus::Cut(rle, rle.size() - 50), kUnableToOpen},
        {"header cut", bmpcorpus::Cut(eight, 40), kUnableToOpen},
        {"colour table cut", bmpcorpus::Cut(eight, 300), kUnableToOpen},
        {"garbage", bmpcorpus::Garbage(20000, 3), kUnableToOpen},
        {"empty", {}, kUnableToOpen},
    };
    for (const auto& c : cases) {
        const puzzle::PuzzlePicture picture = puzzle::DecodePuzzlePicture(ToQt(c.file));
        // A refused file must not leave a partly decoded image behind.
        EXPECT_TRUE(picture.image.isNull()) << c.name;
        const puzzle::MessageText* message = puzzle::MessageFor(picture.verdict);
        // Has to be an ASSERT, because the next line reads through the pointer.
        ASSERT_NE(message, nullptr) << c.name;
        EXPECT_STREQ(message->text, c.message) << c.name;
    }
}

// The check and the decoder agree on the largest picture: every picture the check lets through
// is decoded, and one row more is refused with the box that says how large a picture may be,
// not with "unable to open".
TEST(PuzzlePicture, TheLargestPictureTheCheckAdmitsIsDecodedAndALargerOneSaysItIsTooLarge) {
    // The limit is on the number of pixels: 8192 * 4096 is 33554432, which passes. 5793 * 5793 is
    // 33558849, just above it, and shows that a square picture is refused as well.
    const struct {
        const char* name;
        Shape shape;
        BmpVerdict verdict;
    } cases[] = {
        {"8-bit 8192 x 4096", {.width = 8192, .height = 4096, .bits = 8}, BmpVerdict::Picture},
        {"8-bit 8192 x 4097", {.width = 8192, .height = 4097, .bits = 8}, BmpVerdict::TooLarge},
        {"8-bit 5793 x 5793", {.width = 5793, .height = 5793, .bits = 8}, BmpVerdict::TooLarge},
    };
    for (const auto& c : cases) {
        const puzzle::PuzzlePicture picture = puzzle::DecodePuzzlePicture(ToQt(bmpcorpus::Make(c.shape)));
        ASSERT_EQ(picture.verdict, c.verdict) << c.name;
        if (c.verdict == BmpVerdict::Picture) {
            // Even the largest picture is cut to the part the puzzle uses.
            EXPECT_EQ(picture.image.size(), QSize(440, 440)) << c.name;
            SCOPED_TRACE(c.name);
            ExpectPixelsOf(c.shape, picture.image);
        } else {
            EXPECT_TRUE(picture.image.isNull()) << c.name;
            EXPECT_STREQ(puzzle::MessageFor(picture.verdict)->text, kSomethingIncorrect) << c.name;
        }
    }
}

TEST(PuzzlePicture, DamagedFilesGiveAPictureOrAMessageAndNeverMore) {
    const Shape shapes[] = {
        {.width = 30, .height = 20, .bits = 8},
        {.width = 30, .height = 20, .bits = 8, .compression = bmpcorpus::kRle8},
        {.width = 31, .height = 20, .bits = 4, .compression = bmpcorpus::kRle4},
        {.width = 30, .height = 20, .bits = 1, .topDown = true},
    };
    for (const Shape& shape : shapes) {
        const Bytes good = bmpcorpus::Make(shape);
        std::vector<Bytes> damaged;
        // Touches each of the first 80 bytes, which covers both headers and the start of the
        // colour table, then every seventh byte to keep the number of decodes down.
        for (std::size_t at = 0; at < good.size(); at += at < 80 ? 1 : 7) {
            // In the top byte of a 32-bit field 0x7f gives a huge positive number and 0xff a
            // negative one; 0x00 clears sizes, counts and the end codes of run-length data.
            for (std::uint8_t value : {std::uint8_t{0x00}, std::uint8_t{0x7f}, std::uint8_t{0xff}}) {
                Bytes b = good;
                b[at] = value;
                damaged.push_back(b);
            }
            // Also cuts the file at this offset; the first pass, at 0, gives an empty file.
            damaged.push_back(bmpcorpus::Cut(good, at));
        }
        for (const Bytes& b : damaged) {
            const puzzle::PuzzlePicture picture = puzzle::DecodePuzzlePicture(ToQt(b));
            // Damage may leave a readable picture, for instance with one colour changed, so either
            // verdict is accepted. What must hold is that the image agrees with the verdict and
            // keeps within the limits below.
            if (picture.verdict != BmpVerdict::Picture) {
                ASSERT_TRUE(picture.image.isNull());
                continue;
            }
            ASSERT_EQ(picture.image.format(), QImage::Format_Indexed8);
            ASSERT_LE(picture.image.width(), 440);
            ASSERT_LE(picture.image.height(), 440);
            ASSERT_GT(picture.image.colorCount(), 0);
        }
    }
}

// Run-length codes may leave pixels out: a jump, a short row, or the end of the picture before
// its last row. Those pixels show colour 0, the same on every decode, never what the memory
// held before (found by fuzzing: pixels with indexes past the table, different each time).
TEST(PuzzlePicture, PixelsARunLengthPictureLeavesOutAreColourZero) {
    for (const std::uint32_t compression : {bmpcorpus::kRle8, bmpcorpus::kRle4}) {
        const Shape shape{.width = 64, .height = 64, .bits = compression == bmpcorpus::kRle8 ? 8 : 4,
                          .compression = compression};
        Bytes file = bmpcorpus::Make(shape);
        // The low two bytes of the data offset are enough here: 54 + 1024 = 1078 for the 8-bit
        // table and 54 + 64 = 118 for the 4-bit one.
        const std::size_t data = file[10] | file[11] << 8;
        // Drops the pixel data that was made and keeps the headers and the table, so the short
        // code sequence below follows directly.
        file.resize(data);
        // One run of two pixels of colour 1 on the bottom row, then the end of the picture.
        const std::uint8_t colourOne = compression == bmpcorpus::kRle8 ? 0x01 : 0x11;  // two 4-bit pixels
        for (const std::uint8_t code : {std::uint8_t{2}, colourOne, std::uint8_t{0}, std::uint8_t{1}})
            file.push_back(code);
        // The header still gives the length of the dropped data; it has to match the four code
        // bytes just added.
        bmpcorpus::Set32(file, bmpcorpus::kImageSizeField, 4);
        // Whether the decoder is handed the dirtied memory is up to the allocator, so several
        // rounds raise the chance of catching pixels that were never set.
        for (int round = 0; round < 8; ++round) {
            {  // memory the decoder may be given next, left full of another colour
                QImage dirty(shape.width, shape.height, QImage::Format_Indexed8);
                dirty.fill(0xab);
            }
            const puzzle::PuzzlePicture picture = puzzle::DecodePuzzlePicture(ToQt(file));
            ASSERT_EQ(picture.verdict, BmpVerdict::Picture);
            const QImage& image = picture.image;
            // Rows are stored from the bottom up, so the run lands on row 63, at x = 0 and 1. The
            // other 4094 pixels are never mentioned in the data and must have index 0.
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    ASSERT_EQ(image.pixelIndex(x, y), y == shape.height - 1 && x < 2 ? 1 : 0)
                        << "compression " << compression << ", pixel " << x << "," << y;
        }
    }
}

// A picture larger than the corner, given as hand-made codes: jumps into the corner from rows
// above it, stored and repeated runs that cross the corner's right edge, codes after the
// corner's last row. Each row lists the corner's pixels the codes set; all others are colour 0.
TEST(PuzzlePicture, RunLengthCodesAreDrawnWhereTheCornerLiesInTheStream) {
    struct Row {
        int y;
        int x;
        std::vector<int> colours;  // from x on
    };
    const auto repeat = [](int colour, int n) { return std::vector<int>(static_cast<std::size_t>(n), colour); };
    std::vector<int> crossing = repeat(4, 255);
    const std::vector<int> fives = repeat(5, 440 - 255);
    crossing.insert(crossing.end(), fives.begin(), fives.end());
    const struct {
        const char* name;
        Shape shape;
        Bytes codes;
        std::vector<Row> rows;
    } cases[] = {
        {"RLE8 bottom-up 600 x 500: the corner is the last 440 rows",
         {.width = 600, .height = 500, .bits = 8, .compression = bmpcorpus::kRle8},
         {9, 1, 0, 0,         // a row below the corner
          0, 2, 5, 59,        // jump 5 right and up into the corner's bottom row
          0, 3, 7, 8, 9, 0,   // three stored pixels and their padding
          200, 3, 0, 0,       // a run to the row's end
          255, 4, 255, 5,     // runs across the corner's right edge
          0, 4, 1, 2, 3, 4,   // stored pixels past it
          0, 0, 0, 2, 0, 255,  // up to the top row, in two jumps
          0, 2, 0, 182,
          2, 6, 0, 1},
         {{439, 5, {7, 8, 9}}, {439, 8, repeat(3, 200)}, {438, 0, crossing}, {0, 0, {6, 6}}}},
        {"RLE4 top-down 600 x 500: the corner is the first 440 rows",
         {.width = 600, .height = 500, .bits = 4, .compression = bmpcorpus::kRle4, .topDown = true},
         {0, 3, 0x12, 0x30,   // three stored pixels in two bytes
          5, 0x45, 0, 0,      // alternating pixels
          0, 2, 0, 255,       // down to the corner's last row
          0, 2, 0, 183,
          3, 0x66, 0, 0,      // its end: the codes after it lie below the corner
          9, 0x77, 0, 1},
         {{0, 0, {1, 2, 3, 4, 5, 4, 5, 4}}, {439, 0, {6, 6, 6}}}},
    };
    for (const auto& c : cases) {
        Bytes file = bmpcorpus::Make(c.shape);
        const std::size_t data = file[10] | file[11] << 8;
        file.resize(data);
        file.insert(file.end(), c.codes.begin(), c.codes.end());
        bmpcorpus::Set32(file, bmpcorpus::kImageSizeField, static_cast<std::uint32_t>(c.codes.size()));
        const puzzle::PuzzlePicture picture = puzzle::DecodePuzzlePicture(ToQt(file));
        ASSERT_EQ(picture.verdict, BmpVerdict::Picture) << c.name;
        ASSERT_EQ(picture.image.size(), QSize(440, 440)) << c.name;
        std::vector<int> want(440 * 440, 0);
        for (const Row& row : c.rows)
            for (std::size_t i = 0; i < row.colours.size(); ++i) want[row.y * 440 + row.x + static_cast<int>(i)] = row.colours[i];
        int wrong = 0;
        for (int y = 0; y < 440; ++y)
            for (int x = 0; x < 440; ++x)
                if (picture.image.pixelIndex(x, y) != want[y * 440 + x] && ++wrong <= 3)
                    ADD_FAILURE() << c.name << ": pixel " << x << "," << y << " is " << picture.image.pixelIndex(x, y)
                                  << ", not " << want[y * 440 + x];
    }
}

TEST(PuzzlePicture, ReadsFilesAndTheDefaultPicture) {
    QTemporaryDir dir;
    const Shape shape{.width = 100, .height = 80, .bits = 8};
    const QString path = dir.filePath("own.bmp");
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(ToQt(bmpcorpus::Make(shape)));
    // Closing flushes what QFile has buffered; the read below opens the same path on its own and
    // needs the whole file there.
    out.close();
    const puzzle::PuzzlePicture own = puzzle::ReadPuzzlePicture(path);
    ASSERT_EQ(own.verdict, BmpVerdict::Picture);
    ExpectPixelsOf(shape, own.image);

    // A missing file is reported as a verdict like a damaged one, so callers have one way to
    // handle both.
    EXPECT_EQ(puzzle::ReadPuzzlePicture(dir.filePath("missing.bmp")).verdict, BmpVerdict::Unreadable);

    // A path starting with ":/" names a Qt resource built into the program, so the default picture
    // takes the same route through the reader as a user's file and must pass the same checks.
    const puzzle::PuzzlePicture standard = puzzle::ReadPuzzlePicture(":/bitmaps/83.bmp");
    ASSERT_EQ(standard.verdict, BmpVerdict::Picture);
    EXPECT_EQ(standard.image.size(), QSize(440, 440));
    EXPECT_EQ(standard.image.colorCount(), 256);
}

}  // namespace

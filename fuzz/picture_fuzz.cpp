// Fuzzes the user's own picture: the byte check and the decoder behind it, in memory and
// through a file as BOLT IN reads it. Whatever the bytes, a picture the puzzle takes is an
// 8-bit indexed image with a colour table, no larger than the puzzle area, and the check
// agrees with the decoder about what kind of file it was.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "fuzz/scratch_dir.h"
#include "puzzle/bmp_check.h"
#include "puzzle/board.h"
#include "puzzle/picture_file.h"

namespace {

constexpr const char* kPictureName = "picture.bmp";

void ExpectUsable(const puzzle::PuzzlePicture& picture) {
    if (picture.verdict != puzzle::BmpVerdict::Picture) {
        FUZZ_EXPECT(picture.image.isNull());
        return;
    }
    const QImage& image = picture.image;
    FUZZ_EXPECT(!image.isNull());
    FUZZ_EXPECT(image.format() == QImage::Format_Indexed8);
    FUZZ_EXPECT(image.colorCount() > 0 && image.colorCount() <= 256);
    FUZZ_EXPECT(image.width() > 0 && image.width() <= puzzle::kPictureArea);
    FUZZ_EXPECT(image.height() > 0 && image.height() <= puzzle::kPictureArea);
    // What the window does next: the device bitmap in true colour, pixel indexes past the
    // table included.
    const QImage shown = image.convertToFormat(QImage::Format_RGB32);
    FUZZ_EXPECT(shown.size() == image.size());
}

// Two decodes agree when their tables and their pixel bytes do. QImage's own comparison looks
// colours up by pixel, which is undefined for an index past the table, and pictures may hold
// such indexes.
bool SameDecode(const QImage& a, const QImage& b) {
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull();
    if (a.size() != b.size() || a.format() != b.format() || a.colorTable() != b.colorTable()) return false;
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), static_cast<std::size_t>(a.width())) != 0) return false;
    return true;
}

// Qt's warnings about damaged files would cost more than the decoding.
const bool quiet = [] {
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return true;
}();

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzdir::EnterScratchDirectory();
    const puzzle::BmpCheck check = puzzle::CheckBmp(std::span<const std::uint8_t>(data, size));
    if (check.verdict == puzzle::BmpVerdict::Picture || check.verdict == puzzle::BmpVerdict::NoColourTable) {
        FUZZ_EXPECT(check.width > 0 && check.height > 0);
        FUZZ_EXPECT(std::int64_t{check.width} * check.height <= puzzle::kMaxPixels);
    }
    if (check.verdict == puzzle::BmpVerdict::Picture) {
        FUZZ_EXPECT(check.bitsPerPixel == 1 || check.bitsPerPixel == 4 || check.bitsPerPixel == 8);
        FUZZ_EXPECT(check.colours > 0 && check.colours <= (1 << check.bitsPerPixel));
    }

    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const puzzle::PuzzlePicture decoded = puzzle::DecodePuzzlePicture(bytes);
    ExpectUsable(decoded);

    fuzzdir::WriteFile(kPictureName, data, size);
    FUZZ_EXPECT(puzzle::CheckBmpFile(kPictureName).verdict == check.verdict);
    const puzzle::PuzzlePicture read = puzzle::ReadPuzzlePicture(QString::fromLatin1(kPictureName));
    FUZZ_EXPECT(read.verdict == decoded.verdict);
    FUZZ_EXPECT(SameDecode(read.image, decoded.image));
    return 0;
}

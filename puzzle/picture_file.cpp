#include "puzzle/picture_file.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <span>
#include <vector>

#include "puzzle/board.h"

namespace puzzle {

PuzzlePicture DecodePuzzlePicture(const QByteArray& file) {
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(file.constData()),
                                              static_cast<std::size_t>(file.size()));
    const BmpCheck check = CheckBmp(bytes);
    if (check.verdict != BmpVerdict::Picture) return {check.verdict, {}};

    QByteArray data = file;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    reader.setAllocationLimit(kDecoderLimitMiB);
    QImage image;
    // Run-length codes may leave pixels out (a jump, a short row, an early end), and the reader
    // does not write those: it decodes into this picture, already all colour 0, instead of
    // leaving them to whatever the memory held.
    constexpr std::uint32_t kRle8 = 1, kRle4 = 2;
    if (check.compression == kRle8 || check.compression == kRle4) {
        image = QImage(check.width, check.height, QImage::Format_Indexed8);
        image.fill(0);
    }
    if (!reader.read(&image)) return {};
    // Qt gives 1-bit pictures as Mono; the puzzle works with one format, its table kept.
    if (image.format() != QImage::Format_Indexed8) image = image.convertToFormat(QImage::Format_Indexed8);
    if (image.colorCount() == 0) return {BmpVerdict::NoColourTable, {}};
    if (image.width() > kPictureArea || image.height() > kPictureArea)
        image = image.copy(0, 0, std::min(image.width(), kPictureArea), std::min(image.height(), kPictureArea));
    return {BmpVerdict::Picture, image};
}

PuzzlePicture ReadPuzzlePicture(const QString& path) {
    // The program's own pictures live in its resources, in memory.
    if (path.startsWith(QLatin1Char(':'))) {
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly) || in.size() > kMaxFileBytes) return {};
        return DecodePuzzlePicture(in.readAll());
    }
    std::vector<std::uint8_t> bytes;
    const BmpVerdict read = ReadBmpFile(path.toStdString(), bytes);
    if (read != BmpVerdict::Picture) return {read, {}};
    return DecodePuzzlePicture(QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                                       static_cast<qsizetype>(bytes.size())));
}

}  // namespace puzzle

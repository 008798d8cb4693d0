#include "puzzle/picture_file.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

#include "puzzle/board.h"

namespace puzzle {
namespace {

QList<QRgb> ColourTable(std::span<const std::uint8_t> file, const BmpCheck& check) {
    const std::size_t entry = check.coreHeader ? 3 : 4;
    QList<QRgb> table;
    table.reserve(check.colours);
    for (int i = 0; i < check.colours; ++i) {
        const std::uint8_t* c = file.data() + check.tableOffset + static_cast<std::size_t>(i) * entry;
        table.push_back(qRgb(c[2], c[1], c[0]));
    }
    return table;
}

// Pixels [from, to) of a repeated run that starts at `start`; a 4-bit run alternates the two
// colours of its byte, high nibble first.
void FillRun(std::uint8_t* line, std::int64_t start, std::int64_t from, std::int64_t to, std::uint8_t code,
             bool fourBit) {
    if (!fourBit) {
        std::memset(line + from, code, static_cast<std::size_t>(to - from));
        return;
    }
    const std::uint8_t colours[2] = {static_cast<std::uint8_t>(code >> 4), static_cast<std::uint8_t>(code & 15)};
    for (std::int64_t x = from; x < to; ++x) line[x] = colours[(x - start) & 1];
}

// Pixels [start, to) of a stored run.
void CopyRun(std::uint8_t* line, std::int64_t start, std::int64_t to, const std::uint8_t* stored, bool fourBit) {
    if (!fourBit) {
        std::memcpy(line + start, stored, static_cast<std::size_t>(to - start));
        return;
    }
    for (std::int64_t x = start; x < to; ++x) {
        const std::int64_t i = x - start;
        line[x] = (i & 1) ? stored[i / 2] & 15 : stored[i / 2] >> 4;
    }
}

// Draws the run-length codes of a checked picture into the top-left corner the puzzle uses,
// and no more. Rows are stored from the bottom up (top-down pictures aside), so the corner is
// the last stretch of the stream: the rows before it are walked without drawing, and the walk
// ends with the corner's last row. Pixels the codes leave out (a jump, a short row, an early
// end) stay colour 0, the same on every decode, never what the memory held.
QImage DecodeRunLengthCorner(std::span<const std::uint8_t> file, const BmpCheck& check) {
    const bool fourBit = check.compression == kRle4;
    const int width = std::min(check.width, kPictureArea), height = std::min(check.height, kPictureArea);
    QImage image(width, height, QImage::Format_Indexed8);
    image.fill(0);
    image.setColorTable(ColourTable(file, check));

    const std::int64_t rows = check.height;
    const std::int64_t first = check.topDown ? 0 : rows - height;  // the corner's rows in the stream
    const std::int64_t end = check.topDown ? height : rows;
    const auto lineOf = [&](std::int64_t row) -> std::uint8_t* {
        if (row < first || row >= end) return nullptr;
        return image.scanLine(static_cast<int>(check.topDown ? row : rows - 1 - row));
    };
    const std::uint8_t* data = file.data() + check.dataOffset;
    const std::size_t size = check.dataSize;
    std::size_t i = 0;
    std::int64_t row = 0, x = 0;
    std::uint8_t* line = lineOf(0);
    while (size - i >= 2) {
        const std::uint8_t count = data[i], code = data[i + 1];
        i += 2;
        if (count > 0) {
            if (line && x < width) FillRun(line, x, x, std::min<std::int64_t>(x + count, width), code, fourBit);
            x += count;
            continue;
        }
        switch (code) {
            case 0:  // end of row
                x = 0;
                if (++row >= end) return image;
                line = lineOf(row);
                break;
            case 1:  // end of picture
                return image;
            case 2:  // move right and up
                if (size - i < 2) return image;
                x += data[i];
                row += data[i + 1];
                i += 2;
                if (row >= end) return image;
                line = lineOf(row);
                break;
            default: {  // `code` pixels stored as they are, padded to a 16-bit boundary
                const std::size_t stored = fourBit ? (code + 1u) / 2 : code;
                if (size - i < stored) return image;
                if (line && x < width) CopyRun(line, x, std::min<std::int64_t>(x + code, width), data + i, fourBit);
                x += code;
                i += stored + (stored & 1);
                if (i > size) return image;
            }
        }
    }
    return image;
}

}  // namespace

PuzzlePicture DecodePuzzlePicture(const QByteArray& file) {
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(file.constData()),
                                              static_cast<std::size_t>(file.size()));
    const BmpCheck check = CheckBmp(bytes);
    if (check.verdict != BmpVerdict::Picture) return {check.verdict, {}};
    if (check.compression == kRle8 || check.compression == kRle4)
        return {BmpVerdict::Picture, DecodeRunLengthCorner(bytes, check)};

    QByteArray data = file;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    reader.setAllocationLimit(kDecoderLimitMiB);
    QImage image;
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

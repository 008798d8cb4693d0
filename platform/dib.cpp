/*
 * Reduces any picture read to one of two kinds, indexed with a non-empty colour table or 32-bit
 * without one, so the table's presence alone tells the functions below whether indexes and a
 * palette exist.
 */
#include "platform/dib.h"

#include "platform/picture_read.h"

namespace wl {
namespace {

bool IsIndexed(const QImage& image) {
    return image.format() == QImage::Format_Indexed8 || image.format() == QImage::Format_Mono ||
           image.format() == QImage::Format_MonoLSB;
}

Dib Read(const QString& path) {
    return Dib(ReadPicture(path, "bmp"));
}

}  // namespace

Dib::Dib(QImage image) {
    if (image.isNull()) return;
    // An indexed picture whose table is empty is converted too, since its indexes would name no
    // colours.
    image_ = IsIndexed(image) && image.colorCount() > 0 ? std::move(image) : image.convertToFormat(QImage::Format_RGB32);
}

Dib Dib::FromResource(int id) { return Read(QStringLiteral(":/bitmaps/%1.bmp").arg(id)); }

Dib Dib::FromFile(const std::string& path) {
    if (path.empty()) return Dib();
    return Read(QString::fromStdString(path));
}

std::vector<Color> Dib::ColorTable() const {
    std::vector<Color> table;
    table.reserve(image_.colorCount());
    // Alpha is dropped: an entry 0xFFFF8000 becomes Rgb(255, 128, 0).
    for (const QRgb c : image_.colorTable()) table.push_back(Rgb(qRed(c), qGreen(c), qBlue(c)));
    return table;
}

int Dib::PixelIndex(int x, int y) const {
    if (!HasColorTable() || !image_.valid(x, y)) return -1;
    return image_.pixelIndex(x, y);
}

std::optional<Palette> PaletteFromColorTable(const Dib& dib) {
    // A null DIB counts 0 colours, so it yields no palette either.
    if (!dib.HasColorTable()) return std::nullopt;
    return Palette{dib.ColorTable()};
}

Bitmap DeviceBitmap(const Dib& dib) {
    if (dib.IsNull()) return Bitmap();
    return Bitmap(dib.Image());
}

}  // namespace wl

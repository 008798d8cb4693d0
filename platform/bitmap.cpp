#include <QImageReader>

#include "platform/gdi.h"

namespace wl {

Bitmap::Bitmap(int width, int height) : image_(width, height, QImage::Format_RGB32) {
    image_.fill(Qt::black);
}

Bitmap::Bitmap(QImage image, Pixels pixels) {
    const bool keep = pixels == Pixels::AsStored && image.format() == QImage::Format_Indexed8 && image.colorCount() > 0;
    image_ = keep ? std::move(image) : image.convertToFormat(QImage::Format_RGB32);
}

Bitmap Bitmap::FromResource(int id, Pixels pixels) {
    QImageReader reader(QStringLiteral(":/bitmaps/%1.bmp").arg(id));
    QImage img = reader.read();
    if (img.isNull()) return Bitmap();
    return Bitmap(std::move(img), pixels);
}

}  // namespace wl

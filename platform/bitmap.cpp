#include <QImageReader>

#include "platform/gdi.h"

namespace wl {

Bitmap::Bitmap(int width, int height) : image_(width, height, QImage::Format_RGB32) {
    image_.fill(Qt::black);
}

Bitmap::Bitmap(QImage image) : image_(image.convertToFormat(QImage::Format_RGB32)) {}

Bitmap Bitmap::FromResource(int id) {
    QImageReader reader(QStringLiteral(":/bitmaps/%1.bmp").arg(id));
    QImage img = reader.read();
    if (img.isNull()) return Bitmap();
    return Bitmap(std::move(img));
}

}  // namespace wl

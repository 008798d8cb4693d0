#include "platform/gdi.h"
#include "platform/picture_read.h"

namespace wl {

Bitmap::Bitmap(int width, int height) : image_(width, height, QImage::Format_RGB32) {
    image_.fill(Qt::black);
}

Bitmap::Bitmap(QImage image) : image_(image.convertToFormat(QImage::Format_RGB32)) {}

Bitmap Bitmap::FromResource(int id) {
    QImage img = ReadPicture(QStringLiteral(":/bitmaps/%1.bmp").arg(id), "bmp");
    if (img.isNull()) return Bitmap();
    return Bitmap(std::move(img));
}

}  // namespace wl

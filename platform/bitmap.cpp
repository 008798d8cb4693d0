/*
 * Makes bitmaps from a size, an image or a resource, holding 32-bit pixels unless an indexed image
 * is to stay as stored.
 */
#include "platform/gdi.h"
#include "platform/picture_read.h"

namespace wl {

Bitmap::Bitmap(int width, int height) : image_(width, height, QImage::Format_RGB32) {
    image_.fill(Qt::black);
}

Bitmap::Bitmap(QImage image, Pixels pixels) {
    // An indexed image without a colour table is converted even under AsStored.
    const bool keep = pixels == Pixels::AsStored && image.format() == QImage::Format_Indexed8 && image.colorCount() > 0;
    image_ = keep ? std::move(image) : image.convertToFormat(QImage::Format_RGB32);
}

Bitmap Bitmap::FromResource(int id, Pixels pixels) {
    QImage img = ReadPicture(BitmapResource(id), "bmp");
    if (img.isNull()) return Bitmap();
    return Bitmap(std::move(img), pixels);
}

}  // namespace wl

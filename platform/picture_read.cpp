#include "platform/picture_read.h"

#include <QImageReader>

namespace wl {

QImage ReadPicture(const QString& path, const char* format) {
    QImageReader reader(path, format);
    reader.setAutoDetectImageFormat(false);
    QImage image;
    if (!reader.read(&image)) return QImage();
    return image;
}

}  // namespace wl

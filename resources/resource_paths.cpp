/*
 * Turns picture numbers into embedded resource paths by text alone, without checking that the file
 * exists.
 */
#include "resources/resource_paths.h"


namespace velmora {

QString BitmapPath(int id) { return QStringLiteral(":/bitmaps/%1.bmp").arg(id); }

QString IconPath(int id, bool small) {
    return small ? QStringLiteral(":/icons/%1-16.png").arg(id) : QStringLiteral(":/icons/%1.png").arg(id);
}

}  // namespace velmora

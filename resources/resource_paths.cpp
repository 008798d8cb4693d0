#include "resource_paths.h"

#include <QFile>

#include "string_table.h"

namespace velmora {

QString BitmapPath(int id) { return QStringLiteral(":/bitmaps/%1.bmp").arg(id); }

QString IconPath(int id, bool small) {
    return small ? QStringLiteral(":/icons/%1-16.png").arg(id) : QStringLiteral(":/icons/%1.png").arg(id);
}

const std::map<int, std::string>& EmbeddedStrings() {
    static const std::map<int, std::string> table = [] {
        QFile file(QString::fromLatin1(kStringTablePath));
        if (!file.open(QIODevice::ReadOnly)) return std::map<int, std::string>();
        return ParseStringTable(file.readAll().toStdString());
    }();
    return table;
}

}  // namespace velmora

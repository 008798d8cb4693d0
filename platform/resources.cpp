#include "platform/resources.h"

#include <QFile>
#include <QPixmap>

namespace wl {

std::map<int, std::string> ParseStringTable(std::string_view text) {
    std::map<int, std::string> table;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        const size_t tab = line.find('\t');
        if (tab == std::string_view::npos || tab == 0) continue;
        int id = 0;
        bool digits = true;
        for (char c : line.substr(0, tab)) {
            if (c < '0' || c > '9') { digits = false; break; }
            id = id * 10 + (c - '0');
        }
        if (!digits) continue;
        std::string value;
        for (size_t i = tab + 1; i < line.size(); ++i) {
            if (line[i] == '\\' && i + 1 < line.size()) {
                const char e = line[++i];
                value += e == 'n' ? '\n' : e == 't' ? '\t' : e;
            } else {
                value += line[i];
            }
        }
        table[id] = std::move(value);
    }
    return table;
}

std::string LoadTextResource(const std::string& path) {
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll().toStdString();
}

std::string LoadString(int id) {
    static const std::map<int, std::string> table = ParseStringTable(LoadTextResource(":/strings.txt"));
    auto it = table.find(id);
    return it == table.end() ? std::string() : it->second;
}

QIcon LoadIcon(int id) {
    QIcon icon;
    for (const QString& path : {QStringLiteral(":/icons/%1.png").arg(id), QStringLiteral(":/icons/%1-16.png").arg(id)})
        if (QFile::exists(path)) icon.addFile(path);
    return icon;
}

}  // namespace wl

namespace wl {

QCursor LoadCursor(int id) {
    const QPixmap picture(QStringLiteral(":/cursors/%1.png").arg(id));
    if (picture.isNull()) return QCursor(Qt::ArrowCursor);
    return QCursor(picture);
}

}  // namespace wl

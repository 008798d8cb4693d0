/*
 * Reads strings, help texts, icons and cursors from Qt resource paths. String table text goes from
 * LoadTextResource to ParseStringTable, which cuts it into lines and passes the number to
 * ParseNumber and the text to Unescape; LoadString then looks numbers up in the result. The string
 * table and the icon pictures stay in function statics after the first request, while cursors are
 * read on each call.
 */
#include "platform/resources.h"

#include <QFile>

#include <climits>
#include <optional>
#include <QPixmap>

#include "platform/picture_read.h"

namespace wl {

namespace {

// Digits only: a sign or a space fails, while leading zeros pass, so "007" and "7" are the same
// number.
std::optional<int> ParseNumber(std::string_view digits) {
    if (digits.empty()) return std::nullopt;
    long long value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // Checked after each digit, so value never grows past ten times INT_MAX plus 9 and cannot
        // overflow, however long the digits.
        if (value > INT_MAX) return std::nullopt;
    }
    return static_cast<int>(value);
}

std::optional<std::string> Unescape(std::string_view raw) {
    std::string text;
    text.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\') {
            text += raw[i];
            continue;
        }
        // Steps onto the escaped character, so a pair is consumed whole: two backslashes and an n
        // give a backslash and an n, not a line break.
        if (++i == raw.size()) return std::nullopt;
        switch (raw[i]) {
            case 'n': text += '\n'; break;
            case 't': text += '\t'; break;
            case '\\': text += '\\'; break;
            default: return std::nullopt;
        }
    }
    return text;
}

}  // namespace

std::map<int, std::string> ParseStringTable(std::string_view text, std::vector<int>* badLines) {
    std::map<int, std::string> table;
    int lineNumber = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;

        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;

        const size_t tab = line.find('\t');
        const std::optional<int> id =
            tab == std::string_view::npos ? std::nullopt : ParseNumber(line.substr(0, tab));
        std::optional<std::string> value;
        if (id) value = Unescape(line.substr(tab + 1));
        // An empty value also stands for a missing number, so this test must come first: *id is
        // read only when id is set.
        if (!value || table.count(*id) != 0) {
            if (badLines) badLines->push_back(lineNumber);
            continue;
        }
        table.emplace(*id, std::move(*value));
    }
    return table;
}

std::string_view TooltipHint(std::string_view entry) {
    const size_t newline = entry.find('\n');
    return newline == std::string_view::npos ? std::string_view() : entry.substr(newline + 1);
}

std::string ShownHint(std::string_view entry) {
    std::string_view hint = TooltipHint(entry);
    // Characters, not bytes: a cut never splits a UTF-8 sequence.
    int chars = 0;
    for (size_t i = 0; i < hint.size(); ++i) {
        if ((static_cast<unsigned char>(hint[i]) & 0xC0) == 0x80) continue;
        // Reached at the first byte of a character. With 60 ASCII characters, chars is 49 at i =
        // 49, and bytes 0 to 48 are returned.
        if (chars++ == kShownHintChars) return std::string(hint.substr(0, i));
    }
    return std::string(hint);
}

std::string LoadTextResource(const std::string& path) {
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll().toStdString();
}

std::string LoadString(int id) {
    // Parsed once, at the first call; a table that could not be read then stays empty for the rest
    // of the run.
    static const std::map<int, std::string> table = ParseStringTable(LoadTextResource(":/strings.txt"));
    auto it = table.find(id);
    return it == table.end() ? std::string() : it->second;
}

QIcon LoadIcon(int id) {
    // Each size read once: the application and its main frame both take icon 2. Pictures, not
    // pixmaps, are kept, since these outlive the application.
    static std::map<int, std::vector<QImage>> read;
    // An id without pictures gets an empty entry too, so its paths are not tried again.
    auto [it, fresh] = read.try_emplace(id);
    if (fresh)
        for (const QString& path : IconResources(id))
            if (QImage picture = ReadPicture(path, "png"); !picture.isNull()) it->second.push_back(std::move(picture));
    QIcon icon;
    for (const QImage& picture : it->second) icon.addPixmap(QPixmap::fromImage(picture));
    return icon;
}

}  // namespace wl

namespace wl {

QCursor LoadCursor(int id) {
    const QPixmap picture = QPixmap::fromImage(ReadPicture(QStringLiteral(":/cursors/%1.png").arg(id), "png"));
    if (picture.isNull()) return QCursor(Qt::ArrowCursor);
    return QCursor(picture);
}

}  // namespace wl

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPalette>

#include "platform/gdi.h"

namespace wl {
namespace {

// Requested faces and the installed faces that stand in for them. The classic faces have
// metric-compatible free counterparts; the old bitmap faces ("MS Sans Serif", "Small Fonts",
// "System") are drawn with the sans-serif face, which keeps their narrow widths much better
// than the wide default fallback would.
struct FaceMapping {
    const char* requested;
    const char* installed;
};
constexpr FaceMapping kFaces[] = {
    {"arial", "Liberation Sans"},
    {"helvetica", "Liberation Sans"},
    {"times new roman", "Liberation Serif"},
    {"courier new", "Liberation Mono"},
    {"ms sans serif", "Liberation Sans"},
    {"ms san serif", "Liberation Sans"},
    {"small fonts", "Liberation Sans"},
    {"system", "Liberation Sans"},
};

QString FirstInstalled(std::initializer_list<const char*> families) {
    const QStringList installed = QFontDatabase::families();
    for (const char* f : families)
        if (installed.contains(QString::fromLatin1(f), Qt::CaseInsensitive)) return QString::fromLatin1(f);
    return QString::fromLatin1(*families.begin());
}

}  // namespace

QString Font::MapFace(const std::string& face, int pitchAndFamily) {
    const QString lower = QString::fromStdString(face).toLower();
    for (const auto& m : kFaces)
        if (lower == QLatin1String(m.requested)) return FirstInstalled({m.installed, "DejaVu Sans"});
    if (QFontDatabase::families().contains(QString::fromStdString(face), Qt::CaseInsensitive))
        return QString::fromStdString(face);
    if ((pitchAndFamily & 0xf0) == FF_ROMAN) return FirstInstalled({"Liberation Serif", "DejaVu Serif"});
    return FirstInstalled({"Liberation Sans", "DejaVu Sans"});
}

FontRequest FontRequest::Of(std::string face, int height, int weight, int pitchAndFamily) {
    FontRequest r;
    r.face = std::move(face);
    r.height = height;
    r.weight = weight;
    r.pitchAndFamily = pitchAndFamily;
    return r;
}

Font::Font(const FontRequest& request) : request_(request) {
    font_.setFamily(MapFace(request.face, request.pitchAndFamily));
    font_.setWeight(static_cast<QFont::Weight>(request.weight <= 0 ? 400 : std::clamp(request.weight, 100, 900)));
    font_.setItalic(request.italic);
    font_.setUnderline(request.underline);
    font_.setStrikeOut(request.strikeOut);
    // Binary text, as the era's screens showed it; it also keeps pixel tests stable.
    font_.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferMatch));
    font_.setHintingPreference(QFont::PreferFullHinting);
    if (request.height < 0) {
        font_.setPixelSize(-request.height);
    } else if (request.height > 0) {
        // A positive height is the cell height: the largest size whose ascent and descent fit.
        int px = request.height;
        for (; px > 1; --px) {
            font_.setPixelSize(px);
            QFontMetrics fm(font_);
            if (fm.ascent() + fm.descent() <= request.height) break;
        }
        font_.setPixelSize(px);
    } else {
        font_.setPixelSize(13);
    }
}

Font Font::GuiFont(int points) {
    Font f;
    f.font_ = QApplication::font();
    f.font_.setPointSize(points);
    f.font_.setWeight(QFont::Normal);
    f.font_.setItalic(false);
    f.request_.face = f.font_.family().toStdString();
    return f;
}

Color GetSysColor(SysColor which) {
    const QPalette pal = QApplication::palette();
    QColor c;
    switch (which) {
        case COLOR_BTNFACE: c = pal.color(QPalette::Button); break;
        case COLOR_BTNSHADOW: c = pal.color(QPalette::Dark); break;
        case COLOR_BTNHIGHLIGHT: c = pal.color(QPalette::Light); break;
    }
    return Rgb(c.red(), c.green(), c.blue());
}

}  // namespace wl

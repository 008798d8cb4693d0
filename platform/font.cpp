#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <fontconfig/fontconfig.h>

#include "platform/gdi.h"

namespace wl {
namespace {

// Which installed face draws a requested one.
//
// The classic outline faces have metric-compatible free counterparts of the same widths
// (Liberation). The classic bitmap faces ("Small Fonts", "MS Sans Serif" at label sizes,
// "System") were pixel designs for sizes of 6 to 16 pixels, narrower than any outline face
// rendered there: outlines at these sizes blur or, drawn binary, lose strokes and run into the
// boxes drawn for the old faces. They are drawn with bitmap faces made for those sizes instead,
// the X fonts of Debian's xfonts-base and xfonts-75dpi, crisp at every pixel:
// - below a cell of 10 pixels, the fixed faces of 5 x 8, 5 x 7 and 4 x 6: digits at most four
//   pixels wide with a blank column between them, so that two fit, apart and clear of the
//   outline, in the ten pixels inside a small calendar cell;
// - from a cell of 10 pixels, Helvetica as drawn for 75-dpi screens, as narrow as the old
//   proportional faces (eight pixels: a 29-letter line in 107 pixels), regular or bold.
// Larger requests of those faces, where hinting holds up, take the outline face.
struct FaceMapping {
    const char* requested;
    const char* outline;  // the installed outline face
    int bitmapUpTo;       // requests of up to this height (either sign; 0 counts as 16) take a bitmap face
    bool bold;            // the face is bold whatever weight is asked for
};
constexpr FaceMapping kFaces[] = {
    {"arial", "Liberation Sans", 0, false},
    {"helvetica", "Liberation Sans", 0, false},
    {"times new roman", "Liberation Serif", 0, false},
    {"courier new", "Liberation Mono", 0, false},
    // A face that only ever came in small sizes: bitmap at every size.
    {"small fonts", "Liberation Sans", INT_MAX, false},
    // The dialog face: bitmap for labels up to 10 pixels.
    {"ms sans serif", "Liberation Sans", 10, false},
    {"ms san serif", "Liberation Sans", 10, false},
    // The bold 16-pixel face of the classic dialogs.
    {"system", "Liberation Sans", 16, true},
};
constexpr int kDefaultCellHeight = 16;

// The bitmap strikes: one file each, at the pixel size it was drawn for. Fontconfig is set to
// hide bitmap fonts from programs, so the files are added to the program's own list.
#define WL_X_FONTS "/usr/share/fonts/X11/"
struct StrikeFile {
    const char* path;
    int pixelSize;
    bool bold;
};
constexpr StrikeFile kStrikeFiles[] = {
    {WL_X_FONTS "misc/4x6.pcf.gz", 6, false},
    {WL_X_FONTS "misc/5x7.pcf.gz", 7, false},
    {WL_X_FONTS "misc/5x8.pcf.gz", 8, false},
    {WL_X_FONTS "75dpi/helvR08.pcf.gz", 8, false},
    {WL_X_FONTS "75dpi/helvR10.pcf.gz", 10, false},
    {WL_X_FONTS "75dpi/helvR12.pcf.gz", 12, false},
    {WL_X_FONTS "75dpi/helvB08.pcf.gz", 8, true},
    {WL_X_FONTS "75dpi/helvB10.pcf.gz", 10, true},
    {WL_X_FONTS "75dpi/helvB12.pcf.gz", 12, true},
};
#undef WL_X_FONTS

struct Strike {
    QString family;
    int pixelSize;
    bool bold;
    int cellHeight;  // ascent plus descent
};

// The outline faces that stand in for the classic ones.
constexpr const char* kOutlineFaces[] = {"Liberation Sans", "Liberation Serif", "Liberation Mono"};

// Small text as the classic desktop drew it: hinted onto whole pixels, every advance a whole
// pixel, without smoothing. The faces' own hints, drawn binary below 14 pixels, widen round
// glyphs to their whole advance ("00" runs together); the font engine's automatic hinter keeps
// the side bearings, so it hints these faces.
void HintOutlineFacesAutomatically() {
    static const bool done = [] {
        std::string rules = "<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"fonts.dtd\"><fontconfig>";
        for (const char* face : kOutlineFaces)
            rules += std::string("<match target=\"font\"><test name=\"family\"><string>") + face +
                     "</string></test><edit name=\"autohint\" mode=\"assign\"><bool>true</bool></edit></match>";
        rules += "</fontconfig>";
        return FcConfigParseAndLoadFromMemory(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(rules.c_str()),
                                              FcFalse) == FcTrue;
    }();
    (void)done;
}

QFont BinaryFont() {
    HintOutlineFacesAutomatically();
    QFont f;
    // Binary text, as the era's screens showed it; it also keeps pixel tests stable.
    f.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferMatch));
    f.setHintingPreference(QFont::PreferFullHinting);
    // Letters follow each other by their whole-pixel advances alone, as text output did.
    f.setKerning(false);
    return f;
}

QFont StrikeFont(const QString& family, int pixelSize, bool bold) {
    QFont f = BinaryFont();
    f.setFamily(family);
    f.setPixelSize(pixelSize);
    f.setWeight(bold ? QFont::Bold : QFont::Normal);
    return f;
}

// The strikes that loaded and that the font matcher really hands out, by cell height.
const std::vector<Strike>& LoadedStrikes() {
    static const std::vector<Strike> strikes = [] {
        std::vector<Strike> found;
        for (const StrikeFile& file : kStrikeFiles) {
            const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(file.path));
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            if (families.isEmpty()) continue;
            const QFont f = StrikeFont(families.front(), file.pixelSize, file.bold);
            const QFontInfo info(f);
            if (info.family() != families.front() || info.pixelSize() != file.pixelSize || info.bold() != file.bold)
                continue;
            const QFontMetrics fm(f);
            found.push_back({families.front(), file.pixelSize, file.bold, fm.ascent() + fm.descent()});
        }
        std::stable_sort(found.begin(), found.end(),
                         [](const Strike& a, const Strike& b) { return a.cellHeight < b.cellHeight; });
        return found;
    }();
    return strikes;
}

// The strike for a request height: for a cell height, the largest whose ascent and descent fit
// in it; for a character height, the largest not taller; the smallest when none is small enough.
const Strike* ChooseStrike(int height, bool bold) {
    const Strike* best = nullptr;
    const Strike* smallest = nullptr;
    const int cell = height == 0 ? kDefaultCellHeight : height;
    for (const Strike& s : LoadedStrikes()) {
        if (s.bold != bold) continue;
        if (!smallest) smallest = &s;
        if (cell > 0 ? s.cellHeight <= cell : s.pixelSize <= -cell) best = &s;
    }
    return best ? best : smallest;
}

const FaceMapping* MappingOf(const std::string& face) {
    const QString lower = QString::fromStdString(face).toLower();
    for (const auto& m : kFaces)
        if (lower == QLatin1String(m.requested)) return &m;
    return nullptr;
}

QString FirstInstalled(std::initializer_list<const char*> families) {
    const QStringList installed = QFontDatabase::families();
    for (const char* f : families)
        if (installed.contains(QString::fromLatin1(f), Qt::CaseInsensitive)) return QString::fromLatin1(f);
    return QString::fromLatin1(*families.begin());
}

int NextSmallerHeight(int height) { return height > 0 ? height - 1 : height + 1; }

}  // namespace

QString Font::MapFace(const std::string& face, int pitchAndFamily) {
    if (const FaceMapping* m = MappingOf(face)) return FirstInstalled({m->outline, "DejaVu Sans"});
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
    font_ = BinaryFont();
    font_.setItalic(request.italic);
    font_.setUnderline(request.underline);
    font_.setStrikeOut(request.strikeOut);

    const FaceMapping* mapping = MappingOf(request.face);
    const bool bold = (mapping && mapping->bold) || request.weight >= 600;
    const int size = request.height == 0 ? kDefaultCellHeight : std::abs(request.height);
    if (mapping && size <= mapping->bitmapUpTo) {
        if (const Strike* strike = ChooseStrike(request.height, bold)) {
            font_.setFamily(strike->family);
            font_.setWeight(strike->bold ? QFont::Bold : QFont::Normal);
            font_.setPixelSize(strike->pixelSize);
            bitmap_ = true;
            return;
        }
    }

    font_.setFamily(MapFace(request.face, request.pitchAndFamily));
    if (mapping && mapping->bold) font_.setWeight(QFont::Bold);
    else font_.setWeight(static_cast<QFont::Weight>(request.weight <= 0 ? 400 : std::clamp(request.weight, 100, 900)));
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

Font Font::Fitting(FontRequest request, const std::vector<TextRoom>& rooms, int smallestHeight) {
    for (;;) {
        Font font(request);
        if (std::abs(request.height) <= std::abs(smallestHeight)) return font;
        const QFontMetrics fm(font.Qt());
        const bool fits = std::all_of(rooms.begin(), rooms.end(), [&fm](const TextRoom& r) {
            const QString s = QString::fromUtf8(r.text.data(), static_cast<qsizetype>(r.text.size()));
            // Neither the advance nor a glyph's overhang may pass the room's end.
            return std::max(fm.horizontalAdvance(s), fm.boundingRect(s).right() + 1) <= r.width;
        });
        if (fits) return font;
        request.height = NextSmallerHeight(request.height);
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

}  // namespace wl

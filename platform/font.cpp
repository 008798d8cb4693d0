#include <algorithm>
#include <array>
#include <climits>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <fontconfig/fontconfig.h>
#include <zlib.h>

#include "platform/font_configuration.h"
#include "platform/gdi.h"

namespace wl {
namespace {

// The thread reading the font configuration, while there is one to wait for.
std::mutex readerMutex;
std::thread reader;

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
    // The dialog face: bitmap up to a cell of 14 pixels. The lines placed for it at 12 and 14
    // (bold) run a tenth wider in the outline face, past the ends of the rooms they were set in.
    {"ms sans serif", "Liberation Sans", 14, false},
    {"ms san serif", "Liberation Sans", 14, false},
    // The bold 16-pixel face of the classic dialogs.
    {"system", "Liberation Sans", 16, true},
};
constexpr int kDefaultCellHeight = 16;

// The bitmap strikes: one file each, at the pixel size it was drawn for, with the cell height
// (ascent plus descent) that size has. Fontconfig is set to hide bitmap fonts from programs, so
// the files are added to the program's own list: each when a request first needs it, since
// reading and registering all of them costs more than the window that asks for one.
#define WL_X_FONTS "/usr/share/fonts/X11/"
struct StrikeFile {
    const char* path;
    int pixelSize;
    bool bold;
    int cellHeight;
};
constexpr StrikeFile kStrikeFiles[] = {
    {WL_X_FONTS "misc/4x6.pcf.gz", 6, false, 6},
    {WL_X_FONTS "misc/5x7.pcf.gz", 7, false, 7},
    {WL_X_FONTS "misc/5x8.pcf.gz", 8, false, 8},
    {WL_X_FONTS "75dpi/helvR08.pcf.gz", 8, false, 10},
    {WL_X_FONTS "75dpi/helvR10.pcf.gz", 10, false, 12},
    {WL_X_FONTS "75dpi/helvR12.pcf.gz", 12, false, 14},
    {WL_X_FONTS "75dpi/helvB08.pcf.gz", 8, true, 10},
    {WL_X_FONTS "75dpi/helvB10.pcf.gz", 10, true, 12},
    {WL_X_FONTS "75dpi/helvB12.pcf.gz", 12, true, 14},
};
#undef WL_X_FONTS
constexpr std::size_t kStrikeCount = std::size(kStrikeFiles);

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
    WaitForFontConfiguration();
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

// What became of each strike file: not tried yet, loaded (with its family), or unusable.
struct StrikeState {
    enum { Untried, Loaded, Unusable } state = Untried;
    QString family;
};
std::array<StrikeState, kStrikeCount>& StrikeStates() {
    static std::array<StrikeState, kStrikeCount> states;
    return states;
}
int& StrikesLoaded() {
    static int loaded = 0;
    return loaded;
}

// A face file's bytes, unpacked when it is compressed; empty when it cannot be read. The font
// engine reads a compressed face through a stream that unpacks the file anew whenever it seeks
// back, as it does for every glyph and for each time the face is opened; from memory the file
// is unpacked once.
QByteArray FaceFileBytes(const char* path) {
    constexpr qsizetype kMostBytes = 8 << 20;  // the strike files unpack to under 256 KiB
    gzFile file = gzopen(path, "rb");
    if (!file) return {};
    QByteArray bytes;
    char chunk[16384];
    int n;
    while ((n = gzread(file, chunk, sizeof chunk)) > 0 && bytes.size() < kMostBytes) bytes.append(chunk, n);
    const bool whole = n == 0;
    gzclose(file);
    if (!whole) return {};
    // The face lives as long as the process: without the room the appends left for growth.
    bytes.squeeze();
    return bytes;
}

// Loads strike i once: usable when its file loads and the font matcher really hands it out
// at the cell height it was drawn with.
bool Usable(std::size_t i) {
    StrikeState& st = StrikeStates()[i];
    if (st.state != StrikeState::Untried) return st.state == StrikeState::Loaded;
    const StrikeFile& file = kStrikeFiles[i];
    st.state = StrikeState::Unusable;
    const QByteArray bytes = FaceFileBytes(file.path);
    if (bytes.isEmpty()) return false;
    const int id = QFontDatabase::addApplicationFontFromData(bytes);
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) return false;
    ++StrikesLoaded();
    const QFont f = StrikeFont(families.front(), file.pixelSize, file.bold);
    const QFontInfo info(f);
    if (info.family() != families.front() || info.pixelSize() != file.pixelSize || info.bold() != file.bold)
        return false;
    const QFontMetrics fm(f);
    if (fm.ascent() + fm.descent() != file.cellHeight) return false;
    st.state = StrikeState::Loaded;
    st.family = families.front();
    return true;
}

// The strike for a request height: for a cell height, the largest whose ascent and descent fit
// in it; for a character height, the largest not taller; the smallest when none is small enough.
// Only the strike chosen is loaded; one that proves unusable is passed over for the next best.
struct ChosenStrike {
    QString family;
    int pixelSize;
    bool bold;
};
std::optional<ChosenStrike> ChooseStrike(int height, bool bold) {
    const int cell = height == 0 ? kDefaultCellHeight : height;
    for (;;) {
        std::optional<std::size_t> best, smallest;
        for (std::size_t i = 0; i < kStrikeCount; ++i) {
            const StrikeFile& s = kStrikeFiles[i];
            if (s.bold != bold || StrikeStates()[i].state == StrikeState::Unusable) continue;
            if (!smallest || s.cellHeight < kStrikeFiles[*smallest].cellHeight) smallest = i;
            const bool fits = cell > 0 ? s.cellHeight <= cell : s.pixelSize <= -cell;
            if (fits && (!best || s.cellHeight >= kStrikeFiles[*best].cellHeight)) best = i;
        }
        const std::optional<std::size_t> pick = best ? best : smallest;
        if (!pick) return std::nullopt;
        if (Usable(*pick)) {
            const StrikeFile& s = kStrikeFiles[*pick];
            return ChosenStrike{StrikeStates()[*pick].family, s.pixelSize, s.bold};
        }
    }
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
    WaitForFontConfiguration();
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
        if (const std::optional<ChosenStrike> strike = ChooseStrike(request.height, bold)) {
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

int Font::BitmapFaceFilesLoaded() { return StrikesLoaded(); }

FontConfigurationReader::FontConfigurationReader() {
    const std::lock_guard lock(readerMutex);
    // The configuration is made and published atomically, so the toolkit asking for it meanwhile
    // reads its own copy at worst; the toolkit's list of installed faces, made from it, is
    // guarded by the toolkit.
    if (!reader.joinable()) reader = std::thread([] {
        FcInit();
        if (qApp) QFontDatabase::families();
    });
}

FontConfigurationReader::~FontConfigurationReader() { WaitForFontConfiguration(); }

void WaitForFontConfiguration() {
    const std::lock_guard lock(readerMutex);
    if (reader.joinable()) reader.join();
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

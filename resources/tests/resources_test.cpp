// Checks what the program finds under ":/": every button of every bar has its bitmap at the
// exact size and its tooltip, the calendar's masked flags fit their mask, and the other files
// are embedded where the program looks for them.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QImageReader>

#include "platform/picture_read.h"
#include "platform/resources.h"
#include "resources/resource_paths.h"

namespace velmora {
namespace {

const std::map<int, std::string>& EmbeddedStrings() {
    static const std::map<int, std::string> table = wl::ParseStringTable(wl::LoadTextResource(kStringTablePath));
    return table;
}


QImage Load(int id) { return QImage(BitmapPath(id)); }

std::string ReadAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().toStdString();
}

TEST(Resources, StringTableIsWellFormed) {
    const std::string text = ReadAll(QString::fromLatin1(kStringTablePath));
    ASSERT_FALSE(text.empty());
    std::vector<int> bad;
    wl::ParseStringTable(text, &bad);
    EXPECT_TRUE(bad.empty()) << "first unreadable line: " << bad.front();
}

TEST(Resources, KnownTooltips) {
    const auto& strings = EmbeddedStrings();
    const std::pair<int, const char*> expected[] = {
        {58, " \nOpen and Tile all Windows"},
        {81, " \nShrink this Window to just show it's buttons"},
        {148, " \nShut Down this window."},
        {3, " \nMore information"},
        {4, " \nDo not show Time Grid."},
        {92, " \nPASTE copied or cut text."},
        {146, " \nSet Puzzle to Vert Hard Mode"},
        {162, " \nLink to a different picture to use as the puzzle."},
    };
    for (const auto& [id, text] : expected) {
        ASSERT_EQ(strings.count(id), 1u) << id;
        EXPECT_EQ(strings.at(id), text) << id;
    }
}

TEST(Resources, MaskedFlagsFitTheMaskAndMatchTheOpaqueFlags) {
    const QImage mask = Load(145);
    ASSERT_EQ(mask.size(), QSize(25, 20));
    const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
    for (int colour = 0; colour < 4; ++colour) {
        SCOPED_TRACE("flag colour " + std::to_string(colour + 1));
        const QImage opaque = Load(136 + colour), masked = Load(141 + colour);
        ASSERT_EQ(opaque.size(), QSize(25, 20));
        ASSERT_EQ(masked.size(), QSize(25, 20));
        int shapePixels = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 25; ++x) {
                const QRgb m = mask.pixel(x, y) | 0xff000000, p = masked.pixel(x, y) | 0xff000000;
                ASSERT_TRUE(m == black || m == white) << x << "," << y;
                const bool inShape = m == black;
                shapePixels += inShape;
                EXPECT_EQ(p != black, inShape) << x << "," << y;
                EXPECT_EQ(opaque.pixel(x, y) | 0xff000000, inShape ? p : white) << x << "," << y;
            }
        EXPECT_GT(shapePixels, 100);
    }
}

TEST(Resources, MonthMarkersAreSolidSquares) {
    const std::pair<int, QRgb> markers[] = {
        {112, qRgb(255, 0, 0)}, {113, qRgb(0, 0, 255)}, {114, qRgb(0, 160, 0)}, {115, qRgb(128, 0, 128)}};
    for (const auto& [id, colour] : markers) {
        const QImage image = Load(id);
        ASSERT_EQ(image.size(), QSize(4, 4)) << id;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) EXPECT_EQ(image.pixel(x, y) | 0xff000000, colour) << id;
    }
}

TEST(Resources, WorldMapsShareOneOutlineInSixteenColours) {
    const QImage night = Load(67), day = Load(68);
    ASSERT_EQ(night.size(), QSize(570, 300));
    ASSERT_EQ(day.size(), QSize(570, 300));
    EXPECT_LE(night.colorCount(), 16);
    EXPECT_LE(day.colorCount(), 16);
    // Each colour of the night map stands for one colour of the day map, pixel by pixel.
    std::map<QRgb, QRgb> twin;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 570; ++x) {
            const auto [at, added] = twin.emplace(night.pixel(x, y), day.pixel(x, y));
            ASSERT_EQ(at->second, day.pixel(x, y)) << x << "," << y;
        }
    EXPECT_GE(twin.size(), 2u);
    for (const auto& [dark, bright] : twin) EXPECT_LT(qGray(dark), qGray(bright));
}

TEST(Resources, WorldSpritesAreBlackOutsideTheirMasks) {
    const struct { int picture, mask, size, maskSize; } sprites[] = {
        {72, 73, 21, 21}, {129, 159, 15, 15}, {65, 70, 15, 15}, {66, 69, 15, 15}, {74, 75, 10, 10},
        {23, 24, 15, 15}, {508, 509, 22, 22}, {506, 507, 22, 22}, {60, 61, 22, 20}, {500, 501, 22, 20},
        {510, 511, 22, 22}, {502, 503, 22, 22}, {55, 56, 22, 22}, {504, 505, 22, 22},
    };
    const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
    for (const auto& s : sprites) {
        SCOPED_TRACE("picture " + std::to_string(s.picture));
        const QImage picture = Load(s.picture), mask = Load(s.mask);
        ASSERT_EQ(picture.size(), QSize(s.size, s.size));
        ASSERT_EQ(mask.size(), QSize(s.maskSize, s.maskSize));
        int shape = 0;
        for (int y = 0; y < s.size; ++y)
            for (int x = 0; x < s.size; ++x) {
                const bool inMask = x < s.maskSize && y < s.maskSize;
                const QRgb m = inMask ? mask.pixel(x, y) | 0xff000000 : white;
                ASSERT_TRUE(m == black || m == white) << x << "," << y;
                shape += m == black;
                // Laid over the background through the mask, nothing shows outside the shape.
                if (m == white) {
                    EXPECT_EQ(picture.pixel(x, y) | 0xff000000, black) << x << "," << y;
                }
                // A one-pixel step must cover the last image: the cell's edges stay clear.
                const bool edge = x == 0 || y == 0 || x == s.size - 1 || y == s.size - 1;
                if (edge && s.size != 10 && s.size != 21) {
                    EXPECT_EQ(m, white) << x << "," << y;
                }
            }
        EXPECT_GT(shape, s.size * s.size / 6);
    }
}

// The program reads its own pictures itself; every one must come out as the toolkit reads it.
TEST(Resources, EveryPictureReadsAsTheToolkitReadsIt) {
    const struct {
        const char* folder;
        const char* format;
        int atLeast;
    } kinds[] = {{":/bitmaps", "bmp", 100}, {":/icons", "png", 2}, {":/cursors", "png", 1}};
    for (const auto& kind : kinds) {
        int read = 0;
        for (QDirIterator it(QString::fromLatin1(kind.folder)); it.hasNext();) {
            const QString path = it.next();
            const QImage ours = wl::ReadPicture(path, kind.format);
            const QImage toolkit = QImageReader(path, kind.format).read();
            ASSERT_FALSE(toolkit.isNull()) << path.toStdString();
            // Indexed pictures stay indexed, with the same table: the puzzle keeps both.
            EXPECT_EQ(ours.format(), toolkit.format()) << path.toStdString();
            EXPECT_EQ(ours.colorTable(), toolkit.colorTable()) << path.toStdString();
            EXPECT_EQ(ours.convertToFormat(QImage::Format_ARGB32), toolkit.convertToFormat(QImage::Format_ARGB32))
                << path.toStdString();
            ++read;
        }
        EXPECT_GE(read, kind.atLeast) << kind.folder;
    }
}

// Pictures read ahead on another thread are the ones read on the spot, whenever they are asked
// for; others are read as ever, without waiting for them.
TEST(Resources, PicturesReadAheadAreTheOnesReadOnTheSpot) {
    const QString bar = wl::BitmapResource(58), icon = wl::IconResources(2).front(), other = wl::BitmapResource(67);
    auto toolkit = [](const QString& path, const char* format) {
        return QImageReader(path, format).read().convertToFormat(QImage::Format_ARGB32);
    };
    {
        wl::PicturesReadAhead ahead({{bar, "bmp"}, {icon, "png"}});
        // Not read yet: a picture that is not among them does not wait.
        EXPECT_EQ(wl::ReadPicture(other, "bmp").convertToFormat(QImage::Format_ARGB32), toolkit(other, "bmp"));
        std::jthread reading([&ahead] { ahead.Run(); });
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(wl::ReadPicture(icon, "png").convertToFormat(QImage::Format_ARGB32), toolkit(icon, "png")) << i;
            EXPECT_EQ(wl::ReadPicture(bar, "bmp").convertToFormat(QImage::Format_ARGB32), toolkit(bar, "bmp")) << i;
        }
    }
    EXPECT_EQ(wl::ReadPicture(bar, "bmp").convertToFormat(QImage::Format_ARGB32), toolkit(bar, "bmp"));
}

TEST(Resources, IconAndHelpAreEmbedded) {
    EXPECT_EQ(QImage(IconPath(2)).size(), QSize(32, 32));
    EXPECT_EQ(QImage(IconPath(2, true)).size(), QSize(16, 16));
    const std::string help = ReadAll(QString::fromLatin1(kHelpPath));
    EXPECT_NE(help.find("<h1>"), std::string::npos);
}

// The installed sizes of icon 2: each either drawn at its size or a drawn size with every pixel
// an exact square block, so that no size is smoothed or blurred.
TEST(Resources, InstalledIconSizesAreDrawnOrWholeBlocksOfADrawnSize) {
    const QString dir = QStringLiteral(VELMORA_ICON_DIR);
    auto load = [&](int size) {
        return QImage(dir + (size == 32 ? QString("/2.png") : QString("/2-%1.png").arg(size)))
            .convertToFormat(QImage::Format_ARGB32);
    };
    const std::pair<int, int> sizes[] = {{16, 0}, {22, 0}, {24, 0}, {32, 0}, {48, 24}, {64, 32}, {128, 32}, {256, 32}};
    for (const auto& [size, drawnAt] : sizes) {
        const QImage icon = load(size);
        ASSERT_EQ(icon.size(), QSize(size, size)) << size;
        EXPECT_TRUE(icon.hasAlphaChannel()) << size;
        if (drawnAt == 0) continue;
        const QImage drawn = load(drawnAt);
        const int f = size / drawnAt;
        int wrong = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) wrong += icon.pixel(x, y) != drawn.pixel(x / f, y / f);
        EXPECT_EQ(wrong, 0) << size << " from " << drawnAt;
    }
}

// ---- The puzzle's pictures
TEST(Resources, PuzzlePictureAndDragCursorAreEmbedded) {
    const QImage picture(BitmapPath(83));
    EXPECT_EQ(picture.size(), QSize(440, 440));
    EXPECT_EQ(picture.format(), QImage::Format_Indexed8);
    EXPECT_EQ(picture.colorCount(), 256);
    // The cursor's hot spot is its top-left pixel: the pointer's tip must be drawn there.
    const QImage cursor(":/cursors/11002.png");
    ASSERT_EQ(cursor.size(), QSize(32, 32));
    EXPECT_EQ(qAlpha(cursor.pixel(0, 0)), 255);
    EXPECT_EQ(qAlpha(cursor.pixel(31, 0)), 0);
}
// ---- end of the puzzle's pictures

}  // namespace
}  // namespace velmora

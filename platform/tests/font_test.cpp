// Fonts: the bitmap faces that stand in for the classic small faces, inside the cell heights
// asked for, and the step-down that keeps texts inside their rooms.

#include <cstdlib>

#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QFontInfo>
#include <QFontMetrics>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/gdi.h"

namespace {

wl::Font Make(const char* face, int height, int weight = 400) {
    return wl::Font(wl::FontRequest::Of(face, height, weight, wl::FF_DECORATIVE));
}

TEST(Fonts, SmallClassicFacesAreDrawnWithBitmapFacesMadeForTheirSize) {
    struct Case {
        const char* face;
        int height;
        int weight;
        bool bitmap;
        bool bold;
    };
    const Case cases[] = {
        {"small fonts", 9, 200, true, false},   // the small month's days
        {"Small Fonts", 11, 200, true, false},  // the detailed month's days and help lines
        {"Small Fonts", 7, 400, true, false},
        {"MS Sans Serif", 10, 0, true, false},  // labels
        {"MS Sans Serif", 6, 0, true, false},
        {"MS Sans Serif", -10, 600, true, true},
        {"MS Sans Serif", 12, 500, true, false},  // lines over the world map
        {"MS Sans Serif", 14, 600, true, true},
        {"MS Sans Serif", 21, 600, false, true},  // larger: the outline face holds up
        {"System", 0, 0, true, true},            // bold, whatever the weight asked
        {"Arial", 9, 400, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.height));
        const wl::Font f = Make(c.face, c.height, c.weight);
        const QFontInfo info(f.Qt());
        EXPECT_EQ(f.IsBitmapFace(), c.bitmap);
        // What was chosen is what the font matcher hands out, not a fallback.
        EXPECT_EQ(info.family(), f.Qt().family());
        EXPECT_EQ(info.pixelSize(), f.Qt().pixelSize());
        EXPECT_EQ(info.styleName().contains(QStringLiteral("Bold")), c.bold) << info.styleName().toStdString();
        EXPECT_EQ(!QFontDatabase::isSmoothlyScalable(info.family()), c.bitmap);
        if (!c.bitmap) {
            EXPECT_EQ(info.family(), QStringLiteral("Liberation Sans"));
        }
        const QFontMetrics fm(f.Qt());
        // A cell height is never exceeded where a strike that small exists.
        if (c.height >= 8) {
            EXPECT_LE(fm.ascent() + fm.descent(), c.height);
        }
    }
}

// Each face file is read when a font first needs it, not all of them for the first one. Run in
// a process of its own, where no other test has read any yet; exits 0 when every step read
// the files it should (at once: the font caches the toolkit keeps are no leak to report).
[[noreturn]] void ReadFacesStepByStep() {
    const int before = wl::Font::BitmapFaceFilesLoaded();
    const struct {
        const char* face;
        int height;
        int weight;
        int newFiles;
    } steps[] = {
        {"small fonts", 9, 200, 1},   // 5 x 8
        {"Small Fonts", 9, 400, 0},   // the same file again
        {"Small Fonts", 11, 200, 1},  // Helvetica 8
        {"MS Sans Serif", 10, 0, 0},  // also Helvetica 8
        {"System", 0, 0, 1},          // bold Helvetica 12
        {"Arial", 9, 400, 0},         // an outline face
    };
    int loaded = before;
    for (const auto& step : steps) {
        (void)Make(step.face, step.height, step.weight);
        if (wl::Font::BitmapFaceFilesLoaded() != loaded + step.newFiles) std::_Exit(1);
        loaded = wl::Font::BitmapFaceFilesLoaded();
    }
    std::_Exit(before == 0 ? 0 : 2);
}

TEST(FontsDeathTest, BitmapFaceFilesAreReadOneAtATimeAsFontsNeedThem) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ReadFacesStepByStep(), ::testing::ExitedWithCode(0), "");
}

TEST(Fonts, FittingStepsDownUntilEveryTextKeepsWithinItsRoom) {
    const wl::FontRequest request = wl::FontRequest::Of("Arial", 16, 500, wl::FF_ROMAN);
    const wl::Font full(request);
    const int fullWidth = QFontMetrics(full.Qt()).horizontalAdvance(QStringLiteral("30 September 2026"));

    // Room enough: the height asked for.
    const wl::Font roomy = wl::Font::Fitting(request, {{"30 September 2026", fullWidth}, {"Wed", 40}}, 10);
    EXPECT_EQ(roomy.Qt().pixelSize(), full.Qt().pixelSize());

    // One text too wide: the largest smaller font at which both fit.
    const int room = fullWidth * 4 / 5;
    const wl::Font fitted = wl::Font::Fitting(request, {{"Wed", 40}, {"30 September 2026", room}}, 10);
    const QFontMetrics fm(fitted.Qt());
    EXPECT_LT(fitted.Qt().pixelSize(), full.Qt().pixelSize());
    EXPECT_LE(fm.horizontalAdvance(QStringLiteral("30 September 2026")), room);
    wl::FontRequest larger = request;
    larger.height = fitted.Request().height + 1;
    EXPECT_GT(QFontMetrics(wl::Font(larger).Qt()).horizontalAdvance(QStringLiteral("30 September 2026")), room);

    // No room at all: the smallest height allowed.
    const wl::Font smallest = wl::Font::Fitting(request, {{"30 September 2026", 5}}, 10);
    EXPECT_EQ(smallest.Request().height, 10);
}

// Two round glyphs side by side keep a blank column between them at the text sizes the windows
// use most (the greeting and info lines, the clock's date).
TEST(Fonts, SmallOutlineTextKeepsItsLettersApart) {
    for (int height : {15, 16}) {
        SCOPED_TRACE(height);
        const wl::Font f = Make("Arial", height);
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            p.setFont(f.Qt());
            p.setPen(Qt::black);
            p.drawText(2, 20, QStringLiteral("00"));
        }
        // Columns with ink, left to right: two runs, not one.
        int runs = 0;
        bool inInk = false;
        for (int x = 0; x < image.width(); ++x) {
            bool ink = false;
            for (int y = 0; y < image.height(); ++y) ink = ink || image.pixel(x, y) != qRgb(255, 255, 255);
            if (ink && !inInk) ++runs;
            inInk = ink;
        }
        EXPECT_EQ(runs, 2);
    }
}

// Small outline text on whole pixels: a letter repeated keeps one pitch, every copy the same
// pixels, the pitch being the letter's whole advance.
TEST(Fonts, SmallOutlineTextStandsOnWholePixelsEvenlySpaced) {
    for (int height : {11, 12, 15, 16, 18}) {
        for (QChar letter : {QChar('0'), QChar('e'), QChar('o'), QChar('n')}) {
            SCOPED_TRACE(std::to_string(height) + " " + letter.toLatin1());
            const wl::Font f = Make("Arial", height);
            const qreal advance = QFontMetricsF(f.Qt()).horizontalAdvance(letter);
            EXPECT_EQ(advance, std::round(advance));
            constexpr int kCopies = 9;
            QImage image(200, 30, QImage::Format_RGB32);
            image.fill(Qt::white);
            {
                QPainter p(&image);
                p.setFont(f.Qt());
                p.setPen(Qt::black);
                p.drawText(2, 20, QString(kCopies, letter));
            }
            // Where each column of ink starts, and the ink of each copy.
            std::vector<int> starts;
            bool inInk = false;
            for (int x = 0; x < image.width(); ++x) {
                bool ink = false;
                for (int y = 0; y < image.height(); ++y) ink = ink || image.pixel(x, y) != qRgb(255, 255, 255);
                if (ink && !inInk) starts.push_back(x);
                inInk = ink;
            }
            ASSERT_EQ(starts.size(), size_t(kCopies));
            const int pitch = starts[1] - starts[0];
            EXPECT_EQ(pitch, std::lround(advance));
            for (size_t i = 1; i < starts.size(); ++i) {
                EXPECT_EQ(starts[i] - starts[i - 1], pitch) << i;
                EXPECT_EQ(image.copy(starts[i], 0, pitch, 30), image.copy(starts[0], 0, pitch, 30)) << i;
            }
        }
    }
}

}  // namespace

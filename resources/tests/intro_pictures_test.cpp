// The greeting box's pictures as the program finds them: six figures that can wipe their own
// trail, and the six faces of its buttons.

#include <gtest/gtest.h>

#include <set>

#include <QImage>

#include "resources/resource_paths.h"

namespace velmora {
namespace {

constexpr QRgb kLightGrey = 0xffc0c0c0;

TEST(IntroPictures, FiguresUseSixteenColoursInsideALightGreyBorder) {
    const std::set<QRgb> sixteen = {0xff000000, 0xff800000, 0xff008000, 0xff808000, 0xff000080, 0xff800080,
                                    0xff008080, 0xffc0c0c0, 0xff808080, 0xffff0000, 0xff00ff00, 0xffffff00,
                                    0xff0000ff, 0xffff00ff, 0xff00ffff, 0xffffffff};
    for (int id : {16, 12, 11, 14, 17, 15}) {
        SCOPED_TRACE(id);
        // RGB32 pixels read back with alpha 0xff, as the colour constants here have it.
        const QImage figure = QImage(BitmapPath(id)).convertToFormat(QImage::Format_RGB32);
        // A missing picture loads as a null image, 0 x 0, and stops the test before any pixel is
        // read.
        ASSERT_EQ(figure.size(), QSize(26, 26));
        int drawn = 0;
        for (int y = 0; y < 26; ++y)
            for (int x = 0; x < 26; ++x) {
                const QRgb p = figure.pixel(x, y);
                EXPECT_TRUE(sixteen.count(p)) << x << "," << y;
                // Redrawn one pixel further on, a figure covers its last image's edge with this
                // rim.
                if (x == 0 || y == 0 || x == 25 || y == 25) {
                    EXPECT_EQ(p, kLightGrey) << x << "," << y;
                }
                if (p != kLightGrey) ++drawn;
            }
        // With the rim grey, only the inner 24 x 24 = 576 pixels can count; a blank figure gives
        // 0.
        EXPECT_GT(drawn, 200);
    }
}

TEST(IntroPictures, ButtonFacesAreAllThere) {
    for (int id : {2501, 4501, 2502, 4502, 2503, 4503}) {
        const QImage face(BitmapPath(id));
        // A face that fails to load has size 0 x 0; the others are still checked.
        EXPECT_EQ(face.size(), QSize(122, 82)) << id;
    }
}

}  // namespace
}  // namespace velmora

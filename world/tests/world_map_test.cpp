// The committed maps against the city table: every city label must lie on land, where its
// city is, so the projection of the maps and the label positions agree.

#include <gtest/gtest.h>

#include <QImage>

#include "resources/resource_paths.h"
#include "world/world_overlays.h"
#include "world/world_time.h"

namespace {

// Land pixels of the map inside a label's box; the sea is the colour of the map's top-left
// corner, far out in the Arctic Ocean.
int LandPixels(const QImage& map, const wl::Rect& box) {
    const QRgb sea = map.pixel(0, 0);
    int land = 0;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left - kMapLeft; x < box.right - kMapLeft; ++x)
            if (x >= 0 && x < kMapWidth && y >= 0 && y < kMapHeight) land += map.pixel(x, y) != sea;
    return land;
}

TEST(WorldMap, EveryCityLabelTouchesLand) {
    const QImage night(velmora::BitmapPath(67));
    ASSERT_EQ(night.size(), QSize(kMapWidth, kMapHeight));
    // Coastal cities have most of their label out at sea, but never all of it.
    for (const CityLabel& city : kCityLabels) EXPECT_GE(LandPixels(night, city.box), 10) << city.name;
}

}  // namespace

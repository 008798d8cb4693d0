#include "world_pictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <sstream>
#include <string>

#include <QFile>

#include "motifs.h"
#include "pixel_canvas.h"

namespace pictures {
namespace {

// ---------------------------------------------------------------- the projection

// The map is 570 x 300. Longitude runs evenly across it with Greenwich in the middle; latitude
// follows Miller's cylindrical ordinate, squeezed a little and with the equator low on the
// map, so that the Arctic is shown and Antarctica mostly is not. These numbers put every city
// label of the view on its city.
constexpr int kMapWidth = 570;
constexpr int kMapHeight = 300;
constexpr double kGreenwichX = 285.0;
constexpr double kPixelsPerDegree = kMapWidth / 360.0;
constexpr double kEquatorY = 190.0;
constexpr double kPixelsPerMillerUnit = 78.0;

double MapX(double longitude) { return kGreenwichX + longitude * kPixelsPerDegree; }

double MapY(double latitude) {
    const double phi = latitude * std::numbers::pi / 180.0;
    const double miller = 1.25 * std::log(std::tan(std::numbers::pi / 4 + 0.4 * phi));
    return kEquatorY - kPixelsPerMillerUnit * miller;
}

double LatitudeOfRow(int y) {
    const double miller = (kEquatorY - (y + 0.5)) / kPixelsPerMillerUnit;
    return (2.5 * std::atan(std::exp(0.8 * miller)) - 0.625 * std::numbers::pi) * 180.0 / std::numbers::pi;
}

double LongitudeOfColumn(int x) { return (x + 0.5 - kGreenwichX) / kPixelsPerDegree; }

// ---------------------------------------------------------------- the land

struct MapPoint {
    double x;
    double y;
};
using Ring = std::vector<MapPoint>;

// Reads world_land.txt: one ring a line in tenths of a degree, the first point absolute and
// the rest as differences.
bool ReadOutline(const QString& path, std::vector<Ring>& rings) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    std::istringstream text(file.readAll().toStdString());
    std::string line;
    while (std::getline(text, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream numbers(line);
        long lon = 0, lat = 0, dx = 0, dy = 0;
        if (!(numbers >> lon >> lat)) return false;
        Ring ring{{MapX(lon / 10.0), MapY(lat / 10.0)}};
        while (numbers >> dx >> dy) {
            lon += dx;
            lat += dy;
            ring.push_back({MapX(lon / 10.0), MapY(lat / 10.0)});
        }
        rings.push_back(std::move(ring));
    }
    return !rings.empty();
}

// Land where a pixel's centre lies inside an odd number of rings (lakes are holes).
std::vector<bool> Rasterize(const std::vector<Ring>& rings) {
    std::vector<bool> land(kMapWidth * kMapHeight, false);
    std::vector<double> crossings;
    for (int y = 0; y < kMapHeight; ++y) {
        const double cy = y + 0.5;
        crossings.clear();
        for (const Ring& ring : rings)
            for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
                const MapPoint& a = ring[i];
                const MapPoint& b = ring[j];
                if ((a.y > cy) == (b.y > cy)) continue;
                // Rings may reach past the antimeridian: each is laid down a turn east and west too.
                const double x = a.x + (cy - a.y) * (b.x - a.x) / (b.y - a.y);
                for (double turn : {-kMapWidth, 0, kMapWidth}) crossings.push_back(x + turn);
            }
        std::sort(crossings.begin(), crossings.end());
        for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
            const int from = std::max(0, static_cast<int>(std::ceil(crossings[k] - 0.5)));
            const int to = std::min(kMapWidth - 1, static_cast<int>(std::ceil(crossings[k + 1] - 0.5)) - 1);
            for (int x = from; x <= to; ++x) land[y * kMapWidth + x] = true;
        }
    }
    // An island smaller than a pixel still shows as one pixel where it lies.
    for (const Ring& ring : rings) {
        double area = 0, cx = 0, cy = 0;
        for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
            const double cross = ring[j].x * ring[i].y - ring[i].x * ring[j].y;
            area += cross;
            cx += (ring[j].x + ring[i].x) * cross;
            cy += (ring[j].y + ring[i].y) * cross;
        }
        if (std::abs(area / 2) < 0.3 || std::abs(area / 2) > 2.0) continue;
        const int x = (static_cast<int>(std::floor(cx / (3 * area))) + kMapWidth) % kMapWidth;
        const int y = static_cast<int>(cy / (3 * area));
        if (x >= 0 && x < kMapWidth && y >= 0 && y < kMapHeight) land[y * kMapWidth + x] = true;
    }
    return land;
}

enum Terrain { kSea, kShore, kLand, kIce, kTerrainCount };

// Ice caps: the far north and south, and Greenland.
bool IsIce(double longitude, double latitude) {
    const bool greenland = longitude > -74 && longitude < -11 && latitude > 59.5 &&
                           !(longitude < -60 && latitude < 76);
    return latitude > 75 || latitude < -60 || greenland;
}

std::vector<Terrain> Classify(const std::vector<bool>& land) {
    std::vector<Terrain> terrain(land.size(), kSea);
    const auto isLand = [&](int x, int y) {
        if (x < 0 || x >= kMapWidth || y < 0 || y >= kMapHeight) return true;
        return static_cast<bool>(land[y * kMapWidth + x]);
    };
    for (int y = 0; y < kMapHeight; ++y)
        for (int x = 0; x < kMapWidth; ++x) {
            if (!isLand(x, y)) continue;
            Terrain& t = terrain[y * kMapWidth + x];
            if (IsIce(LongitudeOfColumn(x), LatitudeOfRow(y)))
                t = kIce;
            else if (!isLand(x - 1, y) || !isLand(x + 1, y) || !isLand(x, y - 1) || !isLand(x, y + 1))
                t = kShore;
            else
                t = kLand;
        }
    return terrain;
}

// The two maps share every outline; each dark colour of the night has its bright day twin.
//                                                  sea     shore    land    ice
constexpr std::array<QRgb, kTerrainCount> kNight = {kNavy, kOlive, kGreen, kGrey};
constexpr std::array<QRgb, kTerrainCount> kDay = {kBlue, kYellow, kLime, kWhite};

// The classic sixteen colours, in the order of the desktop's standard table.
constexpr std::array<QRgb, 16> kSixteen = {kBlack, kMaroon, kGreen, kOlive, kNavy, kPurple, kTeal, kSilver,
                                           kGrey, kRed, kLime, kYellow, kBlue, kFuchsia, kAqua, kWhite};

QImage MapPicture(const std::vector<Terrain>& terrain, const std::array<QRgb, kTerrainCount>& colours) {
    QImage map(kMapWidth, kMapHeight, QImage::Format_Indexed8);
    map.setColorTable(QList<QRgb>(kSixteen.begin(), kSixteen.end()));
    std::array<int, kTerrainCount> index{};
    for (int t = 0; t < kTerrainCount; ++t)
        index[t] = static_cast<int>(std::find(kSixteen.begin(), kSixteen.end(), colours[t]) - kSixteen.begin());
    for (int y = 0; y < kMapHeight; ++y)
        for (int x = 0; x < kMapWidth; ++x) map.setPixel(x, y, index[terrain[y * kMapWidth + x]]);
    return map;
}

// ---------------------------------------------------------------- sprites

// Sprites are drawn as character art (colours as in pixel_canvas.h, '.' clear) for one
// straight and one diagonal heading; the other headings are the same art turned by quarter
// turns, so every heading has exactly the same shape.
using Art = std::vector<std::string>;

Art QuarterTurn(const Art& art) {  // clockwise
    const int n = static_cast<int>(art.size());
    Art turned(n, std::string(n, '.'));
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) turned[x][n - 1 - y] = art[y][x];
    return turned;
}

Art Turns(const Art& art, int quarters) {
    Art turned = art;
    for (int i = 0; i < quarters; ++i) turned = QuarterTurn(turned);
    return turned;
}

Art MirrorLeftRight(const Art& art) {
    Art mirrored = art;
    for (std::string& row : mirrored) std::reverse(row.begin(), row.end());
    return mirrored;
}

// A picture on black and its mask, the shape in black on white.
struct Sprite {
    QImage picture;
    QImage mask;
};

// The art placed at (offset, offset) of a size x size picture, with a one-pixel black rim
// round the shape that keeps it readable on land and sea alike. The mask may be smaller than
// the picture; the art then has to fit inside it.
Sprite FromArt(const Art& art, int size, int maskSize, int offset) {
    Mask shape(size, size);
    Canvas picture(size, size, kBlack);
    for (int y = 0; y < static_cast<int>(art.size()); ++y)
        for (int x = 0; x < static_cast<int>(art[y].size()); ++x) {
            QRgb colour;
            if (!SpriteColour(art[y][x], &colour)) continue;
            picture.Set(offset + x, offset + y, colour);
            shape.Pixel(offset + x, offset + y);
        }
    Canvas mask(maskSize, maskSize, kWhite);
    for (int y = 0; y < maskSize; ++y)
        for (int x = 0; x < maskSize; ++x) {
            const bool rim = shape.At(x - 1, y) || shape.At(x + 1, y) || shape.At(x, y - 1) || shape.At(x, y + 1);
            if (shape.At(x, y) || rim) mask.Set(x, y, kBlack);
        }
    return {picture.Image(), mask.Image()};
}

// A plane seen from above: silver fuselage with a navy cockpit, white wings and tailplane.
const Art kPlaneNorth = {
    ".....s.....",
    "....sns....",
    "....sss....",
    "....sss....",
    "wwwwssswwww",
    ".wwwssswww.",
    "....sss....",
    "....sss....",
    "....sss....",
    "..wwssssww.",
    ".....s.....",
};
const Art kPlaneNorthEast = {
    ".........ss",
    "........sns",
    "..w....sss.",
    "..ww..sss..",
    "...wwsss...",
    "....sss....",
    "...sssw....",
    ".wsss.ww...",
    ".sss...ww..",
    "...w.......",
    "...........",
};
// The small plane of the north-west leg, seen from higher up.
const Art kSmallPlaneNorthEast = {
    "......ss",
    ".w...sn.",
    "..w.ss..",
    "...ss...",
    "..ssw...",
    "wss..w..",
    ".sw.....",
    "........",
};

// A little steamer seen from above: red hull, brown deck, white deckhouse, black funnel.
const Art kBoatNorth = {
    "........r........",
    ".......rrr.......",
    ".......rBr.......",
    "......rBBBr......",
    "......rBBBr......",
    "......rBBBr......",
    "......rBBBr......",
    "......rwwwr......",
    "......rwwwr......",
    "......rwkwr......",
    "......rwkwr......",
    "......rwwwr......",
    "......rwwwr......",
    "......rBBBr......",
    "......rBBBr......",
    "......rrrrr......",
    ".................",
};
const Art kBoatNorthEast = {
    ".................",
    ".................",
    "..............r..",
    "..........rrrr...",
    ".........rrBBr...",
    "........rBBBBr...",
    ".......rwBBBrr...",
    "......rwwwBBr....",
    ".....rwkwwwr.....",
    "....rwkkkwr......",
    "...rBwwkwr.......",
    "..rBBBwwr........",
    "..rrBBBr.........",
    "...rrBr..........",
    "....rr...........",
    ".................",
    ".................",
};

// The home marker: a house with a red roof on black, with its mask.
Sprite DrawHomeMarker() {
    constexpr int kSize = 21;
    Canvas onBlack(kSize, kSize, kBlack), onWhite(kSize, kSize, kWhite);
    DrawHouse(onBlack, 2, 2, 17, 17);
    DrawHouse(onWhite, 2, 2, 17, 17);
    // Whatever the house covers is the same on both backgrounds.
    Art art(kSize, std::string(kSize, '.'));
    Canvas picture(kSize, kSize, kBlack);
    Mask shape(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            if (onBlack.Get(x, y) == onWhite.Get(x, y)) {
                picture.Set(x, y, onBlack.Get(x, y));
                art[y][x] = 'k';
            }
    // The mask also takes the black rim round the house.
    return {picture.Image(), FromArt(art, kSize, kSize, 0).mask};
}

// ---------------------------------------------------------------- the table

struct SpritePictures {
    int picture;
    int mask;
    std::function<Sprite()> draw;
};

// The plane's cell is 15 x 15 and the boat's 22 x 22; the art keeps a clear edge all round, so
// a one-pixel step covers the last image. The boat's art stays inside the top-left 20 x 20,
// which is all that the masks of headings 90 and 135 cover.
constexpr int kPlaneCell = 15, kSmallPlane = 10, kBoatCell = 22, kBoatSmallMask = 20;

Sprite PlaneSprite(const Art& art) { return FromArt(art, kPlaneCell, kPlaneCell, 2); }
Sprite BoatSprite(const Art& art, int maskSize = kBoatCell) { return FromArt(art, kBoatCell, maskSize, 2); }

const std::vector<SpritePictures>& SpriteTable() {
    static const std::vector<SpritePictures> table = {
        // Plane, by heading code: 45 north-east, 135 south-east, 90 west, 270 north-west, 180 east.
        {129, 159, [] { return PlaneSprite(kPlaneNorthEast); }},
        {65, 70, [] { return PlaneSprite(Turns(kPlaneNorthEast, 1)); }},
        {66, 69, [] { return PlaneSprite(Turns(kPlaneNorth, 3)); }},
        {74, 75, [] { return FromArt(MirrorLeftRight(kSmallPlaneNorthEast), kSmallPlane, kSmallPlane, 1); }},
        {23, 24, [] { return PlaneSprite(Turns(kPlaneNorth, 1)); }},
        // Boat, by compass heading 0, 45, 90, 135, 180, 225, 270, 315.
        {508, 509, [] { return BoatSprite(kBoatNorth); }},
        {506, 507, [] { return BoatSprite(kBoatNorthEast); }},
        {60, 61, [] { return BoatSprite(Turns(kBoatNorth, 1), kBoatSmallMask); }},
        {500, 501, [] { return BoatSprite(Turns(kBoatNorthEast, 1), kBoatSmallMask); }},
        {510, 511, [] { return BoatSprite(Turns(kBoatNorth, 2)); }},
        {502, 503, [] { return BoatSprite(Turns(kBoatNorthEast, 2)); }},
        {55, 56, [] { return BoatSprite(Turns(kBoatNorth, 3)); }},
        {504, 505, [] { return BoatSprite(Turns(kBoatNorthEast, 3)); }},
        // Home marker.
        {72, 73, DrawHomeMarker},
    };
    return table;
}

bool SaveBitmap(const QImage& image, const QDir& root, int id) {
    const QString path = root.filePath(QString("bitmaps/%1.bmp").arg(id));
    if (image.save(path, "BMP")) return true;
    std::fprintf(stderr, "make_pictures: cannot write %s\n", qPrintable(path));
    return false;
}

}  // namespace

bool DrawWorldPictures(const QDir& root, std::vector<std::pair<int, QImage>>& drawn) {
    std::vector<Ring> rings;
    const QString outline = root.filePath("generator/world_land.txt");
    if (!ReadOutline(outline, rings)) {
        std::fprintf(stderr, "make_pictures: cannot read the land outline %s\n", qPrintable(outline));
        return false;
    }
    const std::vector<Terrain> terrain = Classify(Rasterize(rings));
    bool ok = SaveBitmap(MapPicture(terrain, kNight), root, 67);
    ok &= SaveBitmap(MapPicture(terrain, kDay), root, 68);

    for (const SpritePictures& s : SpriteTable()) {
        const Sprite sprite = s.draw();
        ok &= SaveBitmap(sprite.picture, root, s.picture);
        ok &= SaveBitmap(sprite.mask, root, s.mask);
        drawn.emplace_back(s.picture, sprite.picture);
        drawn.emplace_back(s.mask, sprite.mask);
    }
    return ok;
}

}  // namespace pictures

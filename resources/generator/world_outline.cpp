// Turns the land of a TopoJSON world atlas into the compact outline the map pictures are drawn
// from (world_land.txt beside this file):
//
//   world_outline <land-topojson> <outline.txt>
//
// Each ring of each land polygon becomes one line of whole tenths of a degree, the first point
// as longitude and latitude, every later one as the difference from the point before; along a
// ring the longitude runs on past +-180 degrees rather than jumping. Rings
// are thinned to what a 570-pixel-wide map can show: points closer than the tolerance to the
// line between their neighbours are dropped.

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

struct Point {
    long x;  // tenths of a degree
    long y;
};

// A fifth of a map pixel is well below what the pictures show.
constexpr double kTolerance = 1.2;  // tenths of a degree

double DistanceToLine(const Point& p, const Point& a, const Point& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length = std::hypot(dx, dy);
    if (length == 0) return std::hypot(p.x - a.x, p.y - a.y);
    return std::abs(dy * (p.x - a.x) - dx * (p.y - a.y)) / length;
}

void Simplify(const std::vector<Point>& in, size_t first, size_t last, std::vector<bool>& keep) {
    if (last <= first + 1) return;
    double worst = -1;
    size_t at = first;
    for (size_t i = first + 1; i < last; ++i) {
        const double d = DistanceToLine(in[i], in[first], in[last]);
        if (d > worst) {
            worst = d;
            at = i;
        }
    }
    if (worst <= kTolerance) return;
    keep[at] = true;
    Simplify(in, first, at, keep);
    Simplify(in, at, last, keep);
}

std::vector<Point> Thin(const std::vector<Point>& ring) {
    if (ring.size() < 4) return ring;
    std::vector<bool> keep(ring.size(), false);
    // A closed ring: split it at its first point and at the point farthest from it.
    size_t far = 0;
    double farthest = -1;
    for (size_t i = 1; i < ring.size(); ++i) {
        const double d = std::hypot(ring[i].x - ring[0].x, ring[i].y - ring[0].y);
        if (d > farthest) {
            farthest = d;
            far = i;
        }
    }
    keep[0] = keep[far] = keep[ring.size() - 1] = true;
    Simplify(ring, 0, far, keep);
    Simplify(ring, far, ring.size() - 1, keep);
    std::vector<Point> out;
    for (size_t i = 0; i < ring.size(); ++i)
        if (keep[i]) out.push_back(ring[i]);
    return out;
}

// The atlas is drawn on the sphere: a ring may cross the antimeridian, and one (Antarctica)
// runs round the pole. Longitudes are made continuous along each ring, so they may pass
// +-180 degrees, and a ring round a pole is closed along the pole. The map draws every ring
// a second time one full turn east or west.
void Unwrap(std::vector<Point>& ring) {
    for (size_t i = 1; i < ring.size(); ++i) {
        while (ring[i].x - ring[i - 1].x > 1800) ring[i].x -= 3600;
        while (ring[i].x - ring[i - 1].x < -1800) ring[i].x += 3600;
    }
    const Point first = ring.front(), last = ring.back();
    if (std::abs(last.x - first.x) > 1800) {
        long sum = 0;
        for (const Point& p : ring) sum += p.y;
        const long pole = sum < 0 ? -900 : 900;
        ring.push_back({last.x, pole});
        ring.push_back({first.x, pole});
        ring.push_back(first);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: world_outline <land-topojson> <outline.txt>\n");
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "world_outline: cannot read %s\n", argv[1]);
        return 1;
    }
    const QJsonObject topology = QJsonDocument::fromJson(in.readAll()).object();
    const QJsonObject transform = topology["transform"].toObject();
    const double sx = transform["scale"][0].toDouble(), sy = transform["scale"][1].toDouble();
    const double tx = transform["translate"][0].toDouble(), ty = transform["translate"][1].toDouble();

    // Arcs are delta-encoded in quantized units.
    std::vector<std::vector<Point>> arcs;
    for (const QJsonValue& arcValue : topology["arcs"].toArray()) {
        std::vector<Point> arc;
        long qx = 0, qy = 0;
        for (const QJsonValue& p : arcValue.toArray()) {
            qx += p[0].toInteger();
            qy += p[1].toInteger();
            arc.push_back({std::lround((qx * sx + tx) * 10), std::lround((qy * sy + ty) * 10)});
        }
        arcs.push_back(std::move(arc));
    }

    std::vector<std::vector<Point>> rings;
    for (const QJsonValue& geometry : topology["objects"]["land"]["geometries"].toArray()) {
        QJsonArray polygons = geometry["arcs"].toArray();
        if (geometry["type"].toString() == "Polygon") polygons = QJsonArray{polygons};
        for (const QJsonValue& polygon : polygons)
            for (const QJsonValue& ringValue : polygon.toArray()) {
                std::vector<Point> ring;
                for (const QJsonValue& indexValue : ringValue.toArray()) {
                    const int index = indexValue.toInt();
                    const auto& arc = arcs[index >= 0 ? index : ~index];
                    std::vector<Point> points(arc);
                    if (index < 0) points.assign(arc.rbegin(), arc.rend());
                    // Consecutive arcs share their end points.
                    for (size_t i = ring.empty() ? 0 : 1; i < points.size(); ++i) ring.push_back(points[i]);
                }
                Unwrap(ring);
                std::vector<Point> unique;
                for (const Point& p : ring)
                    if (unique.empty() || p.x != unique.back().x || p.y != unique.back().y) unique.push_back(p);
                unique = Thin(unique);
                if (unique.size() >= 4) rings.push_back(std::move(unique));
            }
    }

    std::string text =
        "# Land of the world in tenths of a degree, made by world_outline from the land-50m.json of\n"
        "# the npm package world-atlas 2.0.2 (Natural Earth 1:50m land, public domain).\n"
        "# One closed ring a line: longitude latitude, then the differences to each next point;\n"
        "# a ring's longitude runs on past +-180 degrees instead of jumping back.\n";
    for (const auto& ring : rings) {
        text += std::to_string(ring[0].x) + " " + std::to_string(ring[0].y);
        for (size_t i = 1; i < ring.size(); ++i)
            text += " " + std::to_string(ring[i].x - ring[i - 1].x) + " " + std::to_string(ring[i].y - ring[i - 1].y);
        text += "\n";
    }
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(text.data(), text.size()) != qint64(text.size())) {
        std::fprintf(stderr, "world_outline: cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("world_outline: %zu rings\n", rings.size());
    return 0;
}

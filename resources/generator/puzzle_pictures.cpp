#include "puzzle_pictures.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "pixel_canvas.h"

namespace pictures {
namespace {

// The square taken from the 5120 x 2880 artwork: the landed rocket with its crew, the
// mountains, the lake, autumn trees and flowers, so that every part of the puzzle has shapes
// and colours of its own.
constexpr int kCropX = 400;
constexpr int kCropY = 0;
constexpr int kCropSide = 2880;
constexpr int kSide = 440;
constexpr int kColours = 256;
// Rounds of refining the palette towards the means of the pixels each entry stands for.
constexpr int kRefineRounds = 6;

struct Rgb {
    int r, g, b;
};

Rgb Of(QRgb p) { return {qRed(p), qGreen(p), qBlue(p)}; }

int Distance(const Rgb& a, const Rgb& b) {
    const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    // Weighted as the eye weighs the three: green most, blue least.
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

int Nearest(const std::vector<Rgb>& palette, const Rgb& c) {
    int best = 0, bestDistance = Distance(palette[0], c);
    for (int i = 1; i < static_cast<int>(palette.size()); ++i) {
        const int d = Distance(palette[i], c);
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

// Median cut: split the box with the widest channel range at its median until there are
// enough boxes; each box's mean is a palette entry.
std::vector<Rgb> MedianCut(std::vector<Rgb> pixels, int colours) {
    struct Box {
        std::size_t begin, end;
    };
    auto channel = [](const Rgb& c, int k) { return k == 0 ? c.r : k == 1 ? c.g : c.b; };
    auto widest = [&](const Box& box, int* range) {
        int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
        for (std::size_t i = box.begin; i < box.end; ++i)
            for (int k = 0; k < 3; ++k) {
                lo[k] = std::min(lo[k], channel(pixels[i], k));
                hi[k] = std::max(hi[k], channel(pixels[i], k));
            }
        int best = 0;
        for (int k = 1; k < 3; ++k)
            if (hi[k] - lo[k] > hi[best] - lo[best]) best = k;
        *range = hi[best] - lo[best];
        return best;
    };
    std::vector<Box> boxes{{0, pixels.size()}};
    while (static_cast<int>(boxes.size()) < colours) {
        // The box to split: the one whose widest range times its pixel count is largest.
        std::size_t pick = 0;
        long long pickScore = -1;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            int range = 0;
            widest(boxes[i], &range);
            const long long score = static_cast<long long>(range) * static_cast<long long>(boxes[i].end - boxes[i].begin);
            if (boxes[i].end - boxes[i].begin > 1 && score > pickScore) {
                pick = i;
                pickScore = score;
            }
        }
        if (pickScore <= 0) break;
        const Box box = boxes[pick];
        int range = 0;
        const int k = widest(box, &range);
        const std::size_t middle = box.begin + (box.end - box.begin) / 2;
        std::stable_sort(pixels.begin() + static_cast<std::ptrdiff_t>(box.begin),
                         pixels.begin() + static_cast<std::ptrdiff_t>(box.end),
                         [&](const Rgb& a, const Rgb& b) { return channel(a, k) < channel(b, k); });
        boxes[pick] = {box.begin, middle};
        boxes.push_back({middle, box.end});
    }
    std::vector<Rgb> palette;
    for (const Box& box : boxes) {
        long long sum[3] = {0, 0, 0};
        for (std::size_t i = box.begin; i < box.end; ++i)
            for (int k = 0; k < 3; ++k) sum[k] += channel(pixels[i], k);
        const long long n = static_cast<long long>(box.end - box.begin);
        palette.push_back({static_cast<int>(sum[0] / n), static_cast<int>(sum[1] / n), static_cast<int>(sum[2] / n)});
    }
    while (static_cast<int>(palette.size()) < colours) palette.push_back({0, 0, 0});
    return palette;
}

void Refine(std::vector<Rgb>& palette, const std::vector<Rgb>& pixels) {
    for (int round = 0; round < kRefineRounds; ++round) {
        std::vector<std::array<long long, 4>> sums(palette.size(), {0, 0, 0, 0});
        for (const Rgb& p : pixels) {
            auto& s = sums[static_cast<std::size_t>(Nearest(palette, p))];
            s[0] += p.r;
            s[1] += p.g;
            s[2] += p.b;
            ++s[3];
        }
        for (std::size_t i = 0; i < palette.size(); ++i)
            if (sums[i][3] > 0)
                palette[i] = {static_cast<int>(sums[i][0] / sums[i][3]), static_cast<int>(sums[i][1] / sums[i][3]),
                              static_cast<int>(sums[i][2] / sums[i][3])};
    }
}

// Maps every pixel to the palette with Floyd-Steinberg error diffusion in whole numbers, so
// the output is the same on every run.
QImage Dither(const QImage& image, const std::vector<Rgb>& palette) {
    const int w = image.width(), h = image.height();
    QImage out(w, h, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (const Rgb& c : palette) table.push_back(qRgb(c.r, c.g, c.b));
    out.setColorTable(table);
    // Errors in sixteenths, for this row and the next.
    std::vector<std::array<int, 3>> here(static_cast<std::size_t>(w) + 2, {0, 0, 0}), below = here;
    for (int y = 0; y < h; ++y) {
        std::fill(below.begin(), below.end(), std::array<int, 3>{0, 0, 0});
        for (int x = 0; x < w; ++x) {
            const Rgb source = Of(image.pixel(x, y));
            const auto& e = here[static_cast<std::size_t>(x) + 1];
            const Rgb wanted{std::clamp(source.r + e[0] / 16, 0, 255), std::clamp(source.g + e[1] / 16, 0, 255),
                             std::clamp(source.b + e[2] / 16, 0, 255)};
            const int index = Nearest(palette, wanted);
            out.setPixel(x, y, static_cast<uint>(index));
            const int err[3] = {wanted.r - palette[index].r, wanted.g - palette[index].g, wanted.b - palette[index].b};
            for (int k = 0; k < 3; ++k) {
                here[static_cast<std::size_t>(x) + 2][k] += err[k] * 7;
                below[static_cast<std::size_t>(x)][k] += err[k] * 3;
                below[static_cast<std::size_t>(x) + 1][k] += err[k] * 5;
                below[static_cast<std::size_t>(x) + 2][k] += err[k] * 1;
            }
        }
        std::swap(here, below);
    }
    return out;
}

}  // namespace

QImage MakePuzzlePicture(const QImage& artwork) {
    if (artwork.isNull() || artwork.width() < kCropX + kCropSide || artwork.height() < kCropY + kCropSide) return {};
    const QImage square = artwork.copy(kCropX, kCropY, kCropSide, kCropSide)
                              .convertToFormat(QImage::Format_RGB32)
                              .scaled(kSide, kSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    std::vector<Rgb> pixels;
    pixels.reserve(static_cast<std::size_t>(kSide) * kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) pixels.push_back(Of(square.pixel(x, y)));
    std::vector<Rgb> palette = MedianCut(pixels, kColours);
    Refine(palette, pixels);
    return Dither(square, palette);
}

QImage DrawDragCursor() {
    constexpr QRgb kKey = kFuchsia;  // never drawn; becomes transparent
    Canvas c(32, 32, kKey);
    // A puzzle piece carried below the pointer, with a knob on top and one on the right.
    c.Sprite(14, 15, {
        ".....nnn.........",
        "....nbbbn........",
        "....nbbbn........",
        "nnnnnbbbnnnnn....",
        "ncccccccccccn....",
        "ncbbbbbbbbbbn....",
        "ncbbbbbbbbbbnnn..",
        "ncbbbbbbbbbbbbbn.",
        "ncbbbbbbbbbbbbbn.",
        "ncbbbbbbbbbbbbbn.",
        "ncbbbbbbbbbbnnn..",
        "ncbbbbbbbbbbn....",
        "ncbbbbbbbbbbn....",
        "nnnnnnnnnnnnn....",
    });
    // The pointer, its tip on the hot spot at the top-left pixel.
    c.Sprite(0, 0, {
        "k...........",
        "kk..........",
        "kwk.........",
        "kwwk........",
        "kwwwk.......",
        "kwwwwk......",
        "kwwwwwk.....",
        "kwwwwwwk....",
        "kwwwwwwwk...",
        "kwwwwwwwwk..",
        "kwwwwwwwwwk.",
        "kwwwwwwkkkkk",
        "kwwwkwwk....",
        "kwwkkwwk....",
        "kwk..kwwk...",
        "kk...kwwk...",
        "k.....kwwk..",
        "......kwwk..",
        ".......kk...",
    });
    QImage cursor(32, 32, QImage::Format_ARGB32);
    cursor.fill(Qt::transparent);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (c.Get(x, y) != kKey) cursor.setPixel(x, y, c.Get(x, y) | 0xff000000);
    return cursor;
}

bool MakePuzzlePictures(const QDir& root) {
    bool ok = root.mkpath("cursors");
    const QString cursorPath = root.filePath("cursors/11002.png");
    if (!DrawDragCursor().save(cursorPath, "PNG")) {
        std::fprintf(stderr, "make_pictures: cannot write %s\n", qPrintable(cursorPath));
        ok = false;
    }
    const QImage artwork(kPuzzleArtworkPath);
    if (artwork.isNull()) {
        std::fprintf(stderr, "make_pictures: %s not found (Debian package %s); bitmaps/83.bmp kept as it is\n",
                     kPuzzleArtworkPath, kPuzzleArtworkPackage);
        return ok;
    }
    const QString picturePath = root.filePath("bitmaps/83.bmp");
    const QImage picture = MakePuzzlePicture(artwork);
    if (picture.isNull() || !picture.save(picturePath, "BMP")) {
        std::fprintf(stderr, "make_pictures: cannot make %s\n", qPrintable(picturePath));
        ok = false;
    }
    return ok;
}

}  // namespace pictures

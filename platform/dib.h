#pragma once
// Device-independent bitmaps: pictures as they are stored, colour table included. A picture of
// 8 bits a pixel or fewer keeps its indexes and its table (Qt holds 4-bit pictures as 8-bit
// indexes with 16 entries, 1-bit ones as 1-bit with 2); deeper pictures have no table. From a
// DIB come the logical palette of its colours and the device bitmap it is drawn from.

#include <optional>
#include <string>
#include <vector>

#include <QImage>

#include "platform/gdi.h"
#include "platform/geometry.h"

namespace wl {

class Dib {
public:
    Dib() = default;
    // Indexed pictures are kept as they are; any other picture becomes 32-bit without a table.
    explicit Dib(QImage image);
    // The bitmap resource of that number; a null DIB when there is none.
    static Dib FromResource(int id);
    // A Windows bitmap file; a null DIB when it cannot be opened or read as one.
    static Dib FromFile(const std::string& path);

    bool IsNull() const { return image_.isNull(); }
    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    // 1 or 8 for indexed pictures, 32 for the others, 0 for a null DIB.
    int BitsPerPixel() const { return image_.isNull() ? 0 : image_.depth(); }
    // Entries of the colour table; 0 when there is none.
    int NumColors() const { return static_cast<int>(image_.colorCount()); }
    bool HasColorTable() const { return NumColors() > 0; }
    std::vector<Color> ColorTable() const;
    // The table index of a pixel of an indexed picture; -1 outside the picture or without a table.
    int PixelIndex(int x, int y) const;
    const QImage& Image() const { return image_; }

private:
    QImage image_;
};

// A logical palette with one entry for each colour-table entry, in the table's order; nothing
// for a picture without a colour table.
std::optional<Palette> PaletteFromColorTable(const Dib& dib);

// The device bitmap of a DIB (32-bit, as every drawing target), each pixel in its table's
// colour; a null bitmap for a null DIB.
Bitmap DeviceBitmap(const Dib& dib);

}  // namespace wl

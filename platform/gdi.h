#pragma once
// Drawing objects: fonts, pens, brushes and bitmaps, and the system colours.

#include <memory>
#include <string>
#include <vector>

#include <QFont>
#include <QImage>

#include "platform/geometry.h"

namespace wl {

// A font request in the classic terms: a face name, a height in pixels (negative: the
// character height; positive: the cell height, ascent plus descent), a weight of 100..900
// (0: any), and the family and precision bytes, which only matter for choosing a face.
struct FontRequest {
    std::string face;
    int height = 0;
    int width = 0;
    int weight = 0;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int charSet = 1;          // 0 ANSI, 1 default
    int outPrecision = 0;
    int clipPrecision = 0;
    int quality = 0;
    int pitchAndFamily = 0;

    // The common request: a face, a height and a weight, in a family.
    static FontRequest Of(std::string face, int height, int weight, int pitchAndFamily);
};

// Family bytes, as requested in pitch-and-family.
inline constexpr int FF_ROMAN = 0x10;
inline constexpr int FF_SWISS = 0x20;
inline constexpr int FF_DECORATIVE = 0x50;
inline constexpr int FW_NORMAL = 400;
inline constexpr int FW_MEDIUM = 500;

class Font {
public:
    explicit Font(const FontRequest& request);
    // The 10-point face of the desktop's user interface, for gadgets and bars.
    static Font GuiFont(int points = 10);
    const QFont& Qt() const { return font_; }
    const FontRequest& Request() const { return request_; }
    // The installed family a requested face is drawn with.
    static QString MapFace(const std::string& face, int pitchAndFamily);

private:
    Font() = default;
    FontRequest request_;
    QFont font_;
};

enum class PenStyle { Solid, Dot, Null };

struct Pen {
    PenStyle style = PenStyle::Solid;
    int width = 1;
    Color color = Rgb(0, 0, 0);
};

struct Brush {
    Color color = Rgb(255, 255, 255);
    bool hollow = false;
};

// A picture in memory; all drawing targets are 32-bit RGB.
class Bitmap {
public:
    Bitmap() = default;
    Bitmap(int width, int height);               // black, like a new display-compatible bitmap
    explicit Bitmap(QImage image);
    // The bitmap resource of that number, or a null bitmap when there is none.
    static Bitmap FromResource(int id);
    bool IsNull() const { return image_.isNull(); }
    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    QImage& Image() { return image_; }
    const QImage& Image() const { return image_; }

private:
    QImage image_;
};

// A logical palette: the colours a picture wants the display to provide. On a true-colour
// display realising it changes nothing, but the calls stay where the program makes them.
struct Palette {
    std::vector<Color> entries;
};

enum SysColor { COLOR_BTNFACE = 15, COLOR_BTNSHADOW = 16, COLOR_BTNHIGHLIGHT = 20 };
// The desktop's colour for a system colour index.
Color GetSysColor(SysColor which);

}  // namespace wl

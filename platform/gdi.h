#pragma once
// Drawing objects: fonts, pens, brushes and bitmaps, and the system colours.

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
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

// A text and the width it must keep within, from where it starts.
struct TextRoom {
    std::string_view text;
    int width;
};

class Font {
public:
    explicit Font(const FontRequest& request);
    // The font of the request or, when a text would pass the end of its room, of the largest
    // smaller height at which every text keeps within its room; never smaller than
    // smallestHeight (of the same sign as the request's height).
    static Font Fitting(FontRequest request, const std::vector<TextRoom>& rooms, int smallestHeight);
    // The 10-point face of the desktop's user interface, for gadgets and bars.
    static Font GuiFont(int points = 10);
    const QFont& Qt() const { return font_; }
    const FontRequest& Request() const { return request_; }
    // True when a bitmap face, drawn for this pixel size, stands in for the requested face.
    bool IsBitmapFace() const { return bitmap_; }
    // The installed outline family a requested face is drawn with at sizes where no bitmap
    // face stands in for it.
    static QString MapFace(const std::string& face, int pitchAndFamily);
    // How many bitmap face files the program has read so far: each is read when a font first
    // needs it.
    static int BitmapFaceFilesLoaded();

private:
    Font() = default;
    FontRequest request_;
    QFont font_;
    bool bitmap_ = false;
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
    // How a picture read in holds its pixels: as every drawing target, or, for a picture with a
    // colour table, as its 8-bit indices until something draws on it (a quarter of the memory
    // for a picture that is only ever copied from; it shows the same colours).
    enum class Pixels { Device, AsStored };
    Bitmap() = default;
    Bitmap(int width, int height);               // black, like a new display-compatible bitmap
    explicit Bitmap(QImage image, Pixels pixels = Pixels::Device);
    // The bitmap resource of that number, or a null bitmap when there is none.
    static Bitmap FromResource(int id, Pixels pixels = Pixels::Device);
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

// The system colours, by their classic indices.
enum SysColor {
    COLOR_SCROLLBAR = 0,
    COLOR_BACKGROUND = 1,
    COLOR_ACTIVECAPTION = 2,
    COLOR_INACTIVECAPTION = 3,
    COLOR_MENU = 4,
    COLOR_WINDOW = 5,
    COLOR_WINDOWFRAME = 6,
    COLOR_MENUTEXT = 7,
    COLOR_WINDOWTEXT = 8,
    COLOR_CAPTIONTEXT = 9,
    COLOR_ACTIVEBORDER = 10,
    COLOR_INACTIVEBORDER = 11,
    COLOR_APPWORKSPACE = 12,
    COLOR_HIGHLIGHT = 13,
    COLOR_HIGHLIGHTTEXT = 14,
    COLOR_BTNFACE = 15,
    COLOR_BTNSHADOW = 16,
    COLOR_GRAYTEXT = 17,
    COLOR_BTNTEXT = 18,
    COLOR_INACTIVECAPTIONTEXT = 19,
    COLOR_BTNHIGHLIGHT = 20,
    COLOR_3DDKSHADOW = 21,
    COLOR_3DLIGHT = 22,
    COLOR_INFOTEXT = 23,
    COLOR_INFOBK = 24,
};
inline constexpr int kSysColorCount = 25;

struct SysColorSetting {
    SysColor which;
    Color colour;
};

// The program's colour for a system colour index: the one it set with SetSysColors, else the
// toolkit's palette colour in that role.
Color GetSysColor(SysColor which);

// Sets system colours, and gives the toolkit's widgets (bars, edit controls, message boxes) a
// palette made of them, so that what the program draws and what the toolkit draws match.
// Colours not listed keep their present values.
void SetSysColors(std::initializer_list<SysColorSetting> colours);
// Forgets the colours set: every index follows the toolkit's palette again (which keeps what
// SetSysColors gave it until the program sets another).
void ResetSysColors();

}  // namespace wl

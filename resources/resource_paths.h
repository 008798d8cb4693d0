#pragma once
// Where the embedded resources live, for code that loads them by number.

#include <QString>

namespace velmora {

inline constexpr char kStringTablePath[] = ":/strings.txt";
inline constexpr char kHelpPath[] = ":/help/velhp.html";

// ":/bitmaps/<id>.bmp"
QString BitmapPath(int id);
// ":/icons/<id>.png", or the 16 x 16 variant ":/icons/<id>-16.png".
QString IconPath(int id, bool small = false);

}  // namespace velmora

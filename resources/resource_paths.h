#pragma once
// Where the embedded resources live, for code that loads them by number.

#include <map>
#include <string>

#include <QString>

namespace velmora {

inline constexpr char kStringTablePath[] = ":/strings.txt";
inline constexpr char kHelpPath[] = ":/help/velhp.html";

// ":/bitmaps/<id>.bmp"
QString BitmapPath(int id);
// ":/icons/<id>.png", or the 16 x 16 variant ":/icons/<id>-16.png".
QString IconPath(int id, bool small = false);

// The embedded string table, read and parsed on first use; empty when it cannot be read.
const std::map<int, std::string>& EmbeddedStrings();

}  // namespace velmora

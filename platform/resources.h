#pragma once
// The program's resources by number: the string table and icons. Bitmaps are in gdi.h.
//
// The string table is a text file, one entry a line: the number, a tab, and the text with the
// escapes \n, \t and \\; lines that start with # are comments.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <QCursor>
#include <QIcon>

namespace wl {

// Lines that cannot be read (no tab, a number that is not a plain decimal, an unknown or
// unfinished escape, a number given twice) are left out; their 1-based numbers go to badLines.
std::map<int, std::string> ParseStringTable(std::string_view text, std::vector<int>* badLines = nullptr);
// The hint of a tooltip entry: everything after the first line break; empty when there is none.
std::string_view TooltipHint(std::string_view entry);
// The hint as a tooltip shows it: fetched into a 50-character buffer, so at most its first 49
// characters.
std::string ShownHint(std::string_view entry);
inline constexpr int kShownHintChars = 49;
// The string of that number from the program's string table; empty when there is none.
std::string LoadString(int id);
QIcon LoadIcon(int id);
// The cursor resource of that number (":/cursors/<id>.png", hot spot in its centre); the
// arrow when there is none.
QCursor LoadCursor(int id);
// A text resource by name (":/help/x.html" style path), empty when missing.
std::string LoadTextResource(const std::string& path);

}  // namespace wl

#pragma once
// The suite's string table as text: one entry a line, "<number><TAB><text>", where the text
// may use the escapes \n, \t and \\. Blank lines and lines that start with # are skipped.
// A tooltip entry is a blank, a line break and the hint: "58\t \nOpen and Tile all Windows".

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Parses the table. Lines that cannot be read (no tab, a number that is not a plain decimal,
// an unknown or unfinished escape, a number given twice) are left out; when badLines is given,
// their 1-based line numbers are appended to it so that a check can refuse a damaged table.
std::map<int, std::string> ParseStringTable(std::string_view text,
                                            std::vector<int>* badLines = nullptr);

// The hint of a tooltip entry: everything after the first line break, or an empty view when
// the entry has none.
std::string_view TooltipHint(std::string_view entry);

}  // namespace velmora

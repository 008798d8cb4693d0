#pragma once
// Conversion between the single-byte Windows-1252 text kept in the program's files and the
// UTF-8 text of the user interface.

#include <string>
#include <string_view>

// Every byte decodes. The five bytes Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) become the C1 control characters of the same number, so that any byte string comes
// back unchanged from Utf8ToCp1252.
std::string Cp1252ToUtf8(std::string_view bytes);

// Characters Windows-1252 cannot hold, and malformed UTF-8 sequences, become `replacement`.
std::string Utf8ToCp1252(std::string_view utf8, char replacement = '?');

bool IsCp1252Representable(char32_t c);

#pragma once
// The pictures the window layer's picture tests embed as resources, drawn at build time by
// make_test_pictures: what they are, so that the tests can check what they read back.

#include <cstdint>

namespace testpictures {

// A bar button picture of 8 bits a pixel with a table of 256 colours.
inline constexpr int kIndexedButton = 9101;
inline constexpr int kButtonWidth = 55;
inline constexpr int kButtonHeight = 17;
// The same picture again, for a second button.
inline constexpr int kSecondButton = 9104;
// A 24-bit picture, without a colour table.
inline constexpr int kTrueColour = 9102;
inline constexpr int kTrueColourWidth = 30;
inline constexpr int kTrueColourHeight = 20;
// A 32 x 32 cursor picture.
inline constexpr int kCursor = 9103;

// Entry i of the 256-colour table, as 0xRRGGBB; every entry differs from the others.
inline std::uint32_t TableColour(int i) {
    return static_cast<std::uint32_t>(i << 16 | (255 - i) << 8 | (i * 7 % 256));
}
// The table index of the button picture's pixel (x, y).
inline int ButtonIndex(int x, int y) { return (x + 3 * y) % 256; }
// The 24-bit picture's pixel (x, y), as 0xRRGGBB.
inline std::uint32_t TrueColourPixel(int x, int y) {
    return static_cast<std::uint32_t>((x * 8) << 16 | (y * 12) << 8 | 0x40);
}

}  // namespace testpictures

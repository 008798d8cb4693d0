#include "support/cp1252.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Cp1252, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    const std::string utf8 = Cp1252ToUtf8(all);
    // Two different replacements give the same bytes: none of them came from a replacement.
    EXPECT_EQ(Utf8ToCp1252(utf8, '#'), all);
    EXPECT_EQ(Utf8ToCp1252(utf8, '%'), all);
}

TEST(Cp1252, DecodesToTheExpectedCharacters) {
    const struct {
        unsigned char byte;
        const char* utf8;
    } cases[] = {
        {'A', "A"},         {0x0D, "\r"},         {0x80, "\u20AC"}, {0x81, "\u0081"},
        {0x8D, "\u008D"},   {0x8F, "\u008F"},     {0x90, "\u0090"}, {0x9D, "\u009D"},
        {0x92, "\u2019"},   {0x99, "\u2122"},     {0x9F, "\u0178"}, {0xA0, "\u00A0"},
        {0xE9, "\u00E9"},   {0xFF, "\u00FF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Cp1252ToUtf8(std::string(1, static_cast<char>(c.byte))), c.utf8) << int(c.byte);
    }
}

TEST(Cp1252, UnrepresentableAndMalformedInputBecomesTheReplacement) {
    const struct {
        const char* utf8;
        const char* expected;
    } cases[] = {
        {"caf\u00E9 \u20AC5", "caf\xE9 \x80" "5"},
        {"\u4E2D\u6587", "??"},          // characters outside the code page
        {"\U0001F600!", "?!"},           // outside the Basic Multilingual Plane
        {"\u0080\u0085", "??"},          // C1 controls the code page replaced by printables
        {"a\xC3", "a?"},                 // truncated sequence at the end
        {"\xE2\x82" "A", "?A"},          // truncated sequence before an ASCII byte
        {"\xC0\xAF", "??"},              // overlong lead byte and stray continuation
        {"\xED\xA0\x80", "?"},           // encoded surrogate
        {"\xFF", "?"},
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8ToCp1252(c.utf8), c.expected) << c.utf8;
    EXPECT_EQ(Utf8ToCp1252("\u4E2D", '_'), "_");
}

TEST(Cp1252, RepresentableCharacters) {
    EXPECT_TRUE(IsCp1252Representable(U'a'));
    EXPECT_TRUE(IsCp1252Representable(U'\u20AC'));
    EXPECT_TRUE(IsCp1252Representable(U'\u0081'));
    EXPECT_TRUE(IsCp1252Representable(U'\u00FF'));
    EXPECT_FALSE(IsCp1252Representable(U'\u0080'));
    EXPECT_FALSE(IsCp1252Representable(U'\u0100'));
    EXPECT_FALSE(IsCp1252Representable(U'\U0001F600'));
}

}  // namespace

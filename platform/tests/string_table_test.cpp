// The string table's text format.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/resources.h"

namespace wl {
namespace {

TEST(StringTable, ReadsEntriesAndSkipsCommentsAndBlankLines) {
    const auto table = ParseStringTable(
        "# comment\n"
        "\n"
        "58\t \\nOpen and Tile all Windows\n"
        "81\t \\nShrink this Window to just show it's buttons\r\n"
        "7\tlast line without a newline");
    // Stops the test here if an entry is missing, since at() would throw. The comment and the
    // blank line must not count.
    ASSERT_EQ(table.size(), 3u);
    // The file holds a backslash and an n, which become one line break; the blank before them is
    // kept.
    EXPECT_EQ(table.at(58), " \nOpen and Tile all Windows");
    // This line ends in a carriage return and a line feed, and neither may reach the text.
    EXPECT_EQ(table.at(81), " \nShrink this Window to just show it's buttons");
    EXPECT_EQ(table.at(7), "last line without a newline");
}

TEST(StringTable, UnescapesAndKeepsTextVerbatim) {
    struct Case {
        const char* line;
        std::string text;
    };
    // Each line is parsed as a table of its own, so all can use number 1. Only the first tab
    // separates; a later one belongs to the text, as does a # after the tab.
    const Case cases[] = {
        {"1\ta\\\\b", "a\\b"},
        {"1\ttab\\there", "tab\there"},
        {"1\t  two leading blanks, trailing one ", "  two leading blanks, trailing one "},
        {"1\tsecond\ttab stays", "second\ttab stays"},
        {"1\t#not a comment", "#not a comment"},
        {"1\t", ""},
    };
    for (const Case& c : cases) {
        const auto table = ParseStringTable(c.line);
        ASSERT_EQ(table.count(1), 1u) << c.line;
        EXPECT_EQ(table.at(1), c.text) << c.line;
    }
}

TEST(StringTable, ReportsLinesItCannotRead) {
    std::vector<int> bad;
    const auto table = ParseStringTable(
        "10\tgood\n"
        "no tab here\n"
        "x1\tnot a number\n"
        "-3\tnegative\n"
        "\tno number\n"
        "99999999999\ttoo big\n"
        "11\tbad escape \\q\n"
        "12\tunfinished escape \\\n"
        "10\tsecond entry for 10\n"
        "13\tgood too\n",
        &bad);
    EXPECT_EQ(bad, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9}));
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table.at(10), "good");  // the first entry of a number wins
    EXPECT_EQ(table.at(13), "good too");
}

TEST(StringTable, TooltipHintIsTheTextAfterTheFirstLineBreak) {
    EXPECT_EQ(TooltipHint(" \nMove back a day."), "Move back a day.");
    EXPECT_EQ(TooltipHint(" \nfirst\nsecond"), "first\nsecond");
    EXPECT_EQ(TooltipHint("no break"), "");
}

TEST(StringTable, ATooltipShowsAtMostFortyNineCharactersOfItsHint) {
    // With 48 letters as a base, one more just fits the limit of 49 and two more lose the last. In
    // UTF-8 the accented case is 52 bytes long and is cut to 50, which a limit in bytes would
    // miss.
    const std::string a48(48, 'a');
    const struct {
        std::string entry;
        std::string shown;
    } cases[] = {
        {" \n" + a48, a48},
        {" \n" + a48 + "b", a48 + "b"},
        {" \n" + a48 + "bc", a48 + "b"},
        {" \n" + a48 + "b" + std::string(30, 'c'), a48 + "b"},
        // Characters, not bytes: 48 letters and two e-acutes are cut after the first.
        {" \n" + a48 + "\u00e9\u00e9", a48 + "\u00e9"},
        {"no break", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ShownHint(c.entry), c.shown) << c.entry;
}

}  // namespace
}  // namespace wl

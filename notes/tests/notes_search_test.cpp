/*
 * Checks the notes search against files of hand-made records, from the text stored in a record to
 * the line reported for a hit. WriteNotes puts the records into the work folder's notes file, and
 * Found runs the search and flattens its hits to strings, so order, date, flag and line are
 * compared together. The file must be written before the search, which is given only the word.
 */
#include "notes/notes_search.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "notes/notes_file.h"
#include "notes/tests/note_records.h"
#include "tests/scoped_work_dir.h"

namespace {

// With 300 trailing bytes the file ends in part of a 550-byte record.
void WriteNotes(const std::vector<notetest::Note>& notes, std::size_t trailingBytes = 0) {
    std::vector<std::uint8_t> bytes = notetest::FileOf(notes);
    bytes.insert(bytes.end(), trailingBytes, 'x');
    testdir::WriteBytes(note::kFileName, bytes);
}

// "day.month.year flag: line" for each hit, in the order found.
std::vector<std::string> Found(std::string_view word) {
    const note::SearchResult result = note::SearchNotes(word);
    // An ASSERT cannot be used in a function that returns a value, so a failed search is reported
    // here and the hits are returned all the same.
    EXPECT_TRUE(result.ok) << result.reason;
    std::vector<std::string> lines;
    for (const note::SearchHit& h : result.hits)
        lines.push_back(std::to_string(h.day) + "." + std::to_string(h.month) + "." + std::to_string(h.year) + " " +
                        std::to_string(h.flag) + ": " + h.line);
    return lines;
}

TEST(NotesSearch, FindsTheDaysWhoseNoteHoldsTheWordNewestFirstWithTheMatchingLine) {
    testdir::ScopedWorkDir dir;
    std::string full(note::kTextSize, 'z');  // no terminator: the last byte does not count
    // "tail" fills the last four places that count and Q the byte after them, so "tail" must be
    // found and "tailQ" must not.
    full.replace(note::kMaxTextLength - 4, 4, "tail");
    full.back() = 'Q';
    // Neither the order of the records nor their dates run newest first, so the order of the hits
    // has to come from the search.
    WriteNotes({
        {2026, 3, 9, 1, "Dentist at ten\r\nthen the market"},
        {2027, 1, 2, 2, "Market day\r\nbuy apples"},
        {2025, 12, 31, 3, "caf\xE9 with Anna\r\nCAF\xC9 again"},  // café / CAFÉ
        {2026, 3, 10, 4, "cafe without an accent"},
        {2024, 6, 1, 1, "old market note"},
        {2024, 6, 1, 2, "rewritten: nothing to see"},  // the day's last record wins
        {2023, 5, 5, 3, "lunch"},
        {2023, 5, 5, 4, "second lunch"},
        {2022, 1, 1, 1, full},
        {2022, 2, 2, 2, "\x8A" "koda \xFF" "ber"},  // Škoda ÿber
        {2021, 7, 7, 1, "one\rtwo\nthree market"},
    });
    // Case is ignored for accented letters too (0xC9 finds 0xE9), but an accent still matters. A
    // match across a line break reports the line it starts in, and an empty word finds nothing.
    const struct {
        const char* word;
        std::vector<std::string> found;
    } cases[] = {
        {"market", {"2.1.2027 2: Market day", "9.3.2026 1: then the market", "7.7.2021 1: three market"}},
        {"MARKET DAY", {"2.1.2027 2: Market day"}},
        {"caf\xC9", {"31.12.2025 3: caf\xE9 with Anna"}},
        {"cafe", {"10.3.2026 4: cafe without an accent"}},
        {"lunch", {"5.5.2023 4: second lunch"}},
        {"tail", {"1.1.2022 1: " + full.substr(0, note::kMaxTextLength)}},
        {"tailQ", {}},
        {"\x9A" "koda \x9F", {"2.2.2022 2: \x8A" "koda \xFF" "ber"}},
        {"ten\r\nthen", {"9.3.2026 1: Dentist at ten"}},
        {"nowhere", {}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Found(c.word), c.found) << c.word;
}

TEST(NotesSearch, AMissingFileHoldsNothingAndOneThatCannotBeReadSaysWhy) {
    testdir::ScopedWorkDir dir;
    EXPECT_TRUE(Found("anything").empty());

    WriteNotes({{2026, 1, 1, 1, "kept"}}, 300);  // a partial last record is left out
    EXPECT_EQ(Found("kept"), std::vector<std::string>{"1.1.2026 1: kept"});
    EXPECT_TRUE(Found("xxx").empty());

    // mkfifo fails if the name is taken, so the regular file has to go first.
    std::remove(note::kFileName);
    ASSERT_EQ(::mkfifo(note::kFileName, 0600), 0);
    const note::SearchResult fifo = note::SearchNotes("kept");
    EXPECT_FALSE(fifo.ok);
    EXPECT_NE(fifo.reason.find(note::kFileName), std::string::npos) << fifo.reason;
}

}  // namespace

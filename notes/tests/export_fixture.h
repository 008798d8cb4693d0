#pragma once
// A small Notes file that the export's and the import's tests share.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "notes/notes_file.h"

namespace {

struct FixtureNote {
    int year, month, day, flag;
    std::string cp1252;  // the stored text, CR LF line breaks
};

// Records out of date order, two on one day, a day with a flag and no text, every flag
// colour and one that shows no flag, text that only Windows-1252 holds, iCalendar's special
// characters, and a day that does not exist.
const std::vector<FixtureNote> kFixture = {
    {1998, 3, 10, note::kRed, "Caf\xE9 \x80" "5 \x93quoted\x94\r\nline two"},
    {1998, 2, 1, note::kGreen, ""},
    {1998, 3, 10, note::kBlue, "second note, same day; back\\slash"},
    {1999, 12, 31, note::kPurple, "Ende \xFC\xDF \x96 fin"},
    {1998, 3, 11, 7, "no flag shown"},
    {1998, 2, 30, note::kRed, "a day that does not exist"},
};

std::vector<std::uint8_t> FileOf(const std::vector<FixtureNote>& notes) {
    std::vector<std::uint8_t> bytes;
    for (const FixtureNote& n : notes) {
        NoteRecord r{};
        SetRecordInt(r, note::kYear, n.year);
        SetRecordInt(r, note::kMonth, n.month);
        SetRecordInt(r, note::kDay, n.day);
        SetRecordInt(r, note::kFlag, n.flag);
        std::copy(n.cp1252.begin(), n.cp1252.end(), r.begin() + note::kText);
        bytes.insert(bytes.end(), r.begin(), r.end());
    }
    return bytes;
}

std::vector<std::uint8_t> FixtureFile() { return FileOf(kFixture); }

}  // namespace

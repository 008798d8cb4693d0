#pragma once
// A small Notes file that the export's and the import's tests share.

#include <cstdint>
#include <vector>

#include "notes/notes_file.h"
#include "notes/tests/note_records.h"

namespace {

using notetest::FileOf;
using FixtureNote = notetest::Note;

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

std::vector<std::uint8_t> FixtureFile() { return FileOf(kFixture); }

}  // namespace

#pragma once
// Finding the days whose note holds a word: one pass over the Notes file in blocks, never the
// whole file in memory, comparing Windows-1252 text as it is stored. Letters match whatever
// their case (also the accented ones, É with é), but an accent is part of its letter: "e"
// does not find "é".

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace note {

struct SearchHit {
    std::int32_t year = 0;
    std::int32_t month = 0;
    std::int32_t day = 0;
    std::int32_t flag = 0;
    std::int32_t index = 0;  // the record's index in the file
    std::string line;        // the line of the note where the word first occurs, Windows-1252
};

struct [[nodiscard]] SearchResult {
    bool ok = true;
    std::string reason;  // why the file could not be read, when !ok
    std::vector<SearchHit> hits;  // newest day first
};

// Every day of the Notes file whose note holds `cp1252Word`. A day with several records is
// judged by the last whole one, the note the notes book shows. An empty word finds nothing;
// a missing Notes file holds no notes.
SearchResult SearchNotes(std::string_view cp1252Word);

}  // namespace note

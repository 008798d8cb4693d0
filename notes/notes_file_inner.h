#pragma once
// What the sources of the Notes file (its records, its removal and its search) share, and no
// other code needs: opening the file, its reading in blocks, and the date table's bookkeeping.

#include <cstddef>
#include <vector>

#include "notes/notes_file.h"
#include "support/file_io.h"

namespace notefile {

// Records read at once in a pass over the file: few reads a pass, and a block small enough to
// stay in the processor's cache.
constexpr std::size_t kRecordsPerBlock = 128;

// Opens the Notes file at `path` with the open(2) `flags`; only a regular file is taken.
fileio::Opened OpenNotes(const char* path, int flags);

DateEntry EntryOf(const NoteRecord& record);

// A record the table points at counts only if it really holds the current date, so that a
// table that disagrees with the file can never lead a save to overwrite another day's note.
bool IsCurrentDate(const NotesState& s, const NoteRecord& record);

// Replaces the date table by `entries`, keeping at least the starting size of zeroed entries.
void SetTable(NotesState& s, std::vector<DateEntry> entries);

}  // namespace notefile

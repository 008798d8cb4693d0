#pragma once
// The notes written out for other programs: as UTF-8 text, or as an iCalendar file with one
// all-day event a note. The Notes file is only ever read here.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "notes/notes_file.h"

namespace note {

enum class ExportFormat { Text, ICalendar };

// iCalendar for a name ending in ".ics" (any case), text otherwise.
ExportFormat FormatForFileName(std::string_view fileName);

// A note as it leaves the program: its text in UTF-8 with "\n" line breaks.
struct ExportedNote {
    std::int32_t year = 0;
    std::int32_t month = 0;
    std::int32_t day = 0;
    std::int32_t flag = 0;
    std::string text;
    bool operator==(const ExportedNote&) const = default;
};

// The record as it leaves the program.
ExportedNote ExportedNoteOf(const NoteRecord& record);

// One block a note: the date (YYYY-MM-DD) and the flag colour on one line, the text below,
// an empty line after it.
std::string NoteAsText(const ExportedNote& note);

// Hands every whole record of the file to `each` in date order, notes of one date in file
// order, holding the places of at most `perPass` notes: each pass over the file picks the next
// `perPass` notes in that order, which are then read one at a time at their places, so that
// memory does not grow with the number of notes; a file already in date order goes out in one
// more pass. False on a read error or when `each` returns false.
bool ForEachInDateOrder(NotesFileReader& reader, std::size_t perPass,
                        const std::function<bool(const NoteRecord&)>& each);

struct [[nodiscard]] ExportResult {
    bool ok = true;
    std::string reason;  // why nothing was written, when !ok
    int written = 0;     // notes in the file
    int leftOut = 0;     // notes an iCalendar file cannot hold
};

// Writes every note of velds0.tnf, in date order (notes of one date in file order), to
// `outputPath`, in the format its name asks for: text, or a calendar with one all-day event a
// note (its first line as its summary, the whole text as its description, the flag colour as
// its category, `stampSeconds` dating the events; a note whose date does not exist is left out
// and counted in `leftOut`). The current directory is the data directory, and nothing in it is
// written: a target there or below it, one of the program's files under another name, a
// symbolic link, or anything but a regular file is refused. The file is written whole under a
// new name beside the target and renamed over it, one note at a time, so that memory does not
// grow with the number of notes.
ExportResult ExportNotes(const std::string& outputPath, std::int64_t stampSeconds);

}  // namespace note

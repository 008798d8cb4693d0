#pragma once
// The notes written out for other programs: as UTF-8 text, or as an iCalendar file with one
// all-day event a note. The Notes file is only ever read here.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// Every record, in date order; notes of the same date keep their file order.
std::vector<ExportedNote> NotesForExport(const std::vector<NoteRecord>& records);

// "red", "blue", "green", "purple"; "" for a flag colour that shows no flag.
std::string_view FlagName(std::int32_t flag);

// One block a note: the date (YYYY-MM-DD) and the flag colour on one line, the text below,
// an empty line after it.
std::string NotesAsText(const std::vector<ExportedNote>& notes);

// A calendar with one all-day event a note: the note's first line as its summary, the whole
// text as its description, the flag colour as its category. `stampSeconds` (seconds since the
// epoch) dates the events. A note whose date does not exist cannot be an event: it is left out
// and counted in `leftOut`. None when the iCalendar library, loaded on first use, cannot be.
std::optional<std::string> NotesAsICalendar(const std::vector<ExportedNote>& notes, std::int64_t stampSeconds,
                                            int& leftOut);

struct [[nodiscard]] ExportResult {
    bool ok = true;
    std::string reason;  // why nothing was written, when !ok
    int written = 0;     // notes in the file
    int leftOut = 0;     // notes an iCalendar file cannot hold
};

// Writes every note of velds0.tnf (in the current directory) to `outputPath`, in the format its
// name asks for. Refuses to write over the Notes file itself.
ExportResult ExportNotes(const std::string& outputPath, std::int64_t stampSeconds);

}  // namespace note

#pragma once
// Notes brought in from other programs or from an export: an iCalendar file (one note a day
// per all-day event) or the export's text form. A day that already has a note keeps it, and
// gets the imported text after a blank line when that text is not there yet. The Notes file
// is replaced whole, through a new file synced and renamed over it, or not at all.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace note {

// A note as it comes in: its text in Windows-1252 with CR LF line breaks.
struct ImportedNote {
    std::int32_t year = 0;
    std::int32_t month = 0;
    std::int32_t day = 0;
    std::int32_t flag = 0;
    std::string text;
    bool operator==(const ImportedNote&) const = default;
};

struct [[nodiscard]] ImportParse {
    bool ok = true;
    std::string reason;  // what is wrong with the input, when !ok
    std::vector<ImportedNote> notes;  // in the input's order
    int replaced = 0;   // characters Windows-1252 cannot hold, now "?"
    int timed = 0;      // events with a time of day, which are not notes: left out
    int noDay = 0;      // notes on dates that do not exist: left out
};

// The input's form is told from its bytes: iCalendar when it begins with BEGIN:VCALENDAR,
// the export's text form when it begins with a date line, anything else is refused. A
// calendar the iCalendar library finds errors in, or with an event without a date, is
// refused whole.
ImportParse ParseNotesInput(std::string_view bytes);

// The largest input read at all: far more than any export of a full Notes file.
inline constexpr std::int64_t kMaxImportBytes = std::int64_t{256} << 20;

struct [[nodiscard]] ImportResult {
    bool ok = true;
    std::string reason;  // why nothing was changed, when !ok
    int added = 0;       // notes on days that had none
    int appended = 0;    // texts added to a day's note
    int same = 0;        // texts the day's note already held
    int cut = 0;         // notes cut to the 509 characters a note holds
    int replaced = 0, timed = 0, noDay = 0;  // as in ImportParse
};

// Imports `inputPath` into velds0.tnf in the current directory: only a regular file of at
// most kMaxImportBytes is read, and nothing is written unless the whole input is good.
ImportResult ImportNotes(const std::string& inputPath);

}  // namespace note

// Fuzzes the reading of notes to import: the input is the file a user gives --import-notes,
// read as iCalendar or as the export's text. Whatever the bytes, the input is refused with a
// reason, or every note that comes out is on a real day, with a flag the book shows, no NUL and
// CR LF line breaks only. (The import's writing is left to the tests: each import syncs the
// Notes file, which would slow the fuzzer to a few runs a second.)

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/scratch_dir.h"
#include "notes/notes_file.h"
#include "notes/notes_import.h"
#include "support/date.h"

namespace {

bool OnlyCrLfBreaks(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')) return false;
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzdir::EnterScratchDirectory();
    const note::ImportParse parse =
        note::ParseNotesInput(std::string_view(reinterpret_cast<const char*>(data), size));
    if (parse.ok) {
        for (const note::ImportedNote& n : parse.notes) {
            FUZZ_EXPECT(n.year >= 1 && n.year <= 9999 && n.month >= 1 && n.month <= 12 && n.day >= 1 &&
                        n.day <= DaysInMonth(n.month, n.year));
            FUZZ_EXPECT(n.flag >= note::kRed && n.flag <= note::kPurple);
            FUZZ_EXPECT(n.text.find('\0') == std::string::npos);
            FUZZ_EXPECT(OnlyCrLfBreaks(n.text));
        }
    } else {
        FUZZ_EXPECT(!parse.reason.empty());
    }
    return 0;
}

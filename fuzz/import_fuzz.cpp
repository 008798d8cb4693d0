// Fuzzes the import of notes: the input is the file a user gives --import-notes, read as
// iCalendar or as the export's text. Whatever the bytes, a note that comes out is on a real day
// with a flag the book shows and CR LF line breaks, and the Notes file it is imported into
// stays whole: every note it held before keeps its date, its flag and its place.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "fuzz/scratch_dir.h"
#include "notes/notes_file.h"
#include "notes/notes_import.h"
#include "support/date.h"

namespace {

constexpr const char* kInputName = "import.ics";

bool OnlyCrLfBreaks(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')) return false;
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
    }
    return true;
}

std::vector<std::uint8_t> NotesBefore() {
    std::vector<std::uint8_t> bytes;
    const struct {
        std::int32_t year, month, day, flag;
        const char* text;
    } notes[] = {{1998, 3, 10, note::kRed, "kept"}, {2024, 2, 29, note::kBlue, ""}};
    for (const auto& n : notes) {
        NoteRecord r{};
        SetRecordInt(r, note::kYear, n.year);
        SetRecordInt(r, note::kMonth, n.month);
        SetRecordInt(r, note::kDay, n.day);
        SetRecordInt(r, note::kFlag, n.flag);
        std::memcpy(r.data() + note::kText, n.text, std::strlen(n.text));
        bytes.insert(bytes.end(), r.begin(), r.end());
    }
    return bytes;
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

    const std::vector<std::uint8_t> before = NotesBefore();
    fuzzdir::WriteFile(note::kFileName, before.data(), before.size());
    fuzzdir::WriteFile(kInputName, data, size);
    const note::ImportResult result = note::ImportNotes(kInputName);
    const std::vector<std::uint8_t> after = fuzzdir::ReadFile(note::kFileName);
    FUZZ_EXPECT(result.ok == parse.ok);
    if (!result.ok) {
        FUZZ_EXPECT(after == before);
        return 0;
    }
    FUZZ_EXPECT(after.size() % note::kRecordSize == 0 && after.size() >= before.size());
    for (std::size_t i = 0; i < before.size(); i += note::kRecordSize)
        FUZZ_EXPECT(std::memcmp(after.data() + i, before.data() + i, note::kText) == 0);
    FUZZ_EXPECT(static_cast<std::size_t>(result.added) == (after.size() - before.size()) / note::kRecordSize);
    return 0;
}

#pragma once
// Notes files for tests, made record by record.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "notes/notes_file.h"

namespace notetest {

struct Note {
    std::int32_t year, month, day, flag;
    std::string text;  // the stored text: Windows-1252, CR LF line breaks
};

// The records of `notes` in their order, as the Notes file holds them; a text longer than a
// record holds is cut.
inline std::vector<std::uint8_t> FileOf(const std::vector<Note>& notes) {
    std::vector<std::uint8_t> bytes;
    for (const Note& n : notes) {
        NoteRecord r{};
        SetRecordInt(r, note::kYear, n.year);
        SetRecordInt(r, note::kMonth, n.month);
        SetRecordInt(r, note::kDay, n.day);
        SetRecordInt(r, note::kFlag, n.flag);
        std::memcpy(r.data() + note::kText, n.text.data(), std::min(n.text.size(), note::kTextSize));
        bytes.insert(bytes.end(), r.begin(), r.end());
    }
    return bytes;
}

}  // namespace notetest

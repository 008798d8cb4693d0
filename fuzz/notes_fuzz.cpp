// Fuzzes every reader of the Notes file: the date table, a day's note and its index, the
// calendar's flagged dates, and the reads behind saving and removing a note. The input is
// velds0.tnf itself; the day shown is one of its own dates or a day it may not hold. Each
// reader sees exactly the whole records, a save changes one record (or adds one on the grid)
// and a removal leaves every other record as it was, in order.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "fuzz/scratch_dir.h"
#include "notes/notes_file.h"
#include "shared/parameter_file.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

NoteRecord RecordOf(const std::uint8_t* data, std::size_t index) {
    NoteRecord record;
    std::memcpy(record.data(), data + index * note::kRecordSize, note::kRecordSize);
    return record;
}

bool SameDate(const NoteRecord& r, const NotesState& s) {
    return RecordYear(r) == s.year && RecordMonth(r) == s.month && RecordDay(r) == s.day;
}

void ExpectTableMirrors(const std::vector<NoteRecord>& records) {
    const NotesState& s = Notes();
    FUZZ_EXPECT(s.recordCount == static_cast<std::int32_t>(records.size()));
    FUZZ_EXPECT(s.dateTable.size() >= std::max(records.size(), note::kDateTableStartSize));
    for (std::size_t i = 0; i < s.dateTable.size(); ++i) {
        const DateEntry expected = i < records.size() ? DateEntry{RecordYear(records[i]), RecordMonth(records[i]),
                                                                  RecordDay(records[i]), RecordFlag(records[i])}
                                                      : DateEntry{};
        FUZZ_EXPECT(s.dateTable[i] == expected);
    }
}

Bytes Join(const std::vector<NoteRecord>& records) {
    Bytes bytes;
    for (const NoteRecord& r : records) bytes.insert(bytes.end(), r.begin(), r.end());
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzdir::EnterScratchDirectory();
    for (const char* name : {note::kFileName, note::kWorkFileName, note::kBackupFileName}) std::remove(name);
    const Bytes original(data, data + size);
    std::vector<NoteRecord> records;
    for (std::size_t i = 0; i < size / note::kRecordSize; ++i) records.push_back(RecordOf(data, i));

    // The day shown: the date of a record the first byte picks, or one the file may lack.
    NotesState& s = Notes();
    s = NotesState{};
    if (!records.empty() && (data[0] & 0x80) == 0) {
        const NoteRecord& pick = records[data[0] % records.size()];
        s.year = RecordYear(pick);
        s.month = RecordMonth(pick);
        s.day = RecordDay(pick);
    } else {
        s.year = 2026;
        s.month = 12;
        s.day = 24;
    }
    const std::uint8_t last = size > 0 ? data[size - 1] : 0;
    s.flagColour = last % 5 == 4 ? note::kNoFlagChosen : 1 + last % 4;
    std::int32_t shownIndex = -1;
    for (std::size_t i = 0; i < records.size(); ++i)
        if (SameDate(records[i], s)) shownIndex = static_cast<std::int32_t>(i);

    fuzzdir::WriteFile(note::kFileName, data, size);
    FUZZ_EXPECT(!CreateSampleNotes(1, 1, 2027));

    LoadDateTable();
    ExpectTableMirrors(records);

    FlaggedList list;
    FUZZ_EXPECT(ReadFlaggedDates(list) == static_cast<int>(records.size()));
    FUZZ_EXPECT(list.size() == records.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        FUZZ_EXPECT(list[i].index == static_cast<std::int32_t>(i));
        FUZZ_EXPECT(list[i].year == RecordYear(records[i]) && list[i].month == RecordMonth(records[i]) &&
                    list[i].day == RecordDay(records[i]) && list[i].flag == RecordFlag(records[i]));
    }
    const std::int32_t shownFlag = shownIndex >= 0 ? RecordFlag(records[static_cast<std::size_t>(shownIndex)]) : 0;
    FUZZ_EXPECT(FlagForDate(s.year, s.month, s.day, list, static_cast<int>(list.size())) == shownFlag);

    LoadDayNote();
    FUZZ_EXPECT(s.found == (shownIndex >= 0 ? 1 : 0));
    FindNoteIndex();
    FUZZ_EXPECT(s.foundIndex == shownIndex);
    if (shownIndex >= 0) FUZZ_EXPECT(s.record == records[static_cast<std::size_t>(shownIndex)]);

    // Saving the day's note: in place over the copy shown, or appended right after the last
    // whole record (over a partial one).
    constexpr std::string_view kText = "A note\r\nsaved while fuzzing.";
    param::Record parameters = param::NewRecord();
    const bool defaultFlag = s.flagColour == note::kNoFlagChosen;
    const std::int32_t flag = defaultFlag ? note::kPurple : s.flagColour;
    FUZZ_EXPECT(SaveDayNote(kText, parameters).ok);
    std::vector<NoteRecord> afterSave = records;
    NoteRecord saved{};
    if (shownIndex >= 0) saved = records[static_cast<std::size_t>(shownIndex)];
    std::memcpy(saved.data() + note::kText, kText.data(), kText.size());
    saved[note::kText + kText.size()] = 0;
    SetRecordInt(saved, note::kYear, s.year);
    SetRecordInt(saved, note::kMonth, s.month);
    SetRecordInt(saved, note::kDay, s.day);
    SetRecordInt(saved, note::kFlag, flag);
    if (shownIndex >= 0) {
        afterSave[static_cast<std::size_t>(shownIndex)] = saved;
    } else {
        afterSave.push_back(saved);
    }
    Bytes expected = Join(afterSave);
    if (shownIndex >= 0) expected.insert(expected.end(), original.begin() + expected.size(), original.end());
    FUZZ_EXPECT(fuzzdir::ReadFile(note::kFileName) == expected);
    ExpectTableMirrors(afterSave);
    FUZZ_EXPECT(s.flagColour == flag && s.defaultFlagSet == (defaultFlag ? 1 : 0));

    // Removing the day's notes from the file as it was: every copy of the date goes, the
    // partial record with them, and the old file stays behind as velds.tmp.
    fuzzdir::WriteFile(note::kFileName, data, size);
    LoadDateTable();
    FUZZ_EXPECT(DeleteDayNote(parameters).ok);
    std::vector<NoteRecord> survivors;
    std::copy_if(records.begin(), records.end(), std::back_inserter(survivors),
                 [&s](const NoteRecord& r) { return !SameDate(r, s); });
    FUZZ_EXPECT(fuzzdir::ReadFile(note::kFileName) == Join(survivors));
    FUZZ_EXPECT(fuzzdir::ReadFile(note::kBackupFileName) == original);
    FUZZ_EXPECT(!fuzzdir::Exists(note::kWorkFileName));
    ExpectTableMirrors(survivors);
    return 0;
}

#include "notes/notes_file.h"
#include "notes_file_inner.h"
#include "support/file_io.h"
#include "support/little_endian.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

namespace notefile {

// A file it creates is for the user alone, as every file of the data directory.
fileio::Opened OpenNotes(const char* path, int flags) { return fileio::OpenRegular(path, flags, 0600); }

DateEntry EntryOf(const NoteRecord& record) {
    return {RecordYear(record), RecordMonth(record), RecordDay(record), RecordFlag(record)};
}

bool IsCurrentDate(const NotesState& s, const NoteRecord& r) {
    return RecordYear(r) == s.year && RecordMonth(r) == s.month && RecordDay(r) == s.day;
}

void SetTable(NotesState& s, std::vector<DateEntry> entries) {
    s.recordCount = static_cast<std::int32_t>(entries.size());
    if (entries.size() < note::kDateTableStartSize) entries.resize(note::kDateTableStartSize);
    s.dateTable = std::move(entries);
}

}  // namespace notefile

namespace {

using note::kRecordSize;
using notefile::EntryOf;
using notefile::IsCurrentDate;
using notefile::OpenNotes;

bool IsCurrentDate(const NotesState& s, const DateEntry& e) {
    return e.year == s.year && e.month == s.month && e.day == s.day;
}

// The index of the current date's note, read into `into`, or -1. With duplicate dates (old
// files can hold them) it is the last copy in file order that reads whole: the one the notes
// window shows, so that a save writes over the text the user saw.
std::int32_t FindShownCopy(const NotesState& s, NoteRecord& into) {
    std::optional<NotesFileReader> file;
    for (std::int32_t i = s.recordCount - 1; i >= 0; --i) {
        if (!IsCurrentDate(s, s.dateTable[static_cast<std::size_t>(i)])) continue;
        if (!file) file.emplace();
        if (!*file) return -1;
        NoteRecord record;
        // A match that cannot be read is passed over and the walk goes on.
        if (file->ReadAt(i, record) && IsCurrentDate(s, record)) {
            into = record;
            return i;
        }
    }
    return -1;
}

void SetEntry(NotesState& s, std::size_t index, const DateEntry& entry) {
    if (index >= s.dateTable.size()) s.dateTable.resize(index + 1);
    s.dateTable[index] = entry;
}

}  // namespace

std::int32_t RecordInt(const NoteRecord& record, std::size_t offset) {
    if (offset > kRecordSize - 4) return 0;
    return ReadInt32LE(record.data() + offset);
}

void SetRecordInt(NoteRecord& record, std::size_t offset, std::int32_t value) {
    if (offset > kRecordSize - 4) return;
    WriteInt32LE(record.data() + offset, value);
}

std::string RecordText(const NoteRecord& record) {
    const auto begin = record.begin() + note::kText;
    const auto end = std::find(begin, begin + note::kMaxTextLength, std::uint8_t{0});
    return std::string(begin, end);
}

namespace note {

std::string_view FlagName(std::int32_t flag) {
    switch (flag) {
        case kRed: return "red";
        case kBlue: return "blue";
        case kGreen: return "green";
        case kPurple: return "purple";
        default: return "";
    }
}

std::string Capitalised(std::string_view name) {
    std::string s(name);
    if (!s.empty()) s[0] = static_cast<char>(s[0] - 'a' + 'A');
    return s;
}

}  // namespace note

NotesState& Notes() {
    static NotesState state;
    return state;
}

void LoadDateTable() {
    NotesState& s = Notes();
    s.dateTable.assign(note::kDateTableStartSize, DateEntry{});
    s.recordCount = 0;
    NotesFileReader reader;
    if (!reader) return;
    std::int32_t count = 0;
    // A partial record at the end of the file is never seen.
    while (reader.Next(s.record)) {
        SetEntry(s, static_cast<std::size_t>(count), EntryOf(s.record));
        ++count;
    }
    s.recordCount = count;
}

void LoadDayNote() {
    NotesState& s = Notes();
    s.found = FindShownCopy(s, s.record) >= 0 ? 1 : 0;
}

void FindNoteIndex() {
    NotesState& s = Notes();
    s.foundIndex = FindShownCopy(s, s.record);
}

NotesIoResult SaveDayNote(std::string_view cp1252Text, param::Record& callerCopy) {
    NotesState& s = Notes();
    FindNoteIndex();

    // Opens for update, creating a missing file but never emptying an existing one.
    fileio::Opened opened = OpenNotes(note::kFileName, O_RDWR | O_CREAT);
    if (!opened) return {false, opened.Reason("cannot open", note::kFileName)};
    fileio::Fd file = std::move(opened.fd);

    // An append goes on the 550-byte grid right after the last whole record, at index
    // floor(length / 550). A partial record at the end of a damaged file is overwritten by the
    // new record rather than pushing it off the grid; readers never saw that partial record.
    std::int64_t index = s.foundIndex;
    if (index < 0) {
        index = opened.size / static_cast<std::int64_t>(kRecordSize);
        if (index != s.recordCount) {
            // The table does not know every whole record of the file (it was never loaded, or
            // the file changed behind it): read it afresh so the save neither duplicates the
            // day's note nor lets table and file drift apart. That index is recordCount again.
            LoadDateTable();
            FindNoteIndex();
            if (s.foundIndex >= 0) index = s.foundIndex;
        }
    }
    const bool inPlace = s.foundIndex >= 0;

    NoteRecord record{};
    if (inPlace) record = s.record;  // keeps the reserved bytes and those after the text
    const std::size_t length = std::min(cp1252Text.size(), note::kMaxTextLength);
    std::memcpy(record.data() + note::kText, cp1252Text.data(), length);
    record[note::kText + length] = 0;

    const bool defaultFlag = s.flagColour == note::kNoFlagChosen;
    const std::int32_t flag = defaultFlag ? note::kPurple : s.flagColour;
    SetRecordInt(record, note::kYear, s.year);
    SetRecordInt(record, note::kMonth, s.month);
    SetRecordInt(record, note::kDay, s.day);
    SetRecordInt(record, note::kFlag, flag);

    // What the record covers now (nothing, or a partial record, for an append) goes back if the
    // write fails part-way, so that the file keeps a whole number of the records it had.
    const std::int64_t at = index * static_cast<std::int64_t>(kRecordSize);
    NoteRecord old{};
    std::size_t held = 0;
    if (!fileio::ReadAt(file.Get(), at, old.data(), kRecordSize, held)) {
        return {false, fileio::Failure("cannot read", note::kFileName, errno)};
    }
    fileio::Step(note::kFileName, "write");
    bool written = fileio::WriteOrPutBack(file.Get(), at, record, {old.data(), held}, opened.size) &&
                   fileio::SyncToDisk(file.Get(), note::kFileName);
    int error = errno;
    if (!file.Close() && written) {
        written = false;
        error = errno;
    }
    if (!written) return {false, fileio::Failure("cannot write", note::kFileName, error)};

    // Only a note that reached the file changes the state.
    s.flagColour = flag;
    if (defaultFlag) s.defaultFlagSet = 1;
    s.record = record;
    SetEntry(s, static_cast<std::size_t>(index), EntryOf(record));
    if (!inPlace) ++s.recordCount;

    // A Parameter file that is missing or short only means the calendar is not told; the note
    // itself is saved.
    MarkNotesChanged(callerCopy);
    return {};
}

param::ReadStatus MarkNotesChanged(param::Record& callerCopy) {
    return param::ReadModifyWrite(callerCopy,
                                  [](param::Record& record) { param::SetInt(record, param::kNotesChanged, 1); });
}

int ReadFlaggedDates(FlaggedList& list) {
    list.clear();
    NotesFileReader reader;
    if (!reader) return 0;
    NoteRecord record;
    while (reader.Next(record)) {
        const auto index = static_cast<std::int32_t>(list.size());
        list.push_back({RecordYear(record), RecordMonth(record), RecordDay(record), RecordFlag(record), index});
    }
    return static_cast<int>(list.size());
}

NotesReadResult ReadAllNotes() {
    NotesReadResult result;
    NotesFileReader reader;
    if (!reader) return {false, reader.Reason(), {}, reader.Missing()};
    NoteRecord record;
    while (reader.Next(record)) result.records.push_back(record);
    if (reader.Failed()) return {false, reader.Reason(), {}};
    return result;
}

NotesFileReader::NotesFileReader()
    : file_(OpenNotes(note::kFileName, O_RDONLY)), buffer_(file_ ? kRecordSize * notefile::kRecordsPerBlock : 0) {}

std::string NotesFileReader::Reason() const {
    if (!file_) return file_.Reason("cannot open", note::kFileName);
    return error_ != 0 ? fileio::Failure("cannot read", note::kFileName, error_) : std::string();
}

bool NotesFileReader::Missing() const { return !file_ && !file_.notRegular && file_.error == ENOENT; }

bool NotesFileReader::Next(NoteRecord& into) {
    if (end_ - begin_ < kRecordSize && !Refill()) return false;
    std::memcpy(into.data(), buffer_.data() + begin_, kRecordSize);
    begin_ += kRecordSize;
    return true;
}

bool NotesFileReader::Refill() {
    if (!file_ || error_ != 0) return false;
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
    std::size_t got = 0;
    if (!fileio::ReadAt(file_.fd.Get(), offset_, buffer_.data() + end_, buffer_.size() - end_, got)) error_ = errno;
    end_ += got;
    offset_ += static_cast<std::int64_t>(got);
    return end_ >= kRecordSize;
}

void NotesFileReader::Rewind() {
    offset_ = 0;
    begin_ = end_ = 0;
    error_ = 0;
}

bool NotesFileReader::ReadAt(std::int64_t index, NoteRecord& into) const {
    if (!file_) return false;
    NoteRecord read;
    std::size_t got = 0;
    if (!fileio::ReadAt(file_.fd.Get(), index * static_cast<std::int64_t>(kRecordSize), read.data(), kRecordSize,
                        got) ||
        got != kRecordSize) {
        return false;
    }
    into = read;
    return true;
}

std::int32_t FlagForDate(std::int32_t year, std::int32_t month, std::int32_t day, const FlaggedList& list,
                         int count) {
    const auto n = static_cast<std::size_t>(std::clamp(count, 0, static_cast<int>(list.size())));
    // The last matching entry wins, as with duplicate dates the last record is the one shown.
    for (std::size_t i = n; i-- > 0;) {
        const FlaggedDate& e = list[i];
        if (e.year == year && e.month == month && e.day == day) return e.flag;
    }
    return 0;
}

namespace {

// Four lines joined by CR LF: 152 characters.
constexpr std::string_view kSampleText =
    "This is a sample note automatically\r\n"
    "created the first time you run this\r\n"
    "software.  You can delete this note by\r\n"
    "clicking on the trash button and EXIT.";
static_assert(kSampleText.size() == 152);

}  // namespace

bool CreateSampleNotes(int day, int month, int year, std::string* failure) {
    // Anything by that name, even an empty file, is left alone; only a missing one (or a link
    // that points to nothing yet) is made.
    struct stat st {};
    if (::stat(note::kFileName, &st) == 0) return false;
    if (errno != ENOENT) {
        if (failure) *failure = fileio::Failure("cannot open", note::kFileName, errno);
        return false;
    }

    std::vector<std::uint8_t> file;
    file.reserve(note::kSampleNoteCount * kRecordSize);
    NoteRecord record{};
    std::memcpy(record.data() + note::kText, kSampleText.data(), kSampleText.size());
    std::int32_t flag = note::kRed;
    auto add = [&] {
        SetRecordInt(record, note::kYear, year);
        SetRecordInt(record, note::kMonth, month);
        SetRecordInt(record, note::kDay, day);
        SetRecordInt(record, note::kFlag, flag);
        file.insert(file.end(), record.begin(), record.end());
    };
    add();
    // The samples spread over the following months: each gap one day longer than the last,
    // and past the 26th the next sample moves to the 2nd of the next month.
    for (int k = 0; k < note::kSampleNoteCount - 1; ++k) {
        flag = flag == note::kPurple ? note::kRed : flag + 1;
        day += k + 1;
        if (day > 26) {
            day = 2;
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
        add();
    }
    // Renamed into place whole: a crash or a full disk leaves no file, never a part of the samples.
    std::string written = fileio::WriteNewFile(note::kFileName, file, note::kFileName);
    if (failure) *failure = written;
    return written.empty();
}

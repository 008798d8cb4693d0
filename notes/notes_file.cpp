#include "notes/notes_file.h"
#include "support/little_endian.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

namespace {

using note::kRecordSize;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File Open(const char* name, const char* mode) { return File(std::fopen(name, mode)); }

std::string Failure(const char* what, const char* name, int error) {
    return std::string(what) + " " + name + ": " + std::strerror(error);
}

// Reads record `index` whole into `into`; a partial record leaves `into` untouched.
bool ReadRecordAt(std::FILE* file, std::int64_t index, NoteRecord& into) {
    NoteRecord read;
    if (std::fseek(file, static_cast<long>(index * static_cast<std::int64_t>(kRecordSize)), SEEK_SET) != 0) {
        return false;
    }
    if (std::fread(read.data(), kRecordSize, 1, file) != 1) return false;
    into = read;
    return true;
}

DateEntry EntryOf(const NoteRecord& record) {
    return {RecordYear(record), RecordMonth(record), RecordDay(record), RecordFlag(record)};
}

bool IsCurrentDate(const NotesState& s, std::int32_t year, std::int32_t month, std::int32_t day) {
    return year == s.year_ && month == s.month_ && day == s.day_;
}

bool IsCurrentDate(const NotesState& s, const DateEntry& e) { return IsCurrentDate(s, e.year, e.month, e.day); }

// A record the table points at counts only if it really holds the current date, so that a
// table that disagrees with the file can never lead a save to overwrite another day's note.
bool IsCurrentDate(const NotesState& s, const NoteRecord& r) {
    return IsCurrentDate(s, RecordYear(r), RecordMonth(r), RecordDay(r));
}

void SetEntry(NotesState& s, std::size_t index, const DateEntry& entry) {
    if (index >= s.dateTable_.size()) s.dateTable_.resize(index + 1);
    s.dateTable_[index] = entry;
}

// Replaces the date table by `entries`, keeping at least the starting size of zeroed entries.
void SetTable(NotesState& s, std::vector<DateEntry> entries) {
    s.recordCount_ = static_cast<std::int32_t>(entries.size());
    if (entries.size() < note::kDateTableStartSize) entries.resize(note::kDateTableStartSize);
    s.dateTable_ = std::move(entries);
}

// Flushes the stream's data to the disk. Files that cannot be synced (EINVAL) count as flushed.
bool FlushToDisk(std::FILE* file) {
    if (std::fflush(file) != 0) return false;
    return ::fsync(::fileno(file)) == 0 || errno == EINVAL;
}

// Closes and reports any error the close itself turns up.
bool CloseChecked(File& file) { return std::fclose(file.release()) == 0; }

std::function<bool(std::string_view)>& SwitchHook() {
    static std::function<bool(std::string_view)> hook;
    return hook;
}

bool HookAllows(std::string_view step) { return !SwitchHook() || SwitchHook()(step); }

bool CopyFileContents(const char* from, const char* to) {
    File in = Open(from, "rb");
    if (!in) return false;
    File out = Open(to, "wb");
    if (!out) return false;
    char buffer[8192];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, in.get())) > 0) {
        if (std::fwrite(buffer, 1, n, out.get()) != n) return false;
    }
    if (std::ferror(in.get())) return false;
    return FlushToDisk(out.get()) && CloseChecked(out);
}

void SyncDirectory() {
    const int fd = ::open(".", O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The removal's file switch. Each step leaves velds0.tnf holding the old record set until the
// final rename replaces it by the survivors in one atomic step:
//   1. delete the previous velds.tmp (absent is fine);
//   2. keep the current velds0.tnf as velds.tmp, by a hard link or, where the file system has
//      none, by a copy that is synced before going on;
//   3. rename velds.wrk over velds0.tnf.
// Returns an empty string on success, otherwise why the switch stopped.
std::string SwitchFiles() {
    if (!HookAllows("remove velds.tmp")) return "remove velds.tmp: failed";
    if (std::remove(note::kBackupFileName) != 0 && errno != ENOENT) {
        return Failure("cannot delete", note::kBackupFileName, errno);
    }

    if (!HookAllows("keep velds.tmp")) return "keep velds.tmp: failed";
    if (::link(note::kFileName, note::kBackupFileName) != 0) {
        int error = errno;
        const bool noHardLinks = error == EPERM || error == EOPNOTSUPP || error == EMLINK || error == ENOSYS;
        if (!noHardLinks) return Failure("cannot keep the old file as", note::kBackupFileName, error);
        if (!CopyFileContents(note::kFileName, note::kBackupFileName)) {
            error = errno;
            std::remove(note::kBackupFileName);
            return Failure("cannot copy the old file to", note::kBackupFileName, error);
        }
    }

    if (!HookAllows("rename velds.wrk")) return "rename velds.wrk: failed";
    if (std::rename(note::kWorkFileName, note::kFileName) != 0) {
        return Failure("cannot rename", note::kWorkFileName, errno);
    }
    SyncDirectory();
    return {};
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

NotesState& Notes() {
    static NotesState state;
    return state;
}

void LoadDateTable() {
    NotesState& s = Notes();
    s.dateTable_.assign(note::kDateTableStartSize, DateEntry{});
    s.recordCount_ = 0;
    File file = Open(note::kFileName, "rb");
    if (!file) return;
    std::int32_t count = 0;
    // A partial record at the end of the file is never seen.
    while (ReadRecordAt(file.get(), count, s.record_)) {
        SetEntry(s, static_cast<std::size_t>(count), EntryOf(s.record_));
        ++count;
    }
    s.recordCount_ = count;
}

void LoadDayNote() {
    NotesState& s = Notes();
    s.found_ = 0;
    File file;
    for (std::int32_t i = 0; i < s.recordCount_; ++i) {
        if (!IsCurrentDate(s, s.dateTable_[static_cast<std::size_t>(i)])) continue;
        if (!file) file = Open(note::kFileName, "rb");
        if (!file) return;
        NoteRecord record;
        // Every match is read, so with duplicate dates the last one in file order wins.
        if (ReadRecordAt(file.get(), i, record) && IsCurrentDate(s, record)) {
            s.record_ = record;
            s.found_ = 1;
        }
    }
}

void FindNoteIndex() {
    NotesState& s = Notes();
    s.foundIndex_ = -1;
    File file;
    for (std::int32_t i = 0; i < s.recordCount_; ++i) {
        if (!IsCurrentDate(s, s.dateTable_[static_cast<std::size_t>(i)])) continue;
        if (!file) file = Open(note::kFileName, "rb");
        if (!file) return;
        NoteRecord record;
        // A match that cannot be read is passed over and the walk goes on.
        if (ReadRecordAt(file.get(), i, record) && IsCurrentDate(s, record)) {
            s.record_ = record;
            s.foundIndex_ = i;
            return;
        }
    }
}

NotesIoResult SaveDayNote(std::string_view cp1252Text, param::Record& callerCopy) {
    NotesState& s = Notes();
    FindNoteIndex();

    // Opens for update, creating a missing file but never emptying an existing one.
    const int fd = ::open(note::kFileName, O_RDWR | O_CREAT, 0666);
    if (fd < 0) return {false, Failure("cannot open", note::kFileName, errno)};
    File file(::fdopen(fd, "r+b"));
    if (!file) {
        const int error = errno;
        ::close(fd);
        return {false, Failure("cannot open", note::kFileName, error)};
    }

    // An append goes on the 550-byte grid right after the last whole record, at index
    // floor(length / 550). A partial record at the end of a damaged file is overwritten by the
    // new record rather than pushing it off the grid; readers never saw that partial record.
    std::int64_t index = s.foundIndex_;
    if (index < 0) {
        if (std::fseek(file.get(), 0, SEEK_END) != 0) return {false, Failure("cannot seek", note::kFileName, errno)};
        const long size = std::ftell(file.get());
        if (size < 0) return {false, Failure("cannot seek", note::kFileName, errno)};
        index = size / static_cast<long>(kRecordSize);
        if (index != s.recordCount_) {
            // The table does not know every whole record of the file (it was never loaded, or
            // the file changed behind it): read it afresh so the save neither duplicates the
            // day's note nor lets table and file drift apart. That index is recordCount_ again.
            LoadDateTable();
            FindNoteIndex();
            if (s.foundIndex_ >= 0) index = s.foundIndex_;
        }
    }
    const bool inPlace = s.foundIndex_ >= 0;

    NoteRecord record{};
    if (inPlace) record = s.record_;  // keeps the reserved bytes and those after the text
    const std::size_t length = std::min(cp1252Text.size(), note::kMaxTextLength);
    std::memcpy(record.data() + note::kText, cp1252Text.data(), length);
    record[note::kText + length] = 0;

    const bool defaultFlag = s.flagColour_ == note::kNoFlagChosen;
    const std::int32_t flag = defaultFlag ? note::kPurple : s.flagColour_;
    SetRecordInt(record, note::kYear, s.year_);
    SetRecordInt(record, note::kMonth, s.month_);
    SetRecordInt(record, note::kDay, s.day_);
    SetRecordInt(record, note::kFlag, flag);

    bool written = std::fseek(file.get(), static_cast<long>(index * static_cast<std::int64_t>(kRecordSize)),
                              SEEK_SET) == 0 &&
                   std::fwrite(record.data(), kRecordSize, 1, file.get()) == 1 && FlushToDisk(file.get());
    int error = errno;
    if (!CloseChecked(file) && written) {
        written = false;
        error = errno;
    }
    if (!written) return {false, Failure("cannot write", note::kFileName, error)};

    // Only a note that reached the file changes the state.
    s.flagColour_ = flag;
    if (defaultFlag) s.defaultFlagSet_ = 1;
    s.record_ = record;
    SetEntry(s, static_cast<std::size_t>(index), EntryOf(record));
    if (!inPlace) ++s.recordCount_;

    // A Parameter file that is missing or short only means the calendar is not told; the note
    // itself is saved.
    MarkNotesChanged(callerCopy);
    return {};
}

NotesIoResult DeleteDayNote(param::Record& callerCopy) {
    NotesState& s = Notes();

    // When the old file cannot be read or the work file cannot be made, nothing changes on
    // disk, but the calendar is still asked to reload: a needless reload costs nothing.
    File notes = Open(note::kFileName, "rb");
    if (!notes) {
        NotesIoResult result{false, Failure("cannot open", note::kFileName, errno)};
        MarkNotesChanged(callerCopy);
        return result;
    }
    File work = Open(note::kWorkFileName, "wb");
    if (!work) {
        NotesIoResult result{false, Failure("cannot create", note::kWorkFileName, errno)};
        notes.reset();
        MarkNotesChanged(callerCopy);
        return result;
    }

    // Any later failure leaves velds0.tnf and the table as they were, and the work file goes.
    auto abandon = [&work](std::string reason) {
        work.reset();
        std::remove(note::kWorkFileName);
        return NotesIoResult{false, std::move(reason)};
    };

    // Every record of the current date is dropped (duplicates included); the table is then
    // rebuilt from the records that survive, so it mirrors the new file exactly.
    std::vector<DateEntry> survivors;
    NoteRecord record;
    for (std::int64_t i = 0; ReadRecordAt(notes.get(), i, record); ++i) {
        if (IsCurrentDate(s, record)) continue;
        if (std::fwrite(record.data(), kRecordSize, 1, work.get()) != 1) {
            return abandon(Failure("cannot write", note::kWorkFileName, errno));
        }
        survivors.push_back(EntryOf(record));
    }
    // A read error, unlike the end of the file, would silently drop the notes after it.
    if (std::ferror(notes.get())) return abandon(Failure("cannot read", note::kFileName, errno));
    notes.reset();
    if (!FlushToDisk(work.get())) return abandon(Failure("cannot write", note::kWorkFileName, errno));
    if (!CloseChecked(work)) return abandon(Failure("cannot write", note::kWorkFileName, errno));

    const std::string switchFailure = SwitchFiles();
    if (!switchFailure.empty()) return abandon(switchFailure);

    SetTable(s, std::move(survivors));
    MarkNotesChanged(callerCopy);
    return {};
}

param::ReadStatus MarkNotesChanged(param::Record& callerCopy) {
    return param::ReadModifyWrite(callerCopy,
                                  [](param::Record& record) { param::SetInt(record, param::kNotesChanged, 1); });
}

int ReadFlaggedDates(FlaggedList& list) {
    File file = Open(note::kFileName, "rb");
    if (!file) return 0;
    int count = 0;
    NoteRecord record;
    while (count < note::kMaxFlaggedDates && ReadRecordAt(file.get(), count, record)) {
        list[static_cast<std::size_t>(count)] = {RecordYear(record), RecordMonth(record), RecordDay(record),
                                                 RecordFlag(record), count};
        ++count;
    }
    return count;
}

std::int32_t FlagForDate(std::int32_t year, std::int32_t month, std::int32_t day, const FlaggedList& list,
                         int count) {
    std::int32_t flag = 0;
    const int n = std::clamp(count, 0, note::kMaxFlaggedDates);
    for (int i = 0; i < n; ++i) {
        const FlaggedDate& e = list[static_cast<std::size_t>(i)];
        if (e.year == year && e.month == month && e.day == day) flag = e.flag;
    }
    return flag;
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

bool CreateSampleNotes(int day, int month, int year) {
    if (File existing = Open(note::kFileName, "r+b")) return false;
    File file = Open(note::kFileName, "a+b");
    if (!file) return false;

    NoteRecord record{};
    std::memcpy(record.data() + note::kText, kSampleText.data(), kSampleText.size());
    std::int32_t flag = note::kRed;
    bool ok = true;
    auto write = [&] {
        SetRecordInt(record, note::kYear, year);
        SetRecordInt(record, note::kMonth, month);
        SetRecordInt(record, note::kDay, day);
        SetRecordInt(record, note::kFlag, flag);
        ok = ok && std::fwrite(record.data(), kRecordSize, 1, file.get()) == 1;
    };
    write();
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
        write();
    }
    ok = ok && std::fflush(file.get()) == 0;
    return CloseChecked(file) && ok;
}

void SetNotesSwitchHook(std::function<bool(std::string_view step)> hook) { SwitchHook() = std::move(hook); }

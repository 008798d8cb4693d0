#include "notes/notes_file.h"
#include "support/file_io.h"
#include "support/little_endian.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>

namespace {

using note::kRecordSize;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::string Failure(const char* what, const char* name, int error) {
    return std::string(what) + " " + name + ": " + std::strerror(error);
}

// An open Notes file, or why it could not be opened.
struct OpenedNotes {
    File file;
    std::string failure;
    int error = 0;
    mode_t permissions = 0;
};

// Opens the Notes file at `path` with the open(2) `flags`. Only a regular file is taken: a
// FIFO would make the open or the first read wait for a writer, and a device such as
// /dev/zero would be read without end.
OpenedNotes OpenNotes(const char* path, int flags, const char* mode) {
    OpenedNotes opened;
    const int fd = ::open(path, flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        opened.error = errno;
        opened.failure = Failure("cannot open", note::kFileName, opened.error);
        return opened;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        opened.error = EINVAL;
        opened.failure = std::string(note::kFileName) + " is not a regular file";
        return opened;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    opened.file = File(::fdopen(fd, mode));
    if (!opened.file) {
        opened.error = errno;
        opened.failure = Failure("cannot open", note::kFileName, opened.error);
        ::close(fd);
        return opened;
    }
    opened.permissions = st.st_mode & 0777;
    return opened;
}

File OpenNotesForReading() { return OpenNotes(note::kFileName, O_RDONLY, "rb").file; }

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

// Reads the whole records of a file one after the other, in large blocks and without seeking,
// so that a pass over the file costs a few reads however many notes it holds.
class RecordReader {
public:
    explicit RecordReader(std::FILE* file) : file_(file), buffer_(kRecordSize * kRecordsPerBlock) {}

    // False at the end of the file, at a partial last record and on a read error; `into` is
    // written only with a whole record.
    bool Next(NoteRecord& into) {
        if (end_ - begin_ < kRecordSize && !Refill()) return false;
        std::memcpy(into.data(), buffer_.data() + begin_, kRecordSize);
        begin_ += kRecordSize;
        return true;
    }
    bool Failed() const { return std::ferror(file_) != 0; }

private:
    static constexpr std::size_t kRecordsPerBlock = 128;

    bool Refill() {
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
        while (end_ < buffer_.size()) {
            const std::size_t n = std::fread(buffer_.data() + end_, 1, buffer_.size() - end_, file_);
            if (n == 0) break;
            end_ += n;
        }
        return end_ >= kRecordSize;
    }

    std::FILE* file_;
    std::vector<std::uint8_t> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
};

DateEntry EntryOf(const NoteRecord& record) {
    return {RecordYear(record), RecordMonth(record), RecordDay(record), RecordFlag(record)};
}

bool IsCurrentDate(const NotesState& s, std::int32_t year, std::int32_t month, std::int32_t day) {
    return year == s.year && month == s.month && day == s.day;
}

bool IsCurrentDate(const NotesState& s, const DateEntry& e) { return IsCurrentDate(s, e.year, e.month, e.day); }

// A record the table points at counts only if it really holds the current date, so that a
// table that disagrees with the file can never lead a save to overwrite another day's note.
bool IsCurrentDate(const NotesState& s, const NoteRecord& r) {
    return IsCurrentDate(s, RecordYear(r), RecordMonth(r), RecordDay(r));
}

// The index of the current date's note, read into `into`, or -1. With duplicate dates (old
// files can hold them) it is the last copy in file order that reads whole: the one the notes
// window shows, so that a save writes over the text the user saw.
std::int32_t FindShownCopy(const NotesState& s, NoteRecord& into) {
    File file;
    for (std::int32_t i = s.recordCount - 1; i >= 0; --i) {
        if (!IsCurrentDate(s, s.dateTable[static_cast<std::size_t>(i)])) continue;
        if (!file) file = OpenNotesForReading();
        if (!file) return -1;
        NoteRecord record;
        // A match that cannot be read is passed over and the walk goes on.
        if (ReadRecordAt(file.get(), i, record) && IsCurrentDate(s, record)) {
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

// Replaces the date table by `entries`, keeping at least the starting size of zeroed entries.
void SetTable(NotesState& s, std::vector<DateEntry> entries) {
    s.recordCount = static_cast<std::int32_t>(entries.size());
    if (entries.size() < note::kDateTableStartSize) entries.resize(note::kDateTableStartSize);
    s.dateTable = std::move(entries);
}

// Flushes the stream's data to the disk. Files that cannot be synced (EINVAL) count as flushed.
bool FlushToDisk(std::FILE* file, std::string_view name) {
    if (std::fflush(file) != 0) return false;
    fileio::Step(name, "sync");
    return ::fsync(::fileno(file)) == 0 || errno == EINVAL;
}

// Closes and reports any error the close itself turns up.
bool CloseChecked(File& file) { return std::fclose(file.release()) == 0; }

std::function<bool(std::string_view)>& SwitchHook() {
    static std::function<bool(std::string_view)> hook;
    return hook;
}

bool HookAllows(std::string_view step) {
    fileio::Step(step);
    return !SwitchHook() || SwitchHook()(step);
}

// Where a removal works: the Notes file itself and the directory that holds it. When
// velds0.tnf is a symbolic link, that is the file it points to, so that the switch replaces
// that file in its own directory and the link goes on pointing at the notes.
struct NotesPlace {
    bool exists = false;
    std::string file;
    std::string directory;
    std::string work;    // velds.wrk beside the file
    std::string backup;  // velds.tmp beside the file
};

NotesPlace LocateNotes() {
    NotesPlace place;
    struct stat st {};
    if (::lstat(note::kFileName, &st) != 0) return place;
    place.exists = true;
    place.file = note::kFileName;
    place.directory = ".";
    if (S_ISLNK(st.st_mode)) {
        char* resolved = ::realpath(note::kFileName, nullptr);
        if (!resolved) {
            // A link to nothing: there are no notes to remove.
            place.exists = false;
            return place;
        }
        place.file = resolved;
        std::free(resolved);
        place.directory = place.file.substr(0, std::max<std::size_t>(place.file.rfind('/'), 1));
    }
    const std::string prefix = place.directory == "." ? "" : place.directory + "/";
    place.work = prefix + note::kWorkFileName;
    place.backup = prefix + note::kBackupFileName;
    return place;
}

// True when another process holds the lock a removal keeps on its work file from its creation
// until the file switch is over.
bool HeldByAnotherRemoval(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

// Creates `path` as a new file with `permissions`. Whatever already has that name (a work file
// left by an interrupted removal, or a symbolic link) is removed by name and never written
// through, unless another removal is still writing it.
File CreateNew(const std::string& path, mode_t permissions, const char* name, std::string& failure) {
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    fileio::Step(name, "create");
    int fd = ::open(path.c_str(), flags, 0600);
    if (fd < 0 && errno == EEXIST) {
        if (HeldByAnotherRemoval(path)) {
            failure = std::string(name) + " is being written by another copy of the program";
            return nullptr;
        }
        if (::unlink(path.c_str()) == 0) fd = ::open(path.c_str(), flags, 0600);
    }
    if (fd < 0) {
        failure = Failure("cannot create", name, errno);
        return nullptr;
    }
    // Set after the creation, so that the process's umask cannot widen or narrow them.
    if (::fchmod(fd, permissions) != 0) {
        failure = Failure("cannot create", name, errno);
        ::close(fd);
        ::unlink(path.c_str());
        return nullptr;
    }
    File file(::fdopen(fd, "wb"));
    if (!file) {
        failure = Failure("cannot create", name, errno);
        ::close(fd);
        ::unlink(path.c_str());
    }
    return file;
}

// Copies the old Notes file to velds.tmp. Returns an empty string, or why the copy failed,
// taken at the step that failed (the clean-up after it can change errno).
std::string CopyFileContents(const std::string& from, const std::string& to, mode_t permissions) {
    const char* const copyTo = "cannot copy the old file to";
    OpenedNotes opened = OpenNotes(from.c_str(), O_RDONLY, "rb");
    if (!opened.file) return opened.failure;
    File in = std::move(opened.file);
    std::string failure;
    File out = CreateNew(to, permissions, note::kBackupFileName, failure);
    if (!out) return failure;
    char buffer[8192];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, in.get())) > 0) {
        if (std::fwrite(buffer, 1, n, out.get()) != n) return Failure(copyTo, note::kBackupFileName, errno);
    }
    if (std::ferror(in.get())) return Failure("cannot read", note::kFileName, errno);
    if (!FlushToDisk(out.get(), note::kBackupFileName) || !CloseChecked(out)) {
        return Failure(copyTo, note::kBackupFileName, errno);
    }
    return {};
}

// Copies `length` bytes from offset `from` of `in` to the end of `out`, inside the kernel where
// it can (no trip through this process's memory), else through a large buffer.
bool CopyRange(int in, off_t from, int out, std::size_t length) {
    bool kernelCopy = true;
    std::vector<std::uint8_t> buffer;
    while (length > 0) {
        if (kernelCopy) {
            off_t at = from;
            const ssize_t n = ::copy_file_range(in, &at, out, nullptr, length, 0);
            if (n > 0) {
                from += n;
                length -= static_cast<std::size_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            // Not between these two files (another file system, an old kernel): copy by hand.
            if (n < 0 && errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP) return false;
            if (n == 0) return false;  // the file ended early
            kernelCopy = false;
        }
        if (buffer.empty()) buffer.resize(std::min<std::size_t>(length, 1 << 20));
        const ssize_t n = ::pread(in, buffer.data(), std::min(length, buffer.size()), from);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out, buffer.data() + done, static_cast<std::size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) return false;
            done += w;
        }
        from += n;
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

// Writes to `out` every whole record of `in` that is not of the current date, and lists them.
// The records are looked at where the file is mapped (or else read in large blocks), and each
// run of survivors between two dropped records goes over in one copy, so that a removal from a
// large file costs about what copying the file costs. Returns an empty string, or why not.
std::string CopySurvivors(int in, int out, const NotesState& s, std::vector<DateEntry>& survivors) {
    constexpr std::size_t kDateEntryBytes = 16;  // year, month, day and flag
    constexpr std::size_t kBlockSize = 8192 * kRecordSize;
    off_t runStart = 0;  // the first survivor not copied yet
    off_t offset = 0;    // the next record to look at
    auto flush = [&](off_t end) {
        const bool ok = end == runStart || CopyRange(in, runStart, out, static_cast<std::size_t>(end - runStart));
        runStart = end;
        return ok;
    };
    // The whole records of a block that starts at `offset`; a partial last record is dropped.
    auto look = [&](const std::uint8_t* block, std::size_t length) {
        const std::size_t records = length / kRecordSize;
        NoteRecord record{};
        for (std::size_t i = 0; i < records; ++i) {
            std::memcpy(record.data(), block + i * kRecordSize, kDateEntryBytes);
            const off_t at = offset + static_cast<off_t>(i * kRecordSize);
            if (IsCurrentDate(s, record)) {
                if (!flush(at)) return false;
                runStart = at + static_cast<off_t>(kRecordSize);
                continue;
            }
            survivors.push_back(EntryOf(record));
        }
        offset += static_cast<off_t>(records * kRecordSize);
        // The disk starts writing what is copied while the next block is looked at, rather
        // than all of it at the final sync.
        if (!flush(offset)) return false;
        ::sync_file_range(out, 0, 0, SYNC_FILE_RANGE_WRITE);
        return true;
    };

    struct stat st {};
    if (::fstat(in, &st) == 0 && st.st_size >= static_cast<off_t>(kRecordSize)) {
        const auto size = static_cast<std::size_t>(st.st_size);
        survivors.reserve(size / kRecordSize);
        void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, in, 0);
        if (mapped != MAP_FAILED) {
            bool ok = true;
            for (std::size_t at = 0; ok && at + kRecordSize <= size; at += kBlockSize)
                ok = look(static_cast<const std::uint8_t*>(mapped) + at, std::min(kBlockSize, size - at));
            ::munmap(mapped, size);
            if (!ok || !flush(offset)) return Failure("cannot write", note::kWorkFileName, errno);
            return {};
        }
    }

    std::vector<std::uint8_t> block(kBlockSize);
    for (;;) {
        std::size_t filled = 0;
        while (filled < block.size()) {
            const ssize_t n =
                ::pread(in, block.data() + filled, block.size() - filled, offset + static_cast<off_t>(filled));
            if (n < 0 && errno == EINTR) continue;
            // A read error, unlike the end of the file, would silently drop the notes after it.
            if (n < 0) return Failure("cannot read", note::kFileName, errno);
            if (n == 0) break;
            filled += static_cast<std::size_t>(n);
        }
        if (!look(block.data(), filled)) return Failure("cannot write", note::kWorkFileName, errno);
        if (filled < block.size()) break;
    }
    if (!flush(offset)) return Failure("cannot write", note::kWorkFileName, errno);
    return {};
}

// Closes `fd` on a thread of its own, or here when no thread can be had.
void CloseAside(int fd) {
    try {
        std::thread([fd] { ::close(fd); }).detach();
    } catch (const std::system_error&) {
        ::close(fd);
    }
}

// The removal's file switch. Each step leaves the Notes file holding the old record set until
// the final rename replaces it by the survivors in one atomic step:
//   1. delete the previous velds.tmp (absent is fine);
//   2. keep the current Notes file as velds.tmp, by a hard link or, where the file system has
//      none, by a copy that is synced before going on;
//   3. rename velds.wrk over the Notes file.
// Returns an empty string on success, otherwise why the switch stopped.
std::string SwitchFiles(const NotesPlace& place, mode_t permissions) {
    if (!HookAllows("remove velds.tmp")) return "remove velds.tmp: failed";
    // The previous backup can be as large as the notes, and freeing its blocks can take longer
    // than the removal itself: held open across the delete, its blocks go only with the last
    // close, made on a thread of its own.
    const int previous = ::open(place.backup.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (std::remove(place.backup.c_str()) != 0 && errno != ENOENT) {
        const int error = errno;
        if (previous >= 0) ::close(previous);
        return Failure("cannot delete", note::kBackupFileName, error);
    }
    if (previous >= 0) CloseAside(previous);

    if (!HookAllows("keep velds.tmp")) return "keep velds.tmp: failed";
    if (::link(place.file.c_str(), place.backup.c_str()) != 0) {
        int error = errno;
        const bool noHardLinks = error == EPERM || error == EOPNOTSUPP || error == EMLINK || error == ENOSYS;
        if (!noHardLinks) return Failure("cannot keep the old file as", note::kBackupFileName, error);
        const std::string copyFailure = CopyFileContents(place.file, place.backup, permissions);
        if (!copyFailure.empty()) {
            std::remove(place.backup.c_str());
            return copyFailure;
        }
    }

    if (!HookAllows("rename velds.wrk")) return "rename velds.wrk: failed";
    if (std::rename(place.work.c_str(), place.file.c_str()) != 0) {
        return Failure("cannot rename", note::kWorkFileName, errno);
    }
    fileio::SyncDirectory(place.directory);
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
    s.dateTable.assign(note::kDateTableStartSize, DateEntry{});
    s.recordCount = 0;
    File file = OpenNotesForReading();
    if (!file) return;
    std::int32_t count = 0;
    RecordReader reader(file.get());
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
    OpenedNotes opened = OpenNotes(note::kFileName, O_RDWR | O_CREAT, "r+b");
    if (!opened.file) return {false, opened.failure};
    File file = std::move(opened.file);

    // An append goes on the 550-byte grid right after the last whole record, at index
    // floor(length / 550). A partial record at the end of a damaged file is overwritten by the
    // new record rather than pushing it off the grid; readers never saw that partial record.
    std::int64_t index = s.foundIndex;
    if (index < 0) {
        if (std::fseek(file.get(), 0, SEEK_END) != 0) return {false, Failure("cannot seek", note::kFileName, errno)};
        const long size = std::ftell(file.get());
        if (size < 0) return {false, Failure("cannot seek", note::kFileName, errno)};
        index = size / static_cast<long>(kRecordSize);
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

    fileio::Step(note::kFileName, "write");
    bool written = std::fseek(file.get(), static_cast<long>(index * static_cast<std::int64_t>(kRecordSize)),
                              SEEK_SET) == 0 &&
                   std::fwrite(record.data(), kRecordSize, 1, file.get()) == 1 &&
                   FlushToDisk(file.get(), note::kFileName);
    int error = errno;
    if (!CloseChecked(file) && written) {
        written = false;
        error = errno;
    }
    if (!written) return {false, Failure("cannot write", note::kFileName, error)};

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

NotesIoResult DeleteDayNote(param::Record& callerCopy) {
    NotesState& s = Notes();

    // With no Notes file there is nothing to remove; the calendar is still asked to reload.
    const NotesPlace place = LocateNotes();
    if (!place.exists) {
        MarkNotesChanged(callerCopy);
        return {};
    }

    // When the old file cannot be opened or the work file cannot be made, nothing changes on
    // disk, but the calendar is still asked to reload: a needless reload costs nothing. The
    // file is opened for writing, although it is only read, so that a file the user may not
    // change refuses a removal as it refuses a save.
    OpenedNotes opened = OpenNotes(place.file.c_str(), O_RDWR, "rb");
    if (!opened.file) {
        MarkNotesChanged(callerCopy);
        return {false, opened.failure};
    }
    File notes = std::move(opened.file);
    std::string failure;
    File work = CreateNew(place.work, opened.permissions, note::kWorkFileName, failure);
    if (!work) {
        notes.reset();
        MarkNotesChanged(callerCopy);
        return {false, failure};
    }
    // Held until the switch is over, so that no other removal takes this work file for one
    // left behind and deletes it.
    fileio::Fd workHeld(::dup(::fileno(work.get())));
    if (workHeld) ::flock(workHeld.Get(), LOCK_EX | LOCK_NB);

    // Any later failure leaves the Notes file and the table as they were, and the work file goes.
    auto abandon = [&work, &place](std::string reason) {
        work.reset();
        std::remove(place.work.c_str());
        return NotesIoResult{false, std::move(reason)};
    };

    // Every record of the current date is dropped (duplicates included); the table is then
    // rebuilt from the records that survive, so it mirrors the new file exactly.
    std::vector<DateEntry> survivors;
    fileio::Step(note::kWorkFileName, "write");
    const std::string copyFailure = CopySurvivors(::fileno(notes.get()), ::fileno(work.get()), s, survivors);
    if (!copyFailure.empty()) return abandon(copyFailure);
    notes.reset();
    if (!FlushToDisk(work.get(), note::kWorkFileName)) return abandon(Failure("cannot write", note::kWorkFileName, errno));
    if (!CloseChecked(work)) return abandon(Failure("cannot write", note::kWorkFileName, errno));

    const std::string switchFailure = SwitchFiles(place, opened.permissions);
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
    list.clear();
    File file = OpenNotesForReading();
    if (!file) return 0;
    NoteRecord record;
    RecordReader reader(file.get());
    while (reader.Next(record)) {
        const auto index = static_cast<std::int32_t>(list.size());
        list.push_back({RecordYear(record), RecordMonth(record), RecordDay(record), RecordFlag(record), index});
    }
    return static_cast<int>(list.size());
}

NotesReadResult ReadAllNotes() {
    NotesReadResult result;
    OpenedNotes opened = OpenNotes(note::kFileName, O_RDONLY, "rb");
    if (!opened.file) return {false, opened.failure, {}};
    RecordReader reader(opened.file.get());
    NoteRecord record;
    while (reader.Next(record)) result.records.push_back(record);
    if (reader.Failed()) return {false, Failure("cannot read", note::kFileName, errno), {}};
    return result;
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

bool CreateSampleNotes(int day, int month, int year) {
    // Anything by that name, even an empty file, is left alone; only a missing one (or a link
    // that points to nothing yet) is made.
    struct stat st {};
    if (::stat(note::kFileName, &st) == 0 || errno != ENOENT) return false;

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
    return fileio::WriteNewFile(note::kFileName, file, note::kFileName).empty();
}

void SetNotesSwitchHook(std::function<bool(std::string_view step)> hook) { SwitchHook() = std::move(hook); }

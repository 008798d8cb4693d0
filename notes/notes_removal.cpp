// Removing a day's notes: the records that survive are copied to a work file, which then takes
// the Notes file's place in one rename, with the old file kept as velds.tmp.

#include "notes/notes_file.h"
#include "notes_file_inner.h"
#include "support/file_io.h"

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
#include <system_error>
#include <thread>
#include <utility>

namespace {

using note::kRecordSize;
using notefile::EntryOf;
using notefile::IsCurrentDate;
using notefile::OpenNotes;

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
fileio::Fd CreateNew(const std::string& path, mode_t permissions, const char* name, std::string& failure) {
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    fileio::Step(name, "create");
    int fd = ::open(path.c_str(), flags, 0600);
    if (fd < 0 && errno == EEXIST) {
        if (HeldByAnotherRemoval(path)) {
            failure = std::string(name) + " is being written by another copy of the program";
            return {};
        }
        if (::unlink(path.c_str()) == 0) fd = ::open(path.c_str(), flags, 0600);
    }
    if (fd < 0) {
        failure = fileio::Failure("cannot create", name, errno);
        return {};
    }
    fileio::Fd file(fd);
    // Set after the creation, so that the process's umask cannot widen or narrow them.
    if (::fchmod(fd, permissions) != 0) {
        failure = fileio::Failure("cannot create", name, errno);
        file.Reset();
        ::unlink(path.c_str());
    }
    return file;
}

// Copies the old Notes file to velds.tmp. Returns an empty string, or why the copy failed,
// taken at the step that failed (the clean-up after it can change errno).
std::string CopyFileContents(const std::string& from, const std::string& to, mode_t permissions) {
    const char* const copyTo = "cannot copy the old file to";
    const fileio::Opened in = OpenNotes(from.c_str(), O_RDONLY);
    if (!in) return in.Reason("cannot open", note::kFileName);
    std::string failure;
    fileio::Fd out = CreateNew(to, permissions, note::kBackupFileName, failure);
    if (!out) return failure;
    std::uint8_t buffer[8192];
    for (std::int64_t at = 0;;) {
        std::size_t n = 0;
        if (!fileio::ReadAt(in.fd.Get(), at, buffer, sizeof buffer, n)) {
            return fileio::Failure("cannot read", note::kFileName, errno);
        }
        if (n == 0) break;
        if (!fileio::WriteAt(out.Get(), at, buffer, n)) return fileio::Failure(copyTo, note::kBackupFileName, errno);
        at += static_cast<std::int64_t>(n);
    }
    if (!fileio::SyncToDisk(out.Get(), note::kBackupFileName) || !out.Close()) {
        return fileio::Failure(copyTo, note::kBackupFileName, errno);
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
            if (!ok || !flush(offset)) return fileio::Failure("cannot write", note::kWorkFileName, errno);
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
            if (n < 0) return fileio::Failure("cannot read", note::kFileName, errno);
            if (n == 0) break;
            filled += static_cast<std::size_t>(n);
        }
        if (!look(block.data(), filled)) return fileio::Failure("cannot write", note::kWorkFileName, errno);
        if (filled < block.size()) break;
    }
    if (!flush(offset)) return fileio::Failure("cannot write", note::kWorkFileName, errno);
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
    if (!fileio::Step("remove velds.tmp")) return "remove velds.tmp: failed";
    // The previous backup can be as large as the notes, and freeing its blocks can take longer
    // than the removal itself: held open across the delete, its blocks go only with the last
    // close, made on a thread of its own.
    const int previous = ::open(place.backup.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (::unlink(place.backup.c_str()) != 0 && errno != ENOENT) {
        const int error = errno;
        if (previous >= 0) ::close(previous);
        return fileio::Failure("cannot delete", note::kBackupFileName, error);
    }
    if (previous >= 0) CloseAside(previous);

    if (!fileio::Step("keep velds.tmp")) return "keep velds.tmp: failed";
    if (::link(place.file.c_str(), place.backup.c_str()) != 0) {
        int error = errno;
        const bool noHardLinks = error == EPERM || error == EOPNOTSUPP || error == EMLINK || error == ENOSYS;
        if (!noHardLinks) return fileio::Failure("cannot keep the old file as", note::kBackupFileName, error);
        const std::string copyFailure = CopyFileContents(place.file, place.backup, permissions);
        if (!copyFailure.empty()) {
            ::unlink(place.backup.c_str());
            return copyFailure;
        }
    }

    if (!fileio::Step("rename velds.wrk")) return "rename velds.wrk: failed";
    if (std::rename(place.work.c_str(), place.file.c_str()) != 0) {
        return fileio::Failure("cannot rename", note::kWorkFileName, errno);
    }
    fileio::SyncDirectory(place.directory);
    return {};
}

}  // namespace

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
    fileio::Opened opened = OpenNotes(place.file.c_str(), O_RDWR);
    if (!opened) {
        MarkNotesChanged(callerCopy);
        return {false, opened.Reason("cannot open", note::kFileName)};
    }
    fileio::Fd notes = std::move(opened.fd);
    const mode_t permissions = opened.permissions & 0777;
    std::string failure;
    fileio::Fd work = CreateNew(place.work, permissions, note::kWorkFileName, failure);
    if (!work) {
        notes.Reset();
        MarkNotesChanged(callerCopy);
        return {false, failure};
    }
    // Held until the switch is over, so that no other removal takes this work file for one
    // left behind and deletes it.
    fileio::Fd workHeld(::dup(work.Get()));
    if (workHeld) ::flock(workHeld.Get(), LOCK_EX | LOCK_NB);

    // Any later failure leaves the Notes file and the table as they were, and the work file goes.
    auto abandon = [&work, &place](std::string reason) {
        work.Reset();
        ::unlink(place.work.c_str());
        return NotesIoResult{false, std::move(reason)};
    };

    // Every record of the current date is dropped (duplicates included); the table is then
    // rebuilt from the records that survive, so it mirrors the new file exactly.
    std::vector<DateEntry> survivors;
    fileio::Step(note::kWorkFileName, "write");
    const std::string copyFailure = CopySurvivors(notes.Get(), work.Get(), s, survivors);
    if (!copyFailure.empty()) return abandon(copyFailure);
    notes.Reset();
    if (!fileio::SyncToDisk(work.Get(), note::kWorkFileName) || !work.Close()) {
        return abandon(fileio::Failure("cannot write", note::kWorkFileName, errno));
    }

    const std::string switchFailure = SwitchFiles(place, permissions);
    if (!switchFailure.empty()) return abandon(switchFailure);

    notefile::SetTable(s, std::move(survivors));
    MarkNotesChanged(callerCopy);
    return {};
}

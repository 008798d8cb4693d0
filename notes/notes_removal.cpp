// Removing a day's notes: the records that survive are copied to a work file, which then takes
// the Notes file's place in one rename, with the old file kept as velds.tmp.

#include "notes/notes_file.h"
#include "notes_file_inner.h"
#include "support/file_io.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace {

using note::kRecordSize;
using notefile::EntryOf;
using notefile::IsCurrentDate;
using notefile::OpenNotes;

// Where a removal works: the Notes file itself and the work files beside it. When
// velds0.tnf is a symbolic link, that is the file it points to, so that the switch replaces
// that file in its own directory and the link goes on pointing at the notes.
struct NotesPlace {
    bool exists = false;
    std::string file;
    std::string work;    // velds.wrk beside the file
    std::string backup;  // velds.tmp beside the file
};

NotesPlace LocateNotes() {
    NotesPlace place;
    // A link to nothing leaves no notes to remove.
    if (!fileio::Exists(note::kFileName)) return place;
    place.exists = true;
    place.file = fileio::FinalTarget(note::kFileName);
    const std::string directory = fileio::DirectoryOf(place.file);
    const std::string prefix = directory == "." ? "" : directory + "/";
    place.work = prefix + note::kWorkFileName;
    place.backup = prefix + note::kBackupFileName;
    return place;
}

// Creates `path` as a new file with `permissions`. Whatever already has that name (a work file
// left by an interrupted removal, or a symbolic link) is removed by name and never written
// through, unless another removal is still writing it: a removal holds the lock of its work file
// from its creation until the file switch is over.
fileio::Fd NewFile(const std::string& path, mode_t permissions, const char* name, std::string& failure) {
    fileio::Created created = fileio::CreateNew(path, name, permissions);
    if (created.heldElsewhere) {
        failure = std::string(name) + " is being written by another copy of the program";
    } else if (!created) {
        failure = fileio::Failure("cannot create", name, created.error);
    }
    return std::move(created.fd);
}

// Copies the old Notes file to velds.tmp. Returns an empty string, or why the copy failed,
// taken at the step that failed (the clean-up after it can change errno).
std::string CopyFileContents(const std::string& from, const std::string& to, mode_t permissions) {
    const char* const copyTo = "cannot copy the old file to";
    const fileio::Opened in = OpenNotes(from.c_str(), O_RDONLY);
    if (!in) return in.Reason("cannot open", note::kFileName);
    std::string failure;
    fileio::Fd out = NewFile(to, permissions, note::kBackupFileName, failure);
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

// Writes to `out` every whole record of `in` that is not of the current date, and lists them.
// The records are looked at where the file is mapped (or else read in large blocks), and each
// run of survivors between two dropped records goes over in one copy, so that a removal from a
// large file costs about what copying the file costs. Returns an empty string, or why not.
std::string CopySurvivors(int in, int out, const NotesState& s, std::vector<DateEntry>& survivors) {
    constexpr std::size_t kDateEntryBytes = 16;  // year, month, day and flag
    constexpr std::size_t kBlockSize = 8192 * kRecordSize;
    std::int64_t runStart = 0;  // the first survivor not copied yet
    std::int64_t offset = 0;    // the next record to look at
    std::int64_t written = 0;   // what `out` holds
    auto flush = [&](std::int64_t end) {
        const auto length = static_cast<std::size_t>(end - runStart);
        const bool ok = end == runStart || fileio::CopyRange(in, runStart, out, written, length);
        if (ok) written += static_cast<std::int64_t>(length);
        runStart = end;
        return ok;
    };
    // The whole records of a block that starts at `offset`; a partial last record is dropped.
    auto look = [&](const std::uint8_t* block, std::size_t length) {
        const std::size_t records = length / kRecordSize;
        NoteRecord record{};
        for (std::size_t i = 0; i < records; ++i) {
            std::memcpy(record.data(), block + i * kRecordSize, kDateEntryBytes);
            const std::int64_t at = offset + static_cast<std::int64_t>(i * kRecordSize);
            if (IsCurrentDate(s, record)) {
                if (!flush(at)) return false;
                runStart = at + static_cast<std::int64_t>(kRecordSize);
                continue;
            }
            survivors.push_back(EntryOf(record));
        }
        offset += static_cast<std::int64_t>(records * kRecordSize);
        // The disk starts writing what is copied while the next block is looked at, rather
        // than all of it at the final sync.
        if (!flush(offset)) return false;
        fileio::StartWriteBack(out);
        return true;
    };

    const fileio::MappedFile mapped(in);
    if (const std::span<const std::uint8_t> bytes = mapped.Bytes(); bytes.size() >= kRecordSize) {
        survivors.reserve(bytes.size() / kRecordSize);
        bool ok = true;
        for (std::size_t at = 0; ok && at + kRecordSize <= bytes.size(); at += kBlockSize)
            ok = look(bytes.data() + at, std::min(kBlockSize, bytes.size() - at));
        if (!ok || !flush(offset)) return fileio::Failure("cannot write", note::kWorkFileName, errno);
        return {};
    }

    std::vector<std::uint8_t> block(kBlockSize);
    for (;;) {
        std::size_t filled = 0;
        // A read error, unlike the end of the file, would silently drop the notes after it.
        if (!fileio::ReadAt(in, offset, block.data(), block.size(), filled)) {
            return fileio::Failure("cannot read", note::kFileName, errno);
        }
        if (!look(block.data(), filled)) return fileio::Failure("cannot write", note::kWorkFileName, errno);
        if (filled < block.size()) break;
    }
    if (!flush(offset)) return fileio::Failure("cannot write", note::kWorkFileName, errno);
    return {};
}

// The removal's file switch. Each step leaves the Notes file holding the old record set until
// the final rename replaces it by the survivors in one atomic step:
//   1. delete the previous velds.tmp (absent is fine);
//   2. keep the current Notes file as velds.tmp, by a hard link or, where the file system has
//      none, by a copy that is synced before going on;
//   3. rename velds.wrk over the Notes file.
// Returns an empty string on success, otherwise why the switch stopped.
std::string SwitchFiles(const NotesPlace& place, mode_t permissions) {
    // The previous backup can be as large as the notes: freeing its blocks is left to a thread.
    if (!fileio::Step("remove velds.tmp")) return "remove velds.tmp: failed";
    if (!fileio::RemoveFreeingLater(place.backup)) {
        return fileio::Failure("cannot delete", note::kBackupFileName, errno);
    }

    if (!fileio::Step("keep velds.tmp")) return "keep velds.tmp: failed";
    if (!fileio::HardLink(place.file, place.backup)) {
        const int error = errno;
        if (!fileio::NoHardLinks(error)) {
            return fileio::Failure("cannot keep the old file as", note::kBackupFileName, error);
        }
        const std::string copyFailure = CopyFileContents(place.file, place.backup, permissions);
        if (!copyFailure.empty()) {
            fileio::Remove(place.backup);
            return copyFailure;
        }
    }

    if (!fileio::Step("rename velds.wrk")) return "rename velds.wrk: failed";
    if (!fileio::RenameOver(place.work, place.file)) {
        return fileio::Failure("cannot rename", note::kWorkFileName, errno);
    }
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
    fileio::Fd work = NewFile(place.work, permissions, note::kWorkFileName, failure);
    if (!work) {
        notes.Reset();
        MarkNotesChanged(callerCopy);
        return {false, failure};
    }
    // Held until the switch is over, so that no other removal takes this work file for one
    // left behind and deletes it.
    const fileio::Fd workHeld = fileio::HoldLock(work.Get());

    // Any later failure leaves the Notes file and the table as they were, and the work file goes.
    auto abandon = [&work, &place](std::string reason) {
        work.Reset();
        fileio::Remove(place.work);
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

#include "shared/parameter_file.h"
#include "support/file_io.h"
#include "support/little_endian.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace param {
namespace {

std::string& Failure() {
    static std::string failure;
    return failure;
}

// Remembers why a call failed, in the system's words, and passes the status on.
ReadStatus Fail(ReadStatus status, std::string reason) {
    Failure() = std::move(reason);
    return status;
}

std::string SystemReason(const char* what, int error) { return fileio::Failure(what, kFileName, error); }

// Only a regular file is opened, without waiting: a FIFO or a device named velds0.set counts as
// a file that cannot be opened.
fileio::Opened Open(int flags) { return fileio::OpenRegular(kFileName, flags); }

// Reads what the file holds of the record; true when it held all of it.
bool ReadWhole(int fd, Record& into, std::size_t& got) {
    return fileio::ReadAt(fd, 0, into.data(), kRecordSize, got) && got == kRecordSize;
}

// One write of the whole record at offset 0, flushed to the disk, then the file closed, so
// that a failure to write, to sync or at the close is reported. A write that fails part-way
// puts back the `held` bytes the file held before, so that a failure never leaves it worse.
bool WriteWholeAndClose(fileio::Fd fd, const Record& record, const Record& before, std::size_t held) {
    fileio::Step(kFileName, "write");
    // A whole record read means the file is at least a record long; a short one is cut back.
    if (!fileio::WriteOrPutBack(fd.Get(), 0, record, {before.data(), held}, static_cast<std::int64_t>(held))) {
        Failure() = SystemReason("cannot write", errno);
        return false;
    }
    if (!fileio::SyncToDisk(fd.Get(), kFileName) || !fd.Close()) {
        Failure() = SystemReason("cannot write", errno);
        return false;
    }
    return true;
}

// A new file holding the record, renamed into place whole.
bool WriteNewFile(const Record& record) {
    std::string failure = fileio::WriteNewFile(kFileName, record, kFileName);
    if (failure.empty()) return true;
    Failure() = std::move(failure);
    return false;
}

bool FitsInRecord(std::size_t offset) { return offset <= kRecordSize - 4; }

}  // namespace

const std::string& LastFailure() { return Failure(); }

std::int32_t GetInt(const Record& record, std::size_t offset) {
    if (!FitsInRecord(offset)) return 0;
    return ReadInt32LE(record.data() + offset);
}

void SetInt(Record& record, std::size_t offset, std::int32_t value) {
    if (!FitsInRecord(offset)) return;
    WriteInt32LE(record.data() + offset, value);
}

std::string GetPicturePath(const Record& record) {
    // The last byte of the field counts as the terminator whatever it holds.
    const auto begin = record.begin() + kPicturePath;
    const auto end = std::find(begin, begin + kMaxPicturePathLength, std::uint8_t{0});
    return std::string(begin, end);
}

void SetPicturePath(Record& record, std::string_view path) {
    const std::size_t length = std::min({path.size(), kMaxPicturePathLength, path.find('\0')});
    std::fill_n(record.begin() + kPicturePath, kPicturePathSize, std::uint8_t{0});
    std::copy_n(path.begin(), length, record.begin() + kPicturePath);
}

Record NewRecord() {
    Record record{};
    SetInt(record, kHomeX, kDefaultHome);
    SetInt(record, kHomeY, kDefaultHome);
    return record;
}

ReadStatus ReadRecord(Record& copy) { return ReadModifyWrite(copy, nullptr); }

ReadStatus ReadModifyWrite(Record& copy, const std::function<void(Record&)>& change) {
    Failure().clear();
    // Without a change the file is only read, so a file the user may not change still reads.
    fileio::Opened file = Open(change ? O_RDWR : O_RDONLY);
    if (!file) return Fail(ReadStatus::CannotOpen, file.Reason(kFileName));
    Record read;
    std::size_t got = 0;
    if (!ReadWhole(file.fd.Get(), read, got)) return Fail(ReadStatus::ShortRead, "velds0.set holds no whole record");
    copy = read;
    if (!change) return ReadStatus::Ok;
    change(copy);
    return WriteWholeAndClose(std::move(file.fd), copy, read, kRecordSize) ? ReadStatus::Ok : ReadStatus::WriteFailed;
}

ReadStatus UpdateOrCreate(Record& copy, const std::function<void(Record&)>& change, bool writeEvenIfShort,
                          bool* written) {
    Failure().clear();
    if (written) *written = false;
    const bool writes = change && writeEvenIfShort;
    fileio::Opened file = Open(O_RDWR);
    if (!file) {
        // Only a missing file is made; one that is there but cannot be used is left alone.
        if (file.notRegular || file.error != ENOENT) return Fail(ReadStatus::CannotOpen, file.Reason(kFileName));
        if (writes) {
            change(copy);
            const bool ok = WriteNewFile(copy);
            if (written) *written = ok;
            if (ok) Failure() = "velds0.set was missing";
            return ReadStatus::Created;
        }
        // An empty file would be of no use to anyone: none is made, but the answer is the same
        // as if one had been (the caller's box, its copy used), as long as one could be.
        if (const int error = fileio::CreationError("."); error != 0) {
            return Fail(ReadStatus::CannotOpen, fileio::Failure("cannot create", kFileName, error));
        }
        return Fail(ReadStatus::Created, "velds0.set was missing");
    }

    Record read = copy;
    std::size_t got = 0;
    const bool whole = ReadWhole(file.fd.Get(), read, got);
    const Record before = read;
    if (whole) copy = read;
    const ReadStatus status = whole ? ReadStatus::Ok : ReadStatus::ShortRead;
    if (!whole) Failure() = "velds0.set holds no whole record";

    if (change && (whole || writeEvenIfShort)) {
        // A short record keeps every byte it holds; only the missing end comes from the copy.
        if (!whole) std::copy_n(read.begin(), got, copy.begin());
        change(copy);
        const bool ok = WriteWholeAndClose(std::move(file.fd), copy, before, got);
        if (written) *written = ok;
        if (!ok && whole) return ReadStatus::WriteFailed;
    }
    return status;
}

bool CreateAtStartup(Record& copy) {
    Failure().clear();
    struct stat st {};
    if (::stat(kFileName, &st) == 0) {
        // A file that exists is left alone, unless it holds nothing at all: then it is what a
        // first start cut short, and it is made whole.
        if (!S_ISREG(st.st_mode) || st.st_size != 0) return false;
    } else if (errno != ENOENT) {
        Failure() = SystemReason("cannot open", errno);
        return false;
    }
    const Record fresh = NewRecord();
    if (!WriteNewFile(fresh)) return false;
    copy = fresh;
    return true;
}

bool ClearNotesChangedIfSet(Record& copy) {
    Failure().clear();
    fileio::Opened file = Open(O_RDWR);
    if (!file) {
        Fail(ReadStatus::CannotOpen, file.Reason(kFileName));
        return false;
    }
    Record read;
    std::size_t got = 0;
    if (!ReadWhole(file.fd.Get(), read, got)) {
        Fail(ReadStatus::ShortRead, "velds0.set holds no whole record");
        return false;
    }
    copy = read;
    if (GetInt(copy, kNotesChanged) == 0) return false;
    SetInt(copy, kNotesChanged, 0);
    // The caller reloads even if the write-back fails: the flag only ever asks for a reload.
    WriteWholeAndClose(std::move(file.fd), copy, read, kRecordSize);
    return true;
}

}  // namespace param

/*
 * Wraps the POSIX file calls so that descriptors close themselves, interrupted or short transfers
 * go on, and a failure comes back as false, an errno value or a finished sentence. WriteNewFile
 * ties the parts together: it resolves links, creates a temporary file, writes, syncs and closes
 * it, then renames it over the target. Since errno carries the reason between these functions,
 * cleanup after a failure has to save it before making further system calls. Named steps go
 * through Step to one process-wide hook, the only state kept between calls.
 */
#include "support/file_io.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <system_error>
#include <thread>
#include <utility>

namespace fileio {

// The descriptor held so far is closed before the new one is taken over. Without the self check,
// assigning an object to itself would close its own file.
Fd& Fd::operator=(Fd&& other) noexcept {
    if (this != &other) {
        Reset();
        fd_ = other.Release();
    }
    return *this;
}

int Fd::Release() { return std::exchange(fd_, -1); }

void Fd::Reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

// Release empties the object before the close, so the destructor cannot close the same number
// again after a failure, when it may already belong to another file. An empty object counts as
// closed well.
bool Fd::Close() {
    if (fd_ < 0) return true;
    return ::close(Release()) == 0;
}

std::string Opened::Reason(std::string_view name) const {
    // This case comes first because OpenRegular sets EINVAL along with the flag, and the system's
    // text for that would not tell the user what is wrong.
    if (notRegular) return std::string(name) + " is not a regular file";
    return std::string(name) + ": " + std::strerror(error);
}

std::string Opened::Reason(std::string_view what, std::string_view name) const {
    if (notRegular) return std::string(name) + " is not a regular file";
    return Failure(what, name, error);
}

std::string Failure(std::string_view what, std::string_view name, int error) {
    std::string failure(what);
    failure += ' ';
    failure += name;
    failure += ": ";
    failure += std::strerror(error);
    return failure;
}

Opened OpenRegular(const char* path, int flags, mode_t createMode) {
    Opened opened;
    // O_NONBLOCK lets the open of a FIFO return instead of waiting for its other end. The type is
    // then checked on the open descriptor rather than on the path, so the file checked is the file
    // used.
    const int fd = ::open(path, flags | O_NONBLOCK | O_CLOEXEC, createMode);
    if (fd < 0) {
        opened.error = errno;
        return opened;
    }
    // From here each early return closes the descriptor through its owner; errno is copied into
    // the result before that close can change it.
    Fd owned(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        opened.error = errno;
        return opened;
    }
    if (!S_ISREG(st.st_mode)) {
        opened.error = EINVAL;
        opened.notRegular = true;
        return opened;
    }
    // Regular files never block; blocking mode back keeps later reads and writes whole.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    opened.fd = std::move(owned);
    opened.size = st.st_size;
    opened.permissions = st.st_mode & 07777;
    return opened;
}

// A true result with `got` below `size` means the file ended, so callers that need the full count
// must compare. The descriptor's own file position is neither used nor moved.
bool ReadAt(int fd, std::int64_t offset, void* into, std::size_t size, std::size_t& got) {
    got = 0;
    auto* bytes = static_cast<std::uint8_t*>(into);
    while (got < size) {
        const ssize_t n = ::pread(fd, bytes + got, size - got, static_cast<off_t>(offset + got));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

bool ReadWhole(int fd, std::size_t limit, std::vector<std::uint8_t>& out) {
    struct stat st {};
    // The size is checked before the buffer is allocated, so `limit` also bounds the memory used.
    // Bytes appended after this point are not read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0 ||
        static_cast<std::uint64_t>(st.st_size) > limit) {
        return false;
    }
    out.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    if (!ReadAt(fd, 0, out.data(), out.size(), got)) return false;
    // A file that shrank while it was read gives what it still held.
    out.resize(got);
    return true;
}

bool WriteAt(int fd, std::int64_t offset, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(fd, bytes + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            // A write that returns 0 sets no errno. Giving it one ends the loop, which would
            // otherwise spin, and leaves the caller a reason to report.
            errno = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The cut is needed only when the write reached past the old end. With length 100, offset 90 and
// 20 new bytes, 110 is over 100 and the file is cut back to 100; at offset 10 the end is 30 and
// putting back `before` is enough.
bool WriteOrPutBack(int fd, std::int64_t offset, std::span<const std::uint8_t> bytes,
                    std::span<const std::uint8_t> before, std::int64_t length) {
    if (WriteAt(fd, offset, bytes.data(), bytes.size())) return true;
    const int error = errno;
    (void)WriteAt(fd, offset, before.data(), before.size());
    // The cut is best effort too (a cast to void does not quiet the fortified declaration).
    if (offset + static_cast<std::int64_t>(bytes.size()) > length && ::ftruncate(fd, static_cast<off_t>(length)) != 0) {
    }
    (void)SyncToDisk(fd);
    errno = error;
    return false;
}

bool SyncToDisk(int fd) { return ::fsync(fd) == 0 || errno == EINVAL; }

// The hook's answer is not used here: the sync runs even when the hook refuses the step.
bool SyncToDisk(int fd, std::string_view name) {
    Step(name, "sync");
    return SyncToDisk(fd);
}

void SyncDirectory(const std::string& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

int CreationError(const char* directory) {
    // A file with no name, gone with its close; file systems without them are given the benefit
    // of the doubt.
    const int fd = ::open(directory, O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        return 0;
    }
    // These three errors are taken to mean that unnamed files are not supported, which says
    // nothing about ordinary ones, so they give 0.
    return errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL ? 0 : errno;
}

// Once the kernel copy is turned down, the rest of the range goes through the buffer, starting
// where the kernel stopped. On failure, what was already copied stays in `out`.
bool CopyRange(int in, std::int64_t from, int out, std::int64_t to, std::size_t length) {
    bool kernelCopy = true;
    std::vector<std::uint8_t> buffer;
    while (length > 0) {
        if (kernelCopy) {
            // The call advances these copies instead of the descriptors' file positions; `from`
            // and `to` move only by what was really copied.
            off_t inAt = static_cast<off_t>(from);
            off_t outAt = static_cast<off_t>(to);
            const ssize_t n = ::copy_file_range(in, &inAt, out, &outAt, length, 0);
            if (n > 0) {
                from += n;
                to += n;
                length -= static_cast<std::size_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            // Not between these two files (another file system, an old kernel): copy by hand.
            if (n < 0 && errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP) return false;
            if (n == 0) return false;  // the file ended early
            kernelCopy = false;
        }
        // Allocated once, at most 1 MiB. For 2.5 MiB, full reads take rounds of 1, 1 and 0.5 MiB,
        // the smaller of `length` and the buffer size keeping the last round inside the range.
        if (buffer.empty()) buffer.resize(std::min<std::size_t>(length, 1 << 20));
        std::size_t got = 0;
        if (!ReadAt(in, from, buffer.data(), std::min(length, buffer.size()), got) || got == 0) return false;
        if (!WriteAt(out, to, buffer.data(), got)) return false;
        from += static_cast<std::int64_t>(got);
        to += static_cast<std::int64_t>(got);
        length -= got;
    }
    return true;
}

// Offset 0 with length 0 covers the file through to its end. The result is ignored because this is
// only a head start; SyncToDisk is still needed.
void StartWriteBack(int fd) { ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE); }

MappedFile::MappedFile(int fd) {
    struct stat st {};
    // A mapping of length 0 is an error, so an empty file stops here with the members still empty.
    // A successful mapping does not need `fd` to stay open.
    if (::fstat(fd, &st) != 0 || st.st_size <= 0) return;
    const auto size = static_cast<std::size_t>(st.st_size);
    void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    if (mapped == MAP_FAILED) return;
    data_ = static_cast<const std::uint8_t*>(mapped);
    size_ = size;
}

MappedFile::~MappedFile() {
    if (data_) ::munmap(const_cast<std::uint8_t*>(data_), size_);
}

// O_EXCL makes the open fail on an existing name, so a returned descriptor belongs to a file made
// by this call. After the old name is deleted there is one more try; if the name has come back by
// then, that open's error is returned.
Created CreateNew(const std::string& path, std::string_view name, std::optional<mode_t> permissions) {
    Created created;
    Step(name, "create");
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(path.c_str(), flags, 0600);
    if (fd < 0 && errno == EEXIST) {
        // The lock must be tested before the delete, since unlinking would succeed on a file that
        // is still in use.
        if (LockedElsewhere(path)) {
            created.error = EWOULDBLOCK;
            created.inTheWay = created.heldElsewhere = true;
            return created;
        }
        if (!Remove(path)) {
            created.error = errno;
            created.inTheWay = true;
            return created;
        }
        fd = ::open(path.c_str(), flags, 0600);
    }
    if (fd < 0) {
        created.error = errno;
        return created;
    }
    Fd file(fd);
    if (permissions && ::fchmod(fd, *permissions) != 0) {
        created.error = errno;
        file.Reset();
        Remove(path);
        return created;
    }
    created.fd = std::move(file);
    return created;
}

// A flock lock belongs to the open file, which a duplicated descriptor shares. It therefore lasts
// until the last of these descriptors is closed.
Fd HoldLock(int fd) {
    Fd held(::dup(fd));
    if (held && ::flock(held.Get(), LOCK_EX | LOCK_NB) != 0) held.Reset();
    return held;
}

// The path is opened afresh, so a lock held through another open in this same process is noticed
// too. If the trial lock succeeds, it is dropped when `file` closes on return.
bool LockedElsewhere(const std::string& path) {
    const Opened file = OpenRegular(path.c_str(), O_RDONLY | O_NOFOLLOW);
    return file && ::flock(file.fd.Get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

bool Remove(const std::string& path) { return ::unlink(path.c_str()) == 0; }

namespace {

// Closes `fd` on a thread of its own, or here when no thread can be had.
void CloseAside(Fd fd) {
    // Ownership is given up here, so the number is closed exactly once, by the thread or by the
    // handler.
    const int raw = fd.Release();
    try {
        std::thread([raw] { ::close(raw); }).detach();
    } catch (const std::system_error&) {
        ::close(raw);
    }
}

}  // namespace

// The file must be opened before its name goes. If that open fails, the delete is still tried and
// simply has nothing to close afterwards.
bool RemoveFreeingLater(const std::string& path) {
    Opened held = OpenRegular(path.c_str(), O_RDONLY | O_NOFOLLOW);
    if (!Remove(path) && errno != ENOENT) {
        const int error = errno;
        held.fd.Reset();
        errno = error;
        return false;
    }
    if (held) CloseAside(std::move(held.fd));
    return true;
}

bool HardLink(const std::string& from, const std::string& to) { return ::link(from.c_str(), to.c_str()) == 0; }

bool NoHardLinks(int error) { return error == EPERM || error == EOPNOTSUPP || error == EMLINK || error == ENOSYS; }

// True means the rename happened; a failure to sync the directory is not reported.
bool RenameOver(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) return false;
    SyncDirectory(DirectoryOf(to));
    return true;
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// "a/b" gives "a", "/a" gives "/" and "a" gives ".".
std::string DirectoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string FinalTarget(const std::string& path) {
    std::string at = path;
    // As many links as the system itself follows; a loop ends there and fails at the open.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        // A missing file also ends the walk, which is how a link to nothing yet yields the name it
        // points to.
        if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
        char buffer[PATH_MAX];
        const ssize_t n = ::readlink(at.c_str(), buffer, sizeof buffer - 1);
        if (n <= 0) return at;
        std::string next(buffer, static_cast<std::size_t>(n));
        // A relative link counts from the directory of the link itself: "data/a" pointing to "b"
        // becomes "data/b". A bare name needs no prefix.
        if (next[0] != '/' && at.find('/') != std::string::npos) next = DirectoryOf(at) + "/" + next;
        at = std::move(next);
    }
    return at;
}

std::string WriteNewFile(const std::string& path, std::span<const std::uint8_t> bytes, std::string_view name) {
    const std::string target = FinalTarget(path);
    // Beside the final target, because a rename cannot cross file systems.
    const std::string temp = target + ".new";
    const std::string tempName = std::string(name) + ".new";
    auto failed = [&](std::string_view what, int error) { return Failure(what, name, error); };

    struct stat old {};
    const bool replacing = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);

    // A temporary file left by a write that was cut short is of no use to anyone; anything else
    // by that name (a directory) stays, and is named in the reason.
    const std::optional<mode_t> permissions = replacing ? std::optional<mode_t>(old.st_mode & 07777) : std::nullopt;
    Created created = CreateNew(temp, tempName, permissions);
    if (created.inTheWay) return Failure("cannot create", tempName, created.error);
    if (!created) return failed("cannot create", created.error);
    Fd file = std::move(created.fd);
    // Takes errno first, as the close and the delete may change it. After the file has been closed
    // for the rename, Reset does nothing.
    auto abandon = [&](std::string_view what) {
        const int error = errno;
        file.Reset();
        Remove(temp);
        return failed(what, error);
    };

    Step(tempName, "write");
    if (!WriteAt(file.Get(), 0, bytes.data(), bytes.size())) return abandon("cannot write");
    // The data must reach the disk before the rename; otherwise a crash could leave the final name
    // on a file with missing contents.
    if (!SyncToDisk(file.Get(), tempName)) return abandon("cannot write");
    if (!file.Close()) return abandon("cannot write");

    Step(name, "rename");
    if (!RenameOver(temp, target)) return abandon("cannot replace");
    return {};
}

namespace {

// Built on first use, so a hook can be set even while other static objects are still being
// constructed.
std::function<bool(std::string_view)>& Hook() {
    static std::function<bool(std::string_view)> hook;
    return hook;
}

}  // namespace

void SetStepHook(std::function<bool(std::string_view step)> hook) { Hook() = std::move(hook); }

bool Step(std::string_view step) { return !Hook() || Hook()(step); }

bool Step(std::string_view name, std::string_view what) {
    // Returns before the step's name is put together, so without a hook no string is built.
    if (!Hook()) return true;
    std::string step(name);
    step += ": ";
    step += what;
    return Hook()(step);
}

}  // namespace fileio

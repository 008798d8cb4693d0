#pragma once
// Files opened so that nothing hangs and nothing is lost: only regular files are read or
// written (a FIFO would make an open or a read wait for a writer, a device such as /dev/zero
// would be read without end), reads are bounded by the file's real size, new files appear
// whole or not at all, and every step that changes a file passes one seam, at which tests can
// stop the process or make the step fail.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fileio {

// A file descriptor, closed with the object.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { Reset(); }
    Fd(Fd&& other) noexcept : fd_(other.Release()) {}
    Fd& operator=(Fd&& other) noexcept;
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;

    int Get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    int Release();
    void Reset();
    // Closes and tells whether the close turned up an error (errno says which).
    bool Close();

private:
    int fd_ = -1;
};

// An open regular file, or why there is none.
struct Opened {
    Fd fd;
    int error = 0;           // errno of a failed open
    bool notRegular = false; // the name leads to a FIFO, a device, a directory...
    std::int64_t size = 0;   // the file's size when it was opened
    mode_t permissions = 0;
    explicit operator bool() const { return static_cast<bool>(fd); }
    // In the system's words, prefixed with `name`: "velds0.set: No such file or directory".
    std::string Reason(std::string_view name) const;
    // The same after what could not be done: "cannot open velds0.tnf: Permission denied", or
    // "velds0.tnf is not a regular file".
    std::string Reason(std::string_view what, std::string_view name) const;
};

// What could not be done to `name`, and the system's reason: "cannot write velds0.tnf: No space
// left on device".
std::string Failure(std::string_view what, std::string_view name, int error);

// Opens `path` with the open(2) `flags` (O_NONBLOCK and O_CLOEXEC are added). Anything but a
// regular file, also through a link, is closed again at once: nothing waits on it.
Opened OpenRegular(const char* path, int flags, mode_t createMode = 0666);

// Reads at most `size` bytes at `offset`, going on after short reads; `got` is what arrived.
// False on a read error (errno says which).
bool ReadAt(int fd, std::int64_t offset, void* into, std::size_t size, std::size_t& got);
// The whole file, when its size (taken afresh) is at most `limit`; false otherwise.
bool ReadWhole(int fd, std::size_t limit, std::vector<std::uint8_t>& out);
// Writes all `size` bytes at `offset` with one write call (more only if the system takes part).
bool WriteAt(int fd, std::int64_t offset, const void* data, std::size_t size);
// Writes `bytes` at `offset` of a file that was `length` bytes long and held `before` there. When
// the write fails (a full disk can take part of it), the old bytes are put back, the file is cut
// to its old length and synced, so that a failure never leaves a part of the new bytes; errno is
// then that of the failed write.
bool WriteOrPutBack(int fd, std::int64_t offset, std::span<const std::uint8_t> bytes,
                    std::span<const std::uint8_t> before, std::int64_t length);
// Flushes the file's data to the disk; a file that cannot be synced (EINVAL) counts as flushed.
bool SyncToDisk(int fd);
// The same as a step of its own ("velds0.tnf: sync").
bool SyncToDisk(int fd, std::string_view name);
void SyncDirectory(const std::string& directory);

// Why no file could be made in `directory` (an errno), or 0; nothing is left there to find.
int CreationError(const char* directory);

// Copies `length` bytes at `from` of `in` to `to` of `out`, inside the kernel where it can (no
// trip through this process's memory), else through a large buffer. False when `in` ends early
// or a read or write fails (errno says which).
bool CopyRange(int in, std::int64_t from, int out, std::int64_t to, std::size_t length);
// Starts the disk writing what the file holds so far, without waiting for it, so that a later
// sync has less to do.
void StartWriteBack(int fd);

// A file's bytes, mapped read-only and read in at once; unmapped with the object. Empty when the
// file is empty or cannot be mapped, and the caller reads it instead.
class MappedFile {
public:
    explicit MappedFile(int fd);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::span<const std::uint8_t> Bytes() const { return {data_, size_}; }

private:
    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

// A new file, or why there is none.
struct Created {
    Fd fd;
    int error = 0;               // errno of the step that failed
    bool inTheWay = false;       // what had the name could not be deleted (a directory...)
    bool heldElsewhere = false;  // ...because another open file holds its lock (EWOULDBLOCK)
    explicit operator bool() const { return static_cast<bool>(fd); }
};

// Creates `path` as a new empty file open for writing, at the step "`name`: create". Whatever
// already has that name (a file left by a write cut short, a symbolic link) is deleted by name
// and never written through, unless another open file holds its lock (see HoldLock). The file
// is created for the user alone (0600); given `permissions` are set after the creation, so that
// the process's umask can neither widen nor narrow them. A file that cannot be given them is
// deleted again.
Created CreateNew(const std::string& path, std::string_view name, std::optional<mode_t> permissions = {});

// Takes an exclusive lock on the open file of `fd` without waiting, held by a descriptor of its
// own that is returned, so that the lock outlasts the close of `fd`. Empty when it cannot be had.
Fd HoldLock(int fd);
// True when `path` is a regular file of that name (not reached through a link) whose lock
// another open file holds.
bool LockedElsewhere(const std::string& path);

// Deletes the name `path`; false when that fails (errno says why).
bool Remove(const std::string& path);
// Deletes the name `path`, where one that is not there counts as deleted. When it was the last
// name of a large file, freeing its blocks can take longer than the caller's own work: the file
// is held open across the delete, and its last close, which frees them, is made on a thread of
// its own.
bool RemoveFreeingLater(const std::string& path);
// Gives the file `from` the second name `to`; false when that fails (errno says why).
bool HardLink(const std::string& from, const std::string& to);
// Whether `error`, from a failed HardLink, says that the file system has no hard links to give.
bool NoHardLinks(int error);
// Renames `from` over `to` in one step and syncs the directory that holds `to`, so that the
// change outlives a crash. False when the rename fails (errno says why).
bool RenameOver(const std::string& from, const std::string& to);

// Whether `path` leads to something, through any links.
bool Exists(const std::string& path);

// Where writing "through" `path` lands: `path` itself, or, when it is a symbolic link (also one
// that points to nothing yet), the file at the end of its links, so that it can be replaced in
// its own directory and the links stay.
std::string FinalTarget(const std::string& path);
// The directory part of a path ("." for a bare name).
std::string DirectoryOf(const std::string& path);

// Makes `path` a file holding exactly `bytes`: written to a temporary file beside its final
// target, synced, and renamed over it, so that a crash or a full disk leaves the old file (or
// none) or the whole new one. A new file is for the user alone (0600); a file that is replaced
// keeps its permissions. Returns an empty string, or why it failed in the system's words; `name`
// begins that reason.
std::string WriteNewFile(const std::string& path, std::span<const std::uint8_t> bytes, std::string_view name);

// The seam at every step that changes a file ("velds0.set: write", "velds0.tnf.new: rename"...):
// called before the step with its name. Empty by default; an empty hook removes it. The hook's
// answer is Step's: false refuses the step, and a caller that can stop cleanly before it (the
// notes removal's file switch) fails there without carrying it out; the other callers go on.
void SetStepHook(std::function<bool(std::string_view step)> hook);
bool Step(std::string_view step);
// Step(name + ": " + what).
bool Step(std::string_view name, std::string_view what);

}  // namespace fileio

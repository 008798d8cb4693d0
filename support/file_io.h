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

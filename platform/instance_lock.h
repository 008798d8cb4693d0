#pragma once
// A lock that one process at a time can hold on a data directory: an flock on the directory
// itself, held on a descriptor kept open while the object lives, so that every process working
// on the directory's files sees it, on any display, from any session and whatever its runtime
// directory. The lock file beside it is only a name others can see: deleting it changes
// nothing. A process that dies lets go of it with its open files; nothing is ever stale.

#include <string>

namespace wl {

class InstanceLock {
public:
    enum class Result {
        Taken,          // this process holds the lock until the object goes
        HeldByAnother,  // another process (or another lock object) holds it
        Unavailable,    // the directory cannot be locked at all: nothing is known of other copies
    };

    // `name` is the caller's: the lock file is named after it, inside the data directory.
    explicit InstanceLock(std::string name);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the lock of `dataDirectory` (default: the current directory) without waiting, and
    // makes the lock file when it can.
    Result TryLock(const std::string& dataDirectory = ".");
    // The lock file of a data directory.
    std::string PathFor(const std::string& dataDirectory) const;

    // A line for others to read, such as where this copy runs, written whole into the lock file
    // in place of what it held; only while the lock is held here. False when it could not be.
    // It is information only: the lock is the one on the directory.
    bool WriteNote(const std::string& note);
    // The note in the lock file of `dataDirectory`, read without following a link or waiting on
    // a FIFO and from a regular file only: its first line, bytes that do not print shown as '?';
    // empty when there is none, or none that ends within kNoteLimit bytes.
    std::string ReadNote(const std::string& dataDirectory = ".") const;
    static constexpr int kNoteLimit = 128;

private:
    std::string name_;
    int fd_ = -1;      // the directory
    int fileFd_ = -1;  // the lock file
};

}  // namespace wl

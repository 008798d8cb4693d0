#pragma once
// A lock that one process at a time can hold for a data directory: a lock file in the user's
// runtime directory whose name is the caller's prefix and a key made from the canonical path of
// the data directory. Two processes that work on different data directories never meet here.

#include <memory>
#include <string>

class QLockFile;

namespace wl {

// The user's runtime directory, or the temporary directory when there is none.
std::string RuntimeDirectory();

class InstanceLock {
public:
    enum class Result {
        Taken,          // this process holds the lock until the object goes
        HeldByAnother,  // a living process holds it
        Unavailable,    // the lock file cannot be made or read: nothing is known of other copies
    };

    // `prefix` begins the lock file's name; the lock files live in `directory`.
    explicit InstanceLock(std::string prefix, std::string directory = RuntimeDirectory());
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the lock of `dataDirectory` (default: the current directory) without waiting. A
    // lock left by a process that has died is taken over.
    Result TryLock(const std::string& dataDirectory = ".");
    // The lock file of a data directory.
    std::string PathFor(const std::string& dataDirectory) const;

private:
    std::string prefix_;
    std::string directory_;
    std::unique_ptr<QLockFile> lock_;
};

}  // namespace wl

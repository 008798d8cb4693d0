#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace wl {
namespace {

// The lock file, opened without following a link or waiting on a FIFO; -1 when there is no
// regular file to lock.
int OpenLockFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

InstanceLock::InstanceLock(std::string name) : name_("." + std::move(name) + ".lock") {}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0) ::close(fd_);
}

std::string InstanceLock::PathFor(const std::string& dataDirectory) const { return dataDirectory + "/" + name_; }

InstanceLock::Result InstanceLock::TryLock(const std::string& dataDirectory) {
    if (fd_ >= 0) return Result::Taken;
    int fd = OpenLockFile(PathFor(dataDirectory));
    // A directory that cannot hold the file (read-only, or the name taken by something else)
    // is locked itself; flock works on a directory as on a file.
    if (fd < 0) fd = ::open(dataDirectory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Result::Unavailable;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK ? Result::HeldByAnother : Result::Unavailable;
    }
    fd_ = fd;
    return Result::Taken;
}

}  // namespace wl

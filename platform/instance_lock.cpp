#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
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
    if (fileFd_ >= 0) ::close(fileFd_);
    if (fd_ >= 0) ::close(fd_);
}

std::string InstanceLock::PathFor(const std::string& dataDirectory) const { return dataDirectory + "/" + name_; }

bool InstanceLock::WriteNote(const std::string& note) {
    if (fileFd_ < 0 || note.size() >= static_cast<std::size_t>(kNoteLimit) || note.find('\n') != std::string::npos)
        return false;
    const std::string line = note + "\n";
    if (::ftruncate(fileFd_, 0) != 0) return false;
    std::size_t done = 0;
    while (done < line.size()) {
        const ssize_t n = ::pwrite(fileFd_, line.data() + done, line.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string InstanceLock::ReadNote(const std::string& dataDirectory) const {
    const int fd = ::open(PathFor(dataDirectory).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {};
    char bytes[kNoteLimit];
    ssize_t got = 0;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        do got = ::pread(fd, bytes, sizeof bytes, 0);
        while (got < 0 && errno == EINTR);
    }
    ::close(fd);
    if (got <= 0) return {};
    const std::string_view read(bytes, static_cast<std::size_t>(got));
    const std::size_t end = read.find('\n');
    if (end == std::string_view::npos) return {};
    std::string note(read.substr(0, end));
    for (char& c : note)
        if (c < 0x20 || c > 0x7e) c = '?';
    return note;
}

InstanceLock::Result InstanceLock::TryLock(const std::string& dataDirectory) {
    if (fd_ >= 0) return Result::Taken;
    // The directory itself holds the lock, so that deleting the lock file lets no second copy in;
    // a copy that is refused touches nothing there.
    const int fd = ::open(dataDirectory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Result::Unavailable;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK ? Result::HeldByAnother : Result::Unavailable;
    }
    // The lock file is the name others see. It is locked as well, for a copy of an older build
    // that looks only at the file; a directory that cannot hold it is locked all the same.
    int file = OpenLockFile(PathFor(dataDirectory));
    if (file >= 0 && ::flock(file, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        ::close(file);
        file = -1;
        if (held) {
            ::close(fd);
            return Result::HeldByAnother;
        }
    }
    fd_ = fd;
    fileFd_ = file;
    return Result::Taken;
}

}  // namespace wl

#include "platform/instance_lock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

namespace wl {

std::string RuntimeDirectory() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) dir = QDir::tempPath();
    return dir.toStdString();
}

InstanceLock::InstanceLock(std::string prefix, std::string directory)
    : prefix_(std::move(prefix)), directory_(std::move(directory)) {}

InstanceLock::~InstanceLock() = default;

std::string InstanceLock::PathFor(const std::string& dataDirectory) const {
    // The same directory reached by another path (a symlink, "..") gives the same key.
    const QString canonical = QDir(QString::fromStdString(dataDirectory)).canonicalPath();
    const QByteArray key = QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return directory_ + "/" + prefix_ + "-" + key.toStdString() + ".lock";
}

InstanceLock::Result InstanceLock::TryLock(const std::string& dataDirectory) {
    if (lock_ && lock_->isLocked()) return Result::Taken;
    lock_ = std::make_unique<QLockFile>(QString::fromStdString(PathFor(dataDirectory)));
    // Never stale by age: only a lock whose process has gone is taken over.
    lock_->setStaleLockTime(0);
    if (lock_->tryLock(0)) return Result::Taken;
    const QLockFile::LockError error = lock_->error();
    lock_.reset();
    return error == QLockFile::LockFailedError ? Result::HeldByAnother : Result::Unavailable;
}

}  // namespace wl

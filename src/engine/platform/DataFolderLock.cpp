/*
 * Takes an exclusive flock on the lock file without blocking, and keeps the descriptor open for as
 * long as the claim lasts.
 */
#include "engine/platform/DataFolderLock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace fw {

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) : file_(lockFile(folder)) {
    fd_ = ::open(file_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        error_ = std::strerror(errno);
        return;
    }
    int rc;
    do {
        rc = ::flock(fd_, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        state_ = State::Held;
        return;
    }
    error_ = std::strerror(errno);
    state_ = errno == EWOULDBLOCK ? State::HeldByAnother : State::Unavailable;
    ::close(fd_);
    fd_ = -1;
}

DataFolderLock::~DataFolderLock() {
    // Closing drops the lock. The file stays: unlinking it could let two programs lock different
    // files.
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace fw

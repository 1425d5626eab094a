#include "platform/file_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

FileLock::~FileLock() {
    Unlock();
}

bool FileLock::Lock(const std::string& path, bool exclusive, bool wait) {
    Unlock();
    for (;;) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd < 0) return false;
        int result;
        do result = ::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | (wait ? 0 : LOCK_NB));
        while (result != 0 && errno == EINTR);
        if (result != 0) {
            ::close(fd);
            return false;
        }
        // The holder before us may have renamed the file: lock the one now at the path.
        struct stat held{}, named{};
        if (::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino) {
            m_nFd = fd;
            return true;
        }
        ::close(fd);
    }
}

void FileLock::Unlock() {
    if (m_nFd < 0) return;
    ::flock(m_nFd, LOCK_UN);
    ::close(m_nFd);
    m_nFd = -1;
}

bool FileLock::Append(const std::string& bytes) {
    if (m_nFd < 0) return false;
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(m_nFd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

long long FileLock::Size() const {
    struct stat held{};
    if (m_nFd < 0 || ::fstat(m_nFd, &held) != 0) return -1;
    return (long long)held.st_size;
}

} // namespace platform

// Advisory locks (flock) that other processes see: a lock is held by one
// open file, so two objects conflict even within one process, and the
// system lets every lock go when its process ends.
#pragma once
#include <string>

namespace platform {

class FileLock {
  public:
    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Opens the file (created when missing) and locks it, shared or
    // exclusive, waiting for the lock or not. A file that was renamed or
    // removed while the lock was awaited is let go, and the file now at the
    // path is locked in its place, so the lock always covers the file the
    // path names. False when the file cannot be opened, or without waiting
    // when another holds a lock that conflicts.
    bool Lock(const std::string& path, bool exclusive, bool wait);
    void Unlock();
    bool IsHeld() const { return m_nFd >= 0; }
    // The bytes written whole at the file's end; false on a failed write.
    bool Append(const std::string& bytes);
    // The file's size in bytes, -1 when it cannot be read.
    long long Size() const;

  private:
    int m_nFd = -1;
};

} // namespace platform

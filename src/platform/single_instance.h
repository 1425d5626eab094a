// One running copy per lock file: the lock is an advisory flock on a file
// beside the program's data, released by the system when the process ends.
#pragma once
#include <string>

namespace platform {

class SingleInstanceLock {
  public:
    SingleInstanceLock() = default;
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    // True when this object now holds the lock; false when another process
    // (or another object) holds it, or the file cannot be opened.
    bool Acquire(const std::string& lockFilePath);
    void Release();
    bool IsHeld() const { return m_nFd >= 0; }

  private:
    int m_nFd = -1;
};

} // namespace platform

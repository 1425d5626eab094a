// Caps the size of the files the process writes while it lives: a write past
// the cap fails as on a full disk. The old cap and signal handling come back.
#pragma once
#include <sys/resource.h>

#include <csignal>

class TFileSizeLimit {
  public:
    explicit TFileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_Old);
        struct rlimit small = m_Old;
        small.rlim_cur = bytes;
        m_pOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~TFileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_Old);
        std::signal(SIGXFSZ, m_pOldHandler);
    }
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

  private:
    struct rlimit m_Old {};
    void (*m_pOldHandler)(int) = nullptr;
};

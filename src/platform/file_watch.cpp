#include "platform/file_watch.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace platform {

bool TFileChangeWatcher::Start(const std::string& folder, const std::string& fileName, TCallback changed) {
    Stop();
    const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0) return false;
    if (::inotify_add_watch(fd, folder.empty() ? "." : folder.c_str(),
                            IN_CLOSE_WRITE | IN_MOVED_TO | IN_ONLYDIR) < 0) {
        ::close(fd);
        return false;
    }
    const int wake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wake < 0) {
        ::close(fd);
        return false;
    }
    m_nInotify = fd;
    m_nWake = wake;
    m_sFileName = fileName;
    m_Changed = std::move(changed);
    m_bChanged = false;
    m_Thread = std::thread([this] { Run(); });
    return true;
}

void TFileChangeWatcher::Stop() {
    if (m_Thread.joinable()) {
        const uint64_t one = 1;
        (void)!::write(m_nWake, &one, sizeof one);
        m_Thread.join();
    }
    std::lock_guard<std::mutex> lock(m_ReadLock);
    if (m_nInotify >= 0) ::close(m_nInotify);
    if (m_nWake >= 0) ::close(m_nWake);
    m_nInotify = m_nWake = -1;
    m_Changed = nullptr;
}

bool TFileChangeWatcher::ReadEvents() {
    std::lock_guard<std::mutex> lock(m_ReadLock);
    if (m_nInotify < 0) return false;
    alignas(inotify_event) char buffer[8192];
    bool ours = false;
    for (;;) {
        const ssize_t n = ::read(m_nInotify, buffer, sizeof buffer);
        if (n <= 0) break;
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->len > 0 && m_sFileName == event->name) ours = true;
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    return ours;
}

bool TFileChangeWatcher::TakeChange() {
    if (ReadEvents()) m_bChanged = true;
    return m_bChanged.exchange(false);
}

void TFileChangeWatcher::Run() {
    for (;;) {
        pollfd fds[2] = {{m_nInotify, POLLIN, 0}, {m_nWake, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) continue; // interrupted by a signal
        if (fds[1].revents) return;
        if (ReadEvents()) {
            m_bChanged = true;
            if (m_Changed) m_Changed();
        }
    }
}

} // namespace platform

// The change watch on one file: inotify on the file's folder, read by a
// thread of its own, so that a change reaches the program at once instead of
// at the next event of its window.
#pragma once
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace platform {

// Reports a file that a writer has finished: it was closed after writing
// (IN_CLOSE_WRITE), or a complete file was renamed onto its name
// (IN_MOVED_TO, as writers that write a temporary file first do). A file
// still being written is not reported before its writer closes it. Events of
// other names in the folder are passed over.
class TFileChangeWatcher {
  public:
    using TCallback = std::function<void()>;

    TFileChangeWatcher() = default;
    ~TFileChangeWatcher() { Stop(); }
    TFileChangeWatcher(const TFileChangeWatcher&) = delete;
    TFileChangeWatcher& operator=(const TFileChangeWatcher&) = delete;

    // Stops a previous watch and watches `fileName` in `folder`; `changed`
    // runs on the watch's own thread, once per batch of events. False (and
    // no watch) when the folder cannot be watched.
    bool Start(const std::string& folder, const std::string& fileName, TCallback changed);
    // Ends the watch and waits for its thread; no callback runs afterwards.
    // Must not be called from the callback.
    void Stop();
    bool IsWatching() const { return m_Thread.joinable(); }
    // True when the file was reported since the last call: by the thread, or
    // by the events waiting in the kernel now (read at once, so a change made
    // just before the call is not missed). Any thread may call it.
    bool TakeChange();

  private:
    void Run();
    // Reads the waiting events under m_ReadLock; true when one was the file's.
    bool ReadEvents();

    int m_nInotify = -1;
    int m_nWake = -1; // eventfd that ends the thread
    std::string m_sFileName;
    TCallback m_Changed;
    std::mutex m_ReadLock;
    std::atomic<bool> m_bChanged{false};
    std::thread m_Thread;
};

} // namespace platform

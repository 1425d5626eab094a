#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <thread>

#include "platform/file_watch.h"
#include "support/temp_dir.h"

namespace platform_file_watch_test {

// Counts the watch's reports and lets the test wait for the next one.
struct Reports {
    std::mutex mutex;
    std::condition_variable signal;
    int count = 0;
    void Add() {
        std::lock_guard<std::mutex> lock(mutex);
        ++count;
        signal.notify_all();
    }
    // Waits (generously) until more than `seen` reports came.
    bool WaitBeyond(int seen) {
        std::unique_lock<std::mutex> lock(mutex);
        return signal.wait_for(lock, std::chrono::seconds(10), [&] { return count > seen; });
    }
    int Count() {
        std::lock_guard<std::mutex> lock(mutex);
        return count;
    }
};

TEST(FileChangeWatcher, ReportsFinishedWritesOfItsFileOnly) {
    TempDir dir;
    WriteWholeFile(dir.File("watched.cp"), "old");
    Reports reports;
    platform::TFileChangeWatcher watcher;
    ASSERT_TRUE(watcher.Start(dir.Path(), "watched.cp", [&] { reports.Add(); }));
    EXPECT_TRUE(watcher.IsWatching());

    // A complete file renamed onto the name, as our writer saves.
    WriteWholeFile(dir.File("watched.cp.tmp"), "new");
    std::filesystem::rename(dir.File("watched.cp.tmp"), dir.File("watched.cp"));
    ASSERT_TRUE(reports.WaitBeyond(0));

    // Written in place: reported when the writer closes the file, not before.
    const int before = reports.Count();
    std::FILE* file = std::fopen(dir.File("watched.cp").c_str(), "r+");
    ASSERT_NE(file, nullptr);
    std::fputs("partial", file);
    std::fflush(file);
    // Another file of the folder finished meanwhile: passed over. Its own
    // watcher tells when those events have been read.
    Reports other;
    platform::TFileChangeWatcher otherWatcher;
    ASSERT_TRUE(otherWatcher.Start(dir.Path(), "other.cp", [&] { other.Add(); }));
    WriteWholeFile(dir.File("other.cp"), "x");
    ASSERT_TRUE(other.WaitBeyond(0));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(reports.Count(), before);
    std::fclose(file);
    ASSERT_TRUE(reports.WaitBeyond(before));

    // After Stop nothing more is reported.
    watcher.Stop();
    EXPECT_FALSE(watcher.IsWatching());
    const int stopped = reports.Count();
    WriteWholeFile(dir.File("watched.cp"), "after");
    WriteWholeFile(dir.File("other.cp"), "y");
    ASSERT_TRUE(other.WaitBeyond(1));
    EXPECT_EQ(reports.Count(), stopped);
}

TEST(FileChangeWatcher, AFolderThatCannotBeWatched) {
    TempDir dir;
    platform::TFileChangeWatcher watcher;
    EXPECT_FALSE(watcher.Start(dir.File("missing"), "x.cp", [] {}));
    EXPECT_FALSE(watcher.IsWatching());
}

} // namespace platform_file_watch_test

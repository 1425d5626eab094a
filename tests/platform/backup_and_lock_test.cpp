#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/file_lock.h"
#include "platform/files.h"
#include "platform/single_instance.h"
#include "support/temp_dir.h"

namespace platform_backup_and_lock_test {

namespace {

TEST(BackupFile, TakesTheFirstFreeBackupName) {
    TempDir dir;
    const std::string path = dir.File("x.cp");
    WriteWholeFile(path, "new");
    WriteWholeFile(path + ".BAK", "one");
    WriteWholeFile(path + ".BAK1", "two");
    platform::BackupFile(path, false);
    EXPECT_FALSE(platform::FileExists(path));
    EXPECT_EQ(ReadWholeFile(path + ".BAK2"), "new");
    EXPECT_EQ(ReadWholeFile(path + ".BAK"), "one");
}

// The backup is a second name of the old file: the path keeps it until the
// new file is renamed over it.
TEST(BackupFile, MakeBackupFileLeavesThePathInPlace) {
    TempDir dir;
    const std::string path = dir.File("x.cp");
    EXPECT_EQ(platform::MakeBackupFile(path), "") << "no file, no backup";
    WriteWholeFile(path, "old");
    WriteWholeFile(path + ".BAK", "older");
    EXPECT_EQ(platform::MakeBackupFile(path), path + ".BAK");
    EXPECT_EQ(ReadWholeFile(path), "old");
    EXPECT_EQ(ReadWholeFile(path + ".BAK"), "old");
    std::filesystem::remove(path + ".BAK");
    std::filesystem::create_directories(path + ".BAK/inside"); // cannot be removed
    EXPECT_EQ(platform::MakeBackupFile(path), path + ".BAK1");
    EXPECT_EQ(ReadWholeFile(path + ".BAK1"), "old");
}

// The temporaries of a save that no write owns any more go; those of a
// running process and of this process's open writes stay, and so do other
// names.
TEST(AtomicFile, StaleTemporariesOfAPathAreRemoved) {
    TempDir dir;
    const std::string path = dir.File("c.cp");
    const pid_t ended = fork();
    ASSERT_GE(ended, 0);
    if (ended == 0) _exit(0);
    waitpid(ended, nullptr, 0);
    const std::string dead = path + ".tmp" + std::to_string(ended) + "_3";
    const std::string running = path + ".tmp" + std::to_string(getppid()) + "_0";
    const std::string ownIdle = path + ".tmp" + std::to_string(getpid()) + "_999999";
    for (const std::string& name : {dead, running, ownIdle, path + ".tmpnotes", dir.File("d.cp.tmp1_1"), path})
        WriteWholeFile(name, "x");
    platform::AtomicFile open(path);
    ASSERT_TRUE(open.IsOpen());
    platform::RemoveStaleTemporaries(path);
    EXPECT_FALSE(std::filesystem::exists(dead));
    EXPECT_FALSE(std::filesystem::exists(ownIdle));
    EXPECT_TRUE(std::filesystem::exists(running));
    EXPECT_TRUE(std::filesystem::exists(path + ".tmpnotes"));
    EXPECT_TRUE(std::filesystem::exists(dir.File("d.cp.tmp1_1")));
    EXPECT_EQ(ReadWholeFile(path), "x");
    ASSERT_TRUE(open.Write("new", 3));
    ASSERT_TRUE(open.Commit(true)) << "its own temporary was kept";
    EXPECT_EQ(ReadWholeFile(path), "new");
    EXPECT_EQ(ReadWholeFile(path + ".BAK"), "x");
}

TEST(SingleInstanceLock, SecondHolderIsRefused) {
    TempDir dir;
    platform::SingleInstanceLock first, second;
    ASSERT_TRUE(first.Acquire(dir.File("lock")));
    EXPECT_FALSE(second.Acquire(dir.File("lock")));
    first.Release();
    EXPECT_TRUE(second.Acquire(dir.File("lock")));
}

TEST(FileLock, SharedLocksMeetAndAnExclusiveOneIsAlone) {
    TempDir dir;
    const std::string path = dir.File("runs.lock");
    platform::FileLock a, b, c;
    ASSERT_TRUE(a.Lock(path, false, false));
    EXPECT_TRUE(b.Lock(path, false, false));
    EXPECT_FALSE(c.Lock(path, true, false));
    a.Unlock();
    EXPECT_FALSE(c.Lock(path, true, false));
    b.Unlock();
    ASSERT_TRUE(c.Lock(path, true, false));
    EXPECT_FALSE(a.Lock(path, false, false));
}

// A writer that waits while the holder renames the file away gets the file
// that then stands at the path, never the renamed one.
TEST(FileLock, AWaiterLocksTheFileThatFollowsARename) {
    TempDir dir;
    const std::string path = dir.File("log");
    WriteWholeFile(path, "old\n");
    platform::FileLock holder;
    ASSERT_TRUE(holder.Lock(path, true, true));
    std::thread waiter([&] {
        platform::FileLock log;
        ASSERT_TRUE(log.Lock(path, true, true));
        EXPECT_TRUE(log.Append("new\n"));
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(platform::RenameFile(path, path + ".BAK"));
    holder.Unlock();
    waiter.join();
    EXPECT_EQ(ReadWholeFile(path + ".BAK"), "old\n");
    EXPECT_EQ(ReadWholeFile(path), "new\n");
    EXPECT_FALSE(holder.Lock(dir.File("missing/log"), true, false));
}

} // namespace

}  // namespace platform_backup_and_lock_test

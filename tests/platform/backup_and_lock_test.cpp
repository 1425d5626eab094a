#include <gtest/gtest.h>

#include <chrono>
#include <thread>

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

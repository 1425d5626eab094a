#include <gtest/gtest.h>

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

} // namespace

}  // namespace platform_backup_and_lock_test

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include <sys/stat.h>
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

mode_t ModeOf(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_mode : 0;
}

// A write through a symbolic link (or a chain of them, relative or not) goes
// to the link's target and leaves the link; the backup stands beside the
// target. A dangling link gets its target made.
TEST(AtomicFile, AWriteThroughALinkReachesItsTarget) {
    TempDir dir;
    std::filesystem::create_directories(dir.File("real"));
    WriteWholeFile(dir.File("real/c.cp"), "old");
    std::filesystem::create_symlink("real/c.cp", dir.File("near.cp"));
    std::filesystem::create_symlink(dir.File("near.cp"), dir.File("far.cp"));
    EXPECT_EQ(platform::WriteTargetOf(dir.File("far.cp")), dir.File("real/c.cp"));
    platform::AtomicFile file(dir.File("far.cp"));
    ASSERT_TRUE(file.Write("new", 3));
    ASSERT_TRUE(file.Commit(true));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("far.cp")));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("near.cp")));
    EXPECT_EQ(ReadWholeFile(dir.File("far.cp")), "new");
    EXPECT_EQ(ReadWholeFile(dir.File("real/c.cp.BAK")), "old");
    EXPECT_EQ(dir.Listing(), "far.cp near.cp real");
    std::filesystem::create_symlink("real/new.cp", dir.File("dangling.cp"));
    ASSERT_TRUE(platform::WriteFileAtomically(dir.File("dangling.cp"), "made"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("dangling.cp")));
    EXPECT_EQ(ReadWholeFile(dir.File("real/new.cp")), "made");
}

// A replaced file keeps its permissions; a new one gets the usual ones. A
// file marked read-only, or one the user may not write, is left alone.
TEST(AtomicFile, AReplacedFileKeepsItsPermissionsAndAReadOnlyOneIsRefused) {
    TempDir dir;
    for (const mode_t mode : {0600, 0640, 0751, 0664}) {
        const std::string path = dir.File("f" + std::to_string(mode));
        WriteWholeFile(path, "old");
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        ASSERT_TRUE(platform::WriteFileAtomically(path, "new"));
        EXPECT_EQ(ReadWholeFile(path), "new");
        EXPECT_EQ(ModeOf(path) & 07777, mode) << std::oct << mode;
    }
    std::FILE* plain = std::fopen(dir.File("plain").c_str(), "wb");
    ASSERT_NE(plain, nullptr);
    std::fclose(plain);
    ASSERT_TRUE(platform::WriteFileAtomically(dir.File("new"), "x"));
    EXPECT_EQ(ModeOf(dir.File("new")), ModeOf(dir.File("plain")));

    const std::string locked = dir.File("locked.cp");
    WriteWholeFile(locked, "keep");
    ASSERT_EQ(::chmod(locked.c_str(), 0444), 0);
    const std::string before = dir.Listing();
    {
        platform::AtomicFile file(locked);
        EXPECT_FALSE(file.IsOpen());
        EXPECT_EQ(file.Error(), EPERM);
        EXPECT_FALSE(file.Write("new", 3));
        EXPECT_FALSE(file.Commit(true));
    }
    EXPECT_FALSE(platform::WriteFileAtomically(locked, "new"));
    EXPECT_EQ(ReadWholeFile(locked), "keep");
    EXPECT_EQ(ModeOf(locked) & 07777, 0444u);
    EXPECT_EQ(dir.Listing(), before) << "no temporary, no backup";
}

// Saves of one file that run at once (two processes here) keep a backup:
// each replaces the old one in one step, and none removes the other's, so
// neither numbered backups pile up nor the backup goes missing.
TEST(BackupFile, SavesAtOnceKeepTheBackupAndMakeNoNumberedOnes) {
    TempDir dir;
    const std::string path = dir.File("c.cp");
    WriteWholeFile(path, "first");
    pid_t children[2];
    for (pid_t& child : children) {
        child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            bool ok = true;
            for (int i = 0; i < 300 && ok; ++i) {
                platform::AtomicFile file(path);
                ok = file.Write("saved", 5) && file.Commit(true) && platform::FileExists(path + ".BAK");
            }
            _exit(ok ? 0 : 1);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed or found no backup";
    }
    EXPECT_EQ(dir.Listing(), "c.cp c.cp.BAK");
}

// Where the old backup cannot be replaced, a numbered one is made; this
// process's own earlier numbered backup goes once a newer one is there, and
// numbered backups it did not make stay.
TEST(BackupFile, OnlyItsOwnOlderNumberedBackupsAreRemoved) {
    TempDir dir;
    const std::string path = dir.File("x.cp");
    std::filesystem::create_directories(path + ".BAK/inside"); // cannot be replaced
    WriteWholeFile(path + ".BAK2", "someone else's");
    WriteWholeFile(path, "one");
    EXPECT_EQ(platform::MakeBackupFile(path), path + ".BAK1");
    WriteWholeFile(path + ".new", "two");
    platform::RenameFile(path + ".new", path);
    EXPECT_EQ(platform::MakeBackupFile(path), path + ".BAK3");
    EXPECT_FALSE(std::filesystem::exists(path + ".BAK1")) << "no longer the newest";
    EXPECT_EQ(ReadWholeFile(path + ".BAK2"), "someone else's");
    EXPECT_EQ(ReadWholeFile(path + ".BAK3"), "two");
    // A numbered name that another program has given a file of its own is not ours.
    std::filesystem::remove(path + ".BAK3");
    WriteWholeFile(path + ".BAK3", "replaced");
    std::filesystem::remove_all(path + ".BAK");
    EXPECT_EQ(platform::MakeBackupFile(path), path + ".BAK");
    EXPECT_EQ(ReadWholeFile(path + ".BAK3"), "replaced");
    EXPECT_EQ(ReadWholeFile(path + ".BAK"), "two");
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

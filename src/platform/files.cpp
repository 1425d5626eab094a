#include "platform/files.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <system_error>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {

namespace {

// The temporaries this process is writing now: a save that meets one of its
// own process's temporaries knows from this set whether a write holds it.
std::mutex g_csLiveTemporaries;
std::set<std::string>& LiveTemporaries() {
    static auto* live = new std::set<std::string>;
    return *live;
}

void NoteLiveTemporary(const std::string& path, bool live) {
    std::lock_guard lock(g_csLiveTemporaries);
    if (live)
        LiveTemporaries().insert(path);
    else
        LiveTemporaries().erase(path);
}

bool IsLiveTemporary(const std::string& path) {
    std::lock_guard lock(g_csLiveTemporaries);
    return LiveTemporaries().count(path) != 0;
}

// Flushes, writes the file's data to the disk and closes it: a rename that
// follows never names a file whose data a crash could still lose. The errno
// of the first step that failed goes to `error`.
bool FinishFile(std::FILE* file, int& error) {
    errno = 0;
    bool ok = std::fflush(file) == 0 && !std::ferror(file);
    ok = ok && fsync(fileno(file)) == 0;
    if (!ok) error = errno ? errno : EIO;
    errno = 0;
    if (std::fclose(file) != 0) {
        if (ok) error = errno ? errno : EIO;
        ok = false;
    }
    return ok;
}

// The numbered backups this process made, by the path they back up, with the
// file each name was given: only a name that still holds that file is ours
// to remove.
struct TOwnBackup {
    std::string m_sName;
    dev_t m_nDevice = 0;
    ino_t m_nInode = 0;
};
std::mutex g_csOwnBackups;
std::map<std::string, TOwnBackup>& OwnNumberedBackups() {
    static auto* own = new std::map<std::string, TOwnBackup>;
    return *own;
}

// A newer backup of `path` is `newest`: a numbered one this process made
// before is no longer needed.
void NoteNewestBackup(const std::string& path, const std::string& newest, bool numbered) {
    std::lock_guard lock(g_csOwnBackups);
    auto& own = OwnNumberedBackups();
    if (auto it = own.find(path); it != own.end() && it->second.m_sName != newest) {
        struct stat now {};
        if (::lstat(it->second.m_sName.c_str(), &now) == 0 && now.st_dev == it->second.m_nDevice &&
            now.st_ino == it->second.m_nInode)
            ::unlink(it->second.m_sName.c_str());
        own.erase(it);
    }
    struct stat made {};
    if (numbered && ::lstat(newest.c_str(), &made) == 0) own[path] = {newest, made.st_dev, made.st_ino};
}

// Gives the file `from` the new name `to`: a hard link, or a copy where the
// file system has none. False when `to` exists already or neither can be made.
bool NewSecondName(const std::string& from, const std::string& to) {
    if (::link(from.c_str(), to.c_str()) == 0) return true;
    if (errno == EEXIST) return false;
    std::error_code ec;
    if (fs::copy_file(from, to, fs::copy_options::none, ec)) return true;
    // A copy cut short must not stand as a backup; one that was there stays.
    if (ec != std::errc::file_exists) RemoveFile(to);
    return false;
}

// The process id of a temporary's name (path + ".tmp<pid>_<n>"); 0 when the
// rest of the name is not of that form.
pid_t TemporaryOwner(const std::string& rest) {
    const size_t underscore = rest.find('_');
    if (underscore == std::string::npos || underscore == 0 || underscore + 1 == rest.size() ||
        rest.find_first_not_of("0123456789_") != std::string::npos || rest.find('_', underscore + 1) != std::string::npos ||
        underscore > 9)
        return 0;
    return pid_t(std::strtol(rest.substr(0, underscore).c_str(), nullptr, 10));
}

} // namespace

bool FileExists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool PathExists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool DirectoryExists(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool RemoveFile(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
    return !fs::exists(path, ec);
}

bool RenameFile(const std::string& from, const std::string& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    return !ec;
}

bool CreateDirectories(const std::string& path, int* error) {
    std::error_code ec;
    fs::create_directories(path, ec);
    const int made = ec.value();
    if (fs::is_directory(path, ec)) return true;
    if (error) *error = made ? made : (ec ? ec.value() : ENOTDIR);
    return false;
}

long long FileSize(const std::string& path) {
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    return ec ? -1 : static_cast<long long>(size);
}

int PathLookupError(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) return 0;
    return errno ? errno : ENOENT;
}

bool CreateEmptyFileIfMissing(const std::string& path) {
    if (FileExists(path)) return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    return std::fclose(file) == 0;
}

std::string NextBackupName(const std::string& path) {
    std::string name = path + ".BAK";
    if (!PathExists(name)) return name;
    for (unsigned n = 1;; ++n) {
        std::string candidate = path + ".BAK" + std::to_string(n);
        if (!PathExists(candidate)) return candidate;
    }
}

std::string MakeBackupFile(const std::string& path) {
    if (!FileExists(path)) return std::string();
    // The second name is made under a temporary name and renamed over the old
    // backup: the old one goes in the same step, and a save beside this one
    // never loses the backup it has just made.
    const std::string second = TemporaryNameFor(path);
    NoteLiveTemporary(second, true);
    std::string backup;
    if (NewSecondName(path, second)) {
        if (RenameFile(second, path + ".BAK")) {
            backup = path + ".BAK";
        } else {
            // An old backup that cannot be replaced stays: the first free number is taken.
            for (unsigned n = 1; n < 100000 && backup.empty(); ++n) {
                const std::string candidate = path + ".BAK" + std::to_string(n);
                if (NewSecondName(second, candidate))
                    backup = candidate;
                else if (PathExists(candidate))
                    continue;
                else
                    break;
            }
        }
        // A rename onto a name of the same file (another save's backup of
        // it) does nothing: the temporary name is still there.
        RemoveFile(second);
    }
    NoteLiveTemporary(second, false);
    if (!backup.empty()) NoteNewestBackup(path, backup, backup != path + ".BAK");
    return backup;
}

void BackupFile(const std::string& path, bool deleteOld) {
    if (!FileExists(path)) return;
    if (deleteOld) RemoveFile(path + ".BAK");
    RenameFile(path, NextBackupName(path));
}

std::string TemporaryNameFor(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    return path + ".tmp" + std::to_string(getpid()) + "_" + std::to_string(counter.fetch_add(1));
}

bool ReadFileBytes(const std::string& path, std::string& out) {
    // A pipe or a device could hold the reader up for ever.
    if (!FileExists(path)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

void RemoveStaleTemporaries(const std::string& named) {
    // The temporaries stand beside the file that a write replaces.
    const std::string path = WriteTargetOf(named);
    const fs::path target(path);
    const std::string stem = target.filename().string() + ".tmp";
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= stem.size() || name.compare(0, stem.size(), stem) != 0) continue;
        const pid_t owner = TemporaryOwner(name.substr(stem.size()));
        if (owner <= 0) continue;
        const std::string temporary = path + name.substr(stem.size() - 4);
        // Another process that still runs may be writing it; one that ended is not.
        const bool stale = owner == getpid() ? !IsLiveTemporary(temporary) : kill(owner, 0) != 0 && errno == ESRCH;
        std::error_code kind;
        if (stale && it->is_regular_file(kind)) RemoveFile(temporary);
    }
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes) {
    AtomicFile file(path);
    return file.Write(bytes.data(), bytes.size()) && file.Commit();
}

std::string WriteTargetOf(const std::string& path) {
    fs::path target(path);
    std::error_code ec;
    // A loop of links ends the walk at a link, which the write then refuses.
    for (int hops = 0; hops < 40 && fs::is_symlink(target, ec); ++hops) {
        const fs::path next = fs::read_symlink(target, ec);
        if (ec) break;
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return target.string();
}

AtomicFile::AtomicFile(const std::string& finalPath, const char* mode)
    : m_sFinalPath(WriteTargetOf(finalPath)), m_sTempPath(TemporaryNameFor(m_sFinalPath)) {
    struct stat old {};
    const bool found = ::lstat(m_sFinalPath.c_str(), &old) == 0;
    // The rename would put a regular file in place of whatever is there: a
    // link left after the walk (a loop), a folder, a pipe or a device is kept.
    if (found && !S_ISREG(old.st_mode)) {
        m_nError = S_ISLNK(old.st_mode) ? ELOOP : S_ISDIR(old.st_mode) ? EISDIR : kNotRegularFileError;
        return;
    }
    const bool replaces = found;
    // A file marked read-only is kept as it is, even for a user whom the
    // system would let write it.
    if (replaces && ((old.st_mode & 0222) == 0 || ::access(m_sFinalPath.c_str(), W_OK) != 0)) {
        m_nError = EPERM;
        return;
    }
    NoteLiveTemporary(m_sTempPath, true);
    // The temporary of a file that is replaced is the user's alone until it
    // has the old file's owner and permissions.
    const int fd =
        ::open(m_sTempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, replaces ? 0600 : 0666);
    if (fd >= 0 && replaces) {
        // The owner first: changing it clears the set-id bits that the mode then sets.
        if ((old.st_uid != ::geteuid() || old.st_gid != ::getegid()) &&
            ::fchown(fd, old.st_uid, old.st_gid) != 0) {
            // Not the user's to give away: the new file is the user's, with the old permissions.
        }
        if (::fchmod(fd, old.st_mode & 07777) != 0) {
            // Left as made, readable and writable by the user alone.
        }
    }
    if (fd >= 0) m_pFile = ::fdopen(fd, mode);
    if (!m_pFile) {
        m_nError = errno ? errno : EIO;
        if (fd >= 0) {
            ::close(fd);
            RemoveFile(m_sTempPath);
        }
        NoteLiveTemporary(m_sTempPath, false);
    }
}

AtomicFile::~AtomicFile() { Abandon(); }

bool AtomicFile::Write(const void* data, size_t size) {
    if (!m_pFile) return false;
    if (size == 0 || std::fwrite(data, 1, size, m_pFile) == size) return true;
    if (!m_nError) m_nError = errno ? errno : EIO;
    return false;
}

bool AtomicFile::Commit(bool keepBackup) {
    if (!m_pFile) return false;
    bool ok = FinishFile(m_pFile, m_nError);
    m_pFile = nullptr;
    // The backup is a second name of the old file, made before the rename
    // replaces the file at the path in one step: whenever the program stops,
    // the path holds a whole file, the old or the new.
    if (ok && keepBackup) MakeBackupFile(m_sFinalPath);
    if (ok && ::rename(m_sTempPath.c_str(), m_sFinalPath.c_str()) != 0) {
        m_nError = errno;
        ok = false;
    }
    if (!ok) RemoveFile(m_sTempPath);
    NoteLiveTemporary(m_sTempPath, false);
    return ok;
}

void AtomicFile::Abandon() {
    if (m_pFile) {
        std::fclose(m_pFile);
        m_pFile = nullptr;
        RemoveFile(m_sTempPath);
        NoteLiveTemporary(m_sTempPath, false);
    }
}

} // namespace platform

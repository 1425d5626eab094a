#include "platform/files.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <system_error>

#include <signal.h>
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
// follows never names a file whose data a crash could still lose.
bool FinishFile(std::FILE* file) {
    bool ok = std::fflush(file) == 0 && !std::ferror(file);
    ok = ok && fsync(fileno(file)) == 0;
    return (std::fclose(file) == 0) && ok;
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

bool CreateDirectories(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    return fs::is_directory(path, ec);
}

long long FileSize(const std::string& path) {
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    return ec ? -1 : static_cast<long long>(size);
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
    RemoveFile(path + ".BAK");
    const std::string backup = NextBackupName(path);
    // A second name of the same file: the path itself is never left without it.
    std::error_code ec;
    fs::create_hard_link(path, backup, ec);
    if (ec) {
        ec.clear();
        fs::copy_file(path, backup, ec);
        if (ec) {
            RemoveFile(backup);
            return std::string();
        }
    }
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

void RemoveStaleTemporaries(const std::string& path) {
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

AtomicFile::AtomicFile(const std::string& finalPath, const char* mode)
    : m_sFinalPath(finalPath), m_sTempPath(TemporaryNameFor(finalPath)) {
    NoteLiveTemporary(m_sTempPath, true);
    m_pFile = std::fopen(m_sTempPath.c_str(), mode);
    if (!m_pFile) NoteLiveTemporary(m_sTempPath, false);
}

AtomicFile::~AtomicFile() { Abandon(); }

bool AtomicFile::Write(const void* data, size_t size) {
    return m_pFile && (size == 0 || std::fwrite(data, 1, size, m_pFile) == size);
}

bool AtomicFile::Commit(bool keepBackup) {
    if (!m_pFile) return false;
    bool ok = FinishFile(m_pFile);
    m_pFile = nullptr;
    // The backup is a second name of the old file, made before the rename
    // replaces the file at the path in one step: whenever the program stops,
    // the path holds a whole file, the old or the new.
    if (ok && keepBackup) MakeBackupFile(m_sFinalPath);
    if (ok) ok = RenameFile(m_sTempPath, m_sFinalPath);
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

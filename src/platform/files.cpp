#include "platform/files.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {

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
    if (!FileExists(name)) return name;
    for (unsigned n = 1;; ++n) {
        std::string candidate = path + ".BAK" + std::to_string(n);
        if (!FileExists(candidate)) return candidate;
    }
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
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes) {
    std::string temp = TemporaryNameFor(path);
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = (std::fflush(f) == 0) && ok;
    ok = (std::fclose(f) == 0) && ok;
    if (ok) ok = RenameFile(temp, path);
    if (!ok) RemoveFile(temp);
    return ok;
}

AtomicFile::AtomicFile(const std::string& finalPath, const char* mode)
    : m_sFinalPath(finalPath), m_sTempPath(TemporaryNameFor(finalPath)) {
    m_pFile = std::fopen(m_sTempPath.c_str(), mode);
}

AtomicFile::~AtomicFile() { Abandon(); }

bool AtomicFile::Write(const void* data, size_t size) {
    return m_pFile && (size == 0 || std::fwrite(data, 1, size, m_pFile) == size);
}

bool AtomicFile::Commit(bool keepBackup) {
    if (!m_pFile) return false;
    bool ok = std::fflush(m_pFile) == 0 && !std::ferror(m_pFile);
    ok = (std::fclose(m_pFile) == 0) && ok;
    m_pFile = nullptr;
    if (ok) {
        std::string backup;
        if (keepBackup && FileExists(m_sFinalPath)) {
            RemoveFile(m_sFinalPath + ".BAK");
            backup = m_sFinalPath + ".BAK";
            if (!RenameFile(m_sFinalPath, backup)) backup.clear();
        }
        ok = RenameFile(m_sTempPath, m_sFinalPath);
        if (!ok && !backup.empty()) RenameFile(backup, m_sFinalPath);
    }
    if (!ok) RemoveFile(m_sTempPath);
    return ok;
}

void AtomicFile::Abandon() {
    if (m_pFile) {
        std::fclose(m_pFile);
        m_pFile = nullptr;
    }
    if (!m_sTempPath.empty() && PathExists(m_sTempPath)) RemoveFile(m_sTempPath);
}

} // namespace platform

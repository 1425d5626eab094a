// File-system helpers: existence, removal, renaming, backup names and
// writing through a temporary file so that a failed write never replaces
// the only good copy.
#pragma once
#include <cstdio>
#include <string>

namespace platform {

bool FileExists(const std::string& path);       // a regular file (not a folder)
bool PathExists(const std::string& path);       // anything
bool DirectoryExists(const std::string& path);
bool RemoveFile(const std::string& path);       // true when it is gone afterwards
bool RenameFile(const std::string& from, const std::string& to); // replaces `to`
bool CreateDirectories(const std::string& path);
long long FileSize(const std::string& path);    // -1 when it cannot be read
// Creates an empty file; false when a file of that name exists already or
// it cannot be made.
bool CreateEmptyFileIfMissing(const std::string& path);

// The name a backup of `path` gets: path + ".BAK"; when a file of that name
// still exists, path + ".BAK1", ".BAK2", ... the first free one.
std::string NextBackupName(const std::string& path);

// Moves an existing file to its backup name. With deleteOld set, an existing
// path + ".BAK" is removed first. Does nothing unless `path` is a regular
// file; a failed move is not reported.
void BackupFile(const std::string& path, bool deleteOld);

// A temporary name beside `path` in the same folder (so a rename is atomic).
std::string TemporaryNameFor(const std::string& path);

// Reads a whole file as bytes; false when it cannot be opened or read.
bool ReadFileBytes(const std::string& path, std::string& out);
// Writes bytes to a temporary file beside `path`, checks the write and the
// close, then renames it over `path`. On failure the temporary is removed,
// `path` is left as it was, and false is returned.
bool WriteFileAtomically(const std::string& path, const std::string& bytes);

// A file written under a temporary name beside its final name and renamed
// over it only by Commit, so a failed or abandoned write never leaves a
// partial file under the final name. Without Commit the temporary is removed.
class AtomicFile {
  public:
    explicit AtomicFile(const std::string& finalPath, const char* mode = "wb");
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool IsOpen() const { return m_pFile != nullptr; }
    std::FILE* Get() const { return m_pFile; }
    bool Write(const void* data, size_t size);
    // Flushes and closes the temporary, then (with keepBackup) moves an
    // existing file of the final name to its ".BAK", and renames the
    // temporary over the final name. A failed rename puts the backup back.
    bool Commit(bool keepBackup = false);
    // Closes and removes the temporary.
    void Abandon();

  private:
    std::string m_sFinalPath;
    std::string m_sTempPath;
    std::FILE* m_pFile = nullptr;
};

} // namespace platform

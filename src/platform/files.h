// File-system helpers: existence, removal, renaming, backups and writing
// through a temporary file, so that a failed or killed write never replaces
// the only good copy.
#pragma once
#include <cerrno>
#include <cstdio>
#include <string>

namespace platform {

bool FileExists(const std::string& path);       // a regular file (not a folder)
bool PathExists(const std::string& path);       // anything
bool DirectoryExists(const std::string& path);
bool RemoveFile(const std::string& path);       // true when it is gone afterwards
bool RenameFile(const std::string& from, const std::string& to); // replaces `to`
// False when the folder is not there afterwards; `error` then gets why (errno).
bool CreateDirectories(const std::string& path, int* error = nullptr);
long long FileSize(const std::string& path);    // -1 when it cannot be read
// 0 when the path names something (of any kind), else why it cannot be
// looked up, as errno: ENOENT nothing there, ENAMETOOLONG, ENOTDIR, EACCES, ELOOP ...
int PathLookupError(const std::string& path);
// Creates an empty file; false when a file of that name exists already or
// it cannot be made.
bool CreateEmptyFileIfMissing(const std::string& path);

// The name a backup of `path` gets: path + ".BAK"; when that name is still
// taken, path + ".BAK1", ".BAK2", ... the first free one.
std::string NextBackupName(const std::string& path);

// Keeps an existing file as its backup without taking it from its path: the
// file gets the second name path + ".BAK" in place of an old backup (or, when
// that one cannot be replaced, the first free ".BAK1", ".BAK2" ...) as a hard
// link, or as a copy where the file system has none. A backup is replaced in
// one step, so a save beside this one never finds its own backup gone; of the
// numbered ones, only those this process made are removed, once a newer
// backup of the path is made. Returns the backup's name; empty when there was
// no file or no backup could be made.
std::string MakeBackupFile(const std::string& path);

// Moves an existing file to its backup name. With deleteOld set, an existing
// path + ".BAK" is removed first. Does nothing unless `path` is a regular
// file; a failed move is not reported.
void BackupFile(const std::string& path, bool deleteOld);

// A temporary name beside `path` in the same folder (so a rename is atomic):
// path + ".tmp<process id>_<n>".
std::string TemporaryNameFor(const std::string& path);
// Removes the temporaries of `path` that no write owns any more: those of a
// process that has ended (a save killed half-way), and those of this process
// that none of its writes holds.
void RemoveStaleTemporaries(const std::string& path);

// Reads a whole file as bytes; false when it cannot be opened or read, or
// is not a regular file (a pipe, a device, a folder).
bool ReadFileBytes(const std::string& path, std::string& out);
// Writes bytes to a temporary file beside `path`, checks the write, the
// flush to the disk and the close, then renames it over `path`. On failure
// the temporary is removed, `path` is left as it was, and false is returned.
bool WriteFileAtomically(const std::string& path, const std::string& bytes);

// The file a write to `path` replaces: a symbolic link's target (links
// followed one by one, relative ones from their own folder), else the path.
std::string WriteTargetOf(const std::string& path);

// The error of a write refused because its path is no regular file (a pipe,
// a device, a socket): the write would replace it with one.
constexpr int kNotRegularFileError = EINVAL;

// A file written under a temporary name beside its final name and renamed
// over it only by Commit, so a failed or abandoned write never leaves a
// partial file under the final name. Without Commit the temporary is removed.
// A path that is a symbolic link is written at the link's target (the link
// stays), and a file that is replaced keeps its permissions and, where the
// user may set it, its owner. A file marked read-only (no write permission
// for anyone) or one the user may not write is refused: nothing is opened
// and Error() is EPERM. So is a path that is no regular file: a folder
// (EISDIR), a pipe or a device (kNotRegularFileError), a loop of links (ELOOP).
class AtomicFile {
  public:
    explicit AtomicFile(const std::string& finalPath, const char* mode = "wb");
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool IsOpen() const { return m_pFile != nullptr; }
    std::FILE* Get() const { return m_pFile; }
    bool Write(const void* data, size_t size);
    // Flushes the temporary to the disk and closes it, then (with
    // keepBackup) gives an existing file of the final name its backup name
    // as well (MakeBackupFile), and renames the temporary over the final
    // name: the final name holds the old file or the new one at every
    // moment. On failure the temporary is removed and false returned.
    bool Commit(bool keepBackup = false);
    // Closes and removes the temporary.
    void Abandon();
    // Why the write failed: EPERM for a file refused as read-only, the
    // refusals of what is no regular file above, else the
    // errno of the step that failed (creating the temporary, writing,
    // flushing, renaming); 0 while nothing failed.
    int Error() const { return m_nError; }

  private:
    std::string m_sFinalPath;
    std::string m_sTempPath;
    std::FILE* m_pFile = nullptr;
    int m_nError = 0;
};

} // namespace platform

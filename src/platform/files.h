// File-system helpers: existence, removal, renaming, backup names and
// writing through a temporary file so that a failed write never replaces
// the only good copy.
#pragma once
#include <string>

namespace platform {

bool FileExists(const std::string& path);       // a regular file (not a folder)
bool PathExists(const std::string& path);       // anything
bool DirectoryExists(const std::string& path);
bool RemoveFile(const std::string& path);       // true when it is gone afterwards
bool RenameFile(const std::string& from, const std::string& to); // replaces `to`
bool CreateDirectories(const std::string& path);
long long FileSize(const std::string& path);    // -1 when it cannot be read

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

} // namespace platform

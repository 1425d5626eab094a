// The open collection's file on disk: its path, folder and last-write time,
// the watch on its folder, and the reload when another program changed it.
#pragma once
#include <cstdint>
#include <string>

namespace shell {

// The last-write time of a file (nanoseconds), 0 when it cannot be read.
uint64_t GetFileLastWriteTime(const std::string& path);

// Stops the current watch, stores the path, watches it again and remembers
// the file as it is now.
void SetProblemFilePath(const std::string& path);
// Reads the file's time, derives its folder and starts a new watch on it
// (ending the previous one).
void WatchProblemFile();
// Keeps what the open file is on disk now (its time, size and inode), as the
// program has just read or written it.
void RememberProblemFileOnDisk();
// True when the open file is on disk but no longer the one the program last
// read or wrote: another program has changed or replaced it since.
bool ProblemFileChangedOnDisk();
// Ends the watch (the program writes the file itself meanwhile).
void CloseProblemFileWatch();
// The stored last-write time, the folder and the file name.
uint64_t WatchedFileTime();
std::string WatchedFolder();
std::string WatchedFileName();
// Called on the watch's own thread when the file was reported changed: the
// window posts the poll below to its own thread, so the question comes at once.
using TProblemFileChangeHook = void (*)();
void SetProblemFileChangeHook(TProblemFileChangeHook hook);
// Routes the engine's watch calls (around its own saves) to this watch.
void InstallProblemFileWatchHooks();

// Why a file cannot be opened for reading, in the user's language (no such
// file, a folder, no permission, the system's reason); empty when it can.
std::string UnreadableFileReason(const std::string& path);
// The reader's error for a collection file, followed, when the file cannot
// be opened at all, by why in the user's language (no such file, a folder,
// no permission), so that the box says more than the name.
std::string WithUnreadableFileReason(const std::string& error, const std::string& path);

// Re-reads the open file; on any failure the old problems stay, count as
// unsaved, and the error is shown.
void ReloadProblemFile();

// The main loop's poll between two events: skipped while anything that
// reads the collection runs (`busy`); when the watch saw a change of the
// file's last-write time, warns (unsaved changes) or offers to reload.
// Returns true when the file had changed.
bool PollProblemFileChange(bool busy);

} // namespace shell

// Collection files (".cp"): reading a whole file into the open collection,
// writing the collection back with a backup of the old file, the template of
// a new collection, temporary one-problem files for another instance of the
// program, and the search for a problem with the same start position.
//
// Paths are UTF-8. Errors: WideMessageError for files that cannot be opened
// or written; the parser's NotationError (or ChessException) for the text,
// with "\nwhen loading file " and the path added.
#pragma once
#include <cstdint>
#include <string>

#include "problems/problem_collection.h"
#include "problems/text_helpers.h"

// Reads the file into the collection (adding to what it holds; a problem whose
// id comes again replaces the earlier one). With createIfMissing a path where
// no file exists first gets the template of a new collection.
void LoadProblemFile(const std::string& path, TProblemCollection& collection, bool createIfMissing);

// The same for a collection text already read from `path` (which the error
// messages name).
void LoadProblemText(const std::string& text, const std::string& path, TProblemCollection& collection);

// Writes every problem in ascending id order and keeps the old file as its
// backup (platform::MakeBackupFile). The text is checked first, so that every
// file written loads again; the file is written under a temporary name and
// renamed over the old one only when complete, so the path always holds a
// whole file, and temporaries that a killed save left are removed. In
// comment-compatibility mode the path with a final 'x' gets the variants'
// comments and the plain path a copy without them.
// A file that cannot be written throws CollectionWriteError.
void WriteProblemFile(const std::string& path, const TProblemCollection& collection);

// The error of a collection file that could not be written: the message
// names the file and says why; the reason (empty, or lines that each start
// with "\n") is kept apart too, for a box that names the file itself.
class CollectionWriteError : public WideMessageError {
  public:
    CollectionWriteError(const std::wstring& message, const std::wstring& reason)
        : WideMessageError(message), m_sReason(reason) {}
    std::wstring m_sReason;
};

// The template of a new collection (problem 1, #2, Ke1 and Ke8). ask 0: never
// replace an existing file; 1: ask the user first; other: replace. True when
// every file was written.
bool CreateNewProblemFile(const std::string& path, void* ownerWindow, int ask);

// Writes `text` (one entry) into the first free "./tmp/<name><k>.cp" (with a
// final 'x' when addX); `name` becomes that path. False when it cannot be written.
bool AppendProblemToTmpFile(std::string& name, const std::wstring& text, bool addX);

// "<id>. <stipulation> <description>" of the first other problem (ascending
// id) whose start position holds the same 64 squares; empty when none.
std::wstring FindProblemWithSamePosition(const TProblemCollection& collection, uint32_t id);

// The path with a final 'x' added (add) or removed (not add).
std::string SetCompatibilitySuffix(std::string path, bool add);

// A file read as text: CR LF becomes LF and a byte 0x1A ends the text.
bool ReadTextFile(const std::string& path, std::string& text);
std::string FromTextMode(std::string bytes);

// The window's change notification on the collection's folder: stopped while
// the program writes the file itself and started again afterwards.
using TProblemFileWatchHook = void (*)();
void SetProblemFileWatchHooks(TProblemFileWatchHook stop, TProblemFileWatchHook watch);
void StopWatchingProblemFile();
void WatchProblemFile();

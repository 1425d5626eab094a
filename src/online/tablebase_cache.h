// The answers of the online tablebase kept for the life of the process (a map
// from FEN text, '_' for blanks) and on disk (one cache file per problem,
// named after its root position, appended to as answers arrive), the cached
// query that runs one lookup end to end, and the lookup threads.
#pragma once
#include <cstdint>
#include <string>

#include "chess/board/board.h"
#include "chess/board/position_id.h"
#include "online/tablebase_answer.h"

// Called once per query with the FEN text ('_' for blanks) and the result
// code (0 no answer, 1 new answer, 2 already known). No lock of the cache is
// held during the call, so the callback may take the window's locks.
using TLookupAnsweredCallback = void (*)(const char* positionText, uint8_t code);

// The cache folder (default "./SavedTmpSyzygyData/"; tests point it elsewhere;
// the program never creates it).
void SetLiChessCacheFolder(const std::string& folder);
// Folder + six-bit text of the squares + "." + its upper-case mask + ".lichess".
std::string GetLichessCacheFileName(const TChessboardId& id);
// The cache file of a root position.
std::string LiChessCacheFileOf(const TChessboard& root);

// A copy of the map's answer for the node's position (the fullmove number is
// ignored); false when the position was never asked. A copy, because a clear,
// a file read or a finished query may replace the entry at any time.
bool FindKnownPositionByFen(const TChessboard& node, TLiChessResult& answer);
void ClearLiChessCache();
size_t LiChessCacheEntryCount();

// One record of a cache file; empty when the answer has no move list or more
// than 255 entries (such answers are never stored).
std::string EncodeLiChessCacheRecord(const std::string& fen, const TLiChessResult& answer);
// Appends the answer's record to the root's cache file in one write; false
// (nothing written) for a second instance or when the file cannot be opened
// (reported once per file name).
bool AppendLiChessCacheRecord(const std::string& fen, const TLiChessResult& answer,
                              const std::string& cacheFile);
// Reads the cache file into the map (a record replaces an entry of its FEN).
// False without a message when there is no file; false with "Error reading
// file " when a record is malformed (a short tail, two move counts that
// differ, a bad position or value with checks on); the records before it stay.
// With checks on, entries whose move is illegal in their position are dropped.
bool ReadLiChessCacheFile(const std::string& cacheFile, bool checks);
bool ReadLiChessCacheFile(void* owner, const TChessboard* root, bool checks);

// The cached query of one position; the caller has taken the lookup slot,
// which the query releases exactly once however it ends. Returns the code
// also given to the callback (which may be null).
uint8_t QueryTablebaseCached(std::string fen, const std::string& cacheFile, TLookupAnsweredCallback callback);

// Starts a lookup thread for the node's position: 0 not started (lookups off,
// more than seven men, shutting down), 1 started, 255 the lookup slot stayed
// busy. The root position of the node's search names the cache file.
uint8_t StartLiChessLookupThread(const TChessboard* node, TLookupAnsweredCallback callback);
// Waits for every lookup thread started so far.
void JoinLiChessLookupThreads();
// Refuses new lookup threads and waits for the running ones (at exit).
void ShutdownLiChessLookups();

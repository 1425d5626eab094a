// Services of the online tablebase client that the solve entry uses.
// interim: the client is not built; no lookup is started.
#pragma once
#include <cstdint>
#include <string>

struct TChessboard;

using TLookupAnsweredCallback = void (*)(const char* positionText);

// interim: 0 (the conditions for a lookup never hold, nothing is started and
// the lookup slot is never taken; a real start takes it with
// TryTakeLiChessLookupSlot).
uint8_t StartLiChessLookupThread(TChessboard* node, TLookupAnsweredCallback callback);
// interim: no cache file is read.
void ReadLiChessCacheFile(int flags, const TChessboard* board, int mode);
// interim: there is no in-memory cache to clear.
void ClearLiChessCache();

// The cached query of one position, run in the calling thread; the caller has
// taken the lookup slot, and the query releases it exactly once however it ends.
// interim: no client, answer map or cache file exists; the answer stays
// unknown (nothing is stored) and the slot is released.
void QueryTablebaseCached(const std::string& fen, TChessboard* node);

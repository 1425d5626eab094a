// Services of the online tablebase client that the solve entry uses.
// interim: the client is not built; no lookup is started.
#pragma once
#include <cstdint>

struct TChessboard;

using TLookupAnsweredCallback = void (*)(const char* positionText);

// interim: 0 (the conditions for a lookup never hold, nothing is started).
uint8_t StartLiChessLookupThread(TChessboard* node, TLookupAnsweredCallback callback);
// interim: no cache file is read.
void ReadLiChessCacheFile(int flags, const TChessboard* board, int mode);
// interim: there is no in-memory cache to clear.
void ClearLiChessCache();

#include "online/lichess_interim.h"

uint8_t StartLiChessLookupThread(TChessboard*, TLookupAnsweredCallback) { return 0; }
void ReadLiChessCacheFile(int, const TChessboard*, int) {}
void ClearLiChessCache() {}

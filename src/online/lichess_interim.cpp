#include "online/lichess_interim.h"

#include "online/lookup_slot.h"

uint8_t StartLiChessLookupThread(TChessboard*, TLookupAnsweredCallback) { return 0; }
void ReadLiChessCacheFile(int, const TChessboard*, int) {}
void ClearLiChessCache() {}

void QueryTablebaseCached(const std::string&, TChessboard*) {
    TLiChessSlotRelease release;
}

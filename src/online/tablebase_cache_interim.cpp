#include "online/tablebase_cache_interim.h"

const TLiChessResult* FindKnownPositionByFen(const TChessboard&) {
    return nullptr;
}

#include "search/findmate/search_interim.h"

#include <cstring>

#include "chess/board/board.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/legality.h"

int8_t FindMateWithPlies(TChessboard*, int) {
    return 0;
}

int ListWhiteMovesToSquare(TChessboard* node, int square, TMove* moves) {
    TMove all[248] = {};
    uint8_t n = FilterLegalWhiteMoves(*node, all, uint8_t(GenerateWhiteSearchMoves(*node, all)));
    int count = 0;
    for (int i = 0; i < n; ++i)
        if (all[i].to == square) moves[count++] = all[i];
    return count;
}

int8_t RateKingRouteSquare(TChessboard*, int file, int rank, int targetFile, int targetRank,
                           const TPositionCacheEntry* entry, uint8_t* path, int,
                           const KingRouteOutputMap* outputMap, uint8_t) {
    if (!OnBoard(file, rank) || !OnBoard(targetFile, targetRank)) return -1;
    const int start = SquareOf(file, rank), target = SquareOf(targetFile, targetRank);
    int8_t parent[64];
    std::memset(parent, -1, sizeof parent);
    int queue[64], head = 0, tail = 0;
    bool seen[64] = {};
    queue[tail++] = start;
    seen[start] = true;
    while (head < tail) {
        int sq = queue[head++];
        if (sq == target) {
            int route[64], n = 0;
            for (int s = sq; s != -1; s = parent[s])
                route[n++] = s;
            for (int i = 0; i < n; ++i)
                path[i] = uint8_t(route[n - 1 - i]);
            return int8_t(n);
        }
        const SquareList23* steps = nullptr;
        if (outputMap) {
            auto it = outputMap->find(uint8_t(sq));
            if (it != outputMap->end()) steps = &it->second;
        }
        for (int df = -1; df <= 1; ++df)
            for (int dr = -1; dr <= 1; ++dr) {
                int f = FileOf(sq) + df, r = RankOf(sq) + dr;
                if ((df == 0 && dr == 0) || !OnBoard(f, r)) continue;
                int n = SquareOf(f, r);
                if (seen[n] || (n != target && entry->m_aSquareMap[n] <= 0)) continue;
                if (steps && !steps->Contains(uint8_t(n))) continue;
                seen[n] = true;
                parent[n] = int8_t(sq);
                queue[tail++] = n;
            }
    }
    return -1;
}

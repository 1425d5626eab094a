#include "search/analysers/kings/route_distance.h"

#include <cstring>

uint8_t GetRouteDistance(const TChessboard& node, uint8_t* distanceMap, int start, int target) {
    std::memset(distanceMap, 255, 64);
    if (start < 0 || start > 63) return 255;
    uint8_t queue[64];
    int head = 0, tail = 0;
    distanceMap[start] = 0;
    queue[tail++] = uint8_t(start);
    static constexpr int kDirs[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    while (head < tail) {
        const int s = queue[head++];
        for (const auto& d : kDirs) {
            int f = FileOf(s) + d[0], r = RankOf(s) + d[1];
            while (OnBoard(f, r)) {
                const int t = SquareOf(f, r);
                // The target is reached even when a man stands on it.
                if (t == target && distanceMap[t] == 255) distanceMap[t] = uint8_t(distanceMap[s] + 1);
                if (node.m_aBoard[t] != EMPTY) break;
                if (distanceMap[t] == 255) {
                    distanceMap[t] = uint8_t(distanceMap[s] + 1);
                    queue[tail++] = uint8_t(t);
                }
                f += d[0];
                r += d[1];
            }
        }
    }
    return target >= 0 && target < 64 ? distanceMap[target] : 255;
}

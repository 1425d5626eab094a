#include "search/ordering/endgame/endgame_pass_facts2_needs_interim.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/queries/square_finders.h"

uint8_t BlackKingStepsToBishop(const TChessboard& node, int bishopSquare, int queenSquare) {
    if (bishopSquare < 0 || bishopSquare > 63) return 255;
    const int king = node.BlackKingSquare();
    const int colour = SquareColour(bishopSquare);
    auto isTarget = [&](int s) { return SquareColour(s) == colour && KingDistance(s, king) == 1; };
    auto isFree = [&](int s) { return node.m_aBoard[s] == EMPTY || s == queenSquare; };
    uint8_t dist[64];
    for (uint8_t& d : dist)
        d = 255;
    uint8_t queue[64];
    int head = 0, tail = 0;
    dist[bishopSquare] = 0;
    queue[tail++] = uint8_t(bishopSquare);
    static constexpr int kDf[4] = {1, 1, -1, -1}, kDr[4] = {1, -1, 1, -1};
    while (head < tail) {
        const int s = queue[head++];
        if (isTarget(s)) return dist[s];
        for (int d = 0; d < 4; ++d) {
            for (int f = FileOf(s) + kDf[d], r = RankOf(s) + kDr[d]; OnBoard(f, r); f += kDf[d], r += kDr[d]) {
                const int t = SquareOf(f, r);
                if (!isFree(t)) break;
                if (dist[t] != 255) continue;
                dist[t] = uint8_t(dist[s] + 1);
                queue[tail++] = uint8_t(t);
            }
        }
    }
    return 255;
}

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

bool WhiteCanWinPieceNow(const TChessboard& node) {
    const int king = node.WhiteKingSquare();
    const bool inCheck = node.m_chWhiteCheck != -1;
    for (int s = 0; s < 64; ++s) {
        const uint8_t code = node.m_aBoard[s];
        if (!IsBlackPiece(code) || code == BK || code == BP) continue;
        const bool defended = IsSquareAttackedByBlack(node, FileOf(s), RankOf(s)) != 0;
        if (inCheck) {
            if (KingDistance(s, king) == 1 && !defended) return true;
            continue;
        }
        uint8_t attackers[16];
        const int n = FindWhiteAttackersOfSquare(node, FileOf(s), RankOf(s), attackers);
        for (int i = 0; i < n; ++i) {
            const uint8_t from = attackers[i] & 0x3F;
            const uint8_t attacker = node.m_aBoard[from];
            if (attacker == WK) {
                if (!defended) return true;
            } else if (!defended || PieceValue(attacker) < PieceValue(code)) {
                return true;
            }
        }
    }
    return false;
}

#include "search/analysers/black_move_possible_interim.h"

#include "chess/board/attacks.h"
#include "chess/movegen/movegen_black.h"

uint8_t IsBlackMovePossible(TChessboard& node, int from, int to, int) {
    TMove list[32];
    const uint8_t n = GenerateBlackPieceMoves(node, from, list);
    for (int i = 0; i < n; ++i) {
        if (list[i].to != to) continue;
        if (node.m_aBoard[from] != BK) return 1;
        return IsAttackedByWhiteWithout(node, to & 7, to >> 3, from) ? 0 : 1;
    }
    return 0;
}

#include "search/ordering/white_move_setup_facts.h"

#include "chess/board/attacks.h"
#include "chess/board/heuristic_bits.h"

int CountBlackMenAroundKing(const TChessboard& node) {
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    int men = 0;
    for (int r = kr - 1; r <= kr + 1; ++r)
        for (int f = kf - 1; f <= kf + 1; ++f) {
            if (!OnBoard(f, r)) continue;
            const uint8_t code = node.At(f, r);
            men += IsBlackPiece(code) && (code & KIND_MASK) != PAWN;
        }
    return men;
}

bool HasKingConfiningHeuristic(const TChessboard& node, bool withSurrounded) {
    if (node.m_nHeuristics & (SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE)) return true;
    return withSurrounded && (node.m_nHeuristics & SH_ASSERTBLACKKINGSURROUNDED);
}

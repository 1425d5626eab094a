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

bool ListHoldsBlackRookOrQueen(const TChessboard& node, const uint8_t* squares, int count) {
    for (int i = 0; i < count; ++i)
        if (squares[i] < 64 && IsBlackRookOrQueen(node.m_aBoard[squares[i]])) return true;
    return false;
}

bool HasKingConfiningHeuristic(const TChessboard& node, bool withSurrounded) {
    if (node.m_nHeuristics & (SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE)) return true;
    return withSurrounded && (node.m_nHeuristics & SH_ASSERTBLACKKINGSURROUNDED);
}

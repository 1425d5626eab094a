#include "solver/root/one_colour.h"

#include "chess/board/board.h"
#include "chess/board/heuristic_bits.h"
#include "chess/movegen/movegen_black.h"
#include "chess/predicates/heuristic_tests/one_colour_play.h"
#include "chess/predicates/heuristic_tests/subproblem_key.h"
#include "problems/problem.h"

namespace {

int FindPiece(const TChessboard& node, uint8_t code) {
    for (int s = 0; s < 64; ++s)
        if (node.m_aBoard[s] == code) return s;
    return -1;
}

} // namespace

bool TestOneColourPlay(TChessboard* node) {
    TChessboard& b = *node;
    if (!(b.m_nHeuristics & SH_ONECOLORPLAYPOSSIBLE) || !b.m_bSlotsComplete || (b.m_nColorPlay & 3)) return false;
    const bool played = b.m_pProblem && b.m_pProblem->m_bFromPlayedPosition;
    if (b.m_nPlies == b.m_nRootPlies && !played) return false;
    if (b.m_nPlies <= 12) return false;
    const uint8_t* n = b.m_aPieceCounts;
    if (n[CNT_WQ] || n[CNT_BQ] || n[CNT_WR] || n[CNT_BR] || n[CNT_BN]) return false;
    if (n[CNT_WB] != 1 || n[CNT_BB] != 1 || b.m_chWhiteCheck != -1) return false;
    const int whiteBishop = FindPiece(b, WB), blackBishop = FindPiece(b, BB);
    if (whiteBishop < 0 || blackBishop < 0) return false;
    const int w = SquareColour(whiteBishop);
    if (SquareColour(blackBishop) == w) return false;
    if (b.m_nHeuristics & SH_DONTLETFIGUREUNBLOCK)
        for (uint8_t s : b.m_aFigureSquares)
            if (s == blackBishop) return false;
    if (n[CNT_BP]) {
        TMove moves[32];
        if (GenerateBlackPieceMoves(b, blackBishop, moves) < 5) return false;
    }
    if (!IsBishopDetachable(b, blackBishop) || SquareColour(b.WhiteKingSquare()) != w ||
        !IsWhiteKnightCoveringBlackKing(b) || !ArePawnsOnOneSquareColour(b, w))
        return false;
    if (n[CNT_WN]) {
        if (SquareColour(b.m_aWhitePieceSquares[SLOT_N0]) != w) return false;
        if (n[CNT_WN] > 1 && SquareColour(b.m_aWhitePieceSquares[SLOT_N1]) != w) return false;
        if (!CanWhiteKnightReachBlackKing(b)) return false;
    }
    return true;
}

void ApplyOneColourPlay(TChessboard* node) {
    const int whiteBishop = FindPiece(*node, WB);
    const int blackBishop = FindPiece(*node, BB);
    node->m_nColorPlay = uint8_t((node->m_nColorPlay & ~3) | (SquareColour(whiteBishop) == 1 ? 1 : 2));
    node->m_nSubproblemKey = GetSubproblemKey(node);
    if (blackBishop >= 0) {
        node->m_aBoard[blackBishop] = EMPTY;
        --node->m_aPieceCounts[CNT_BB];
    }
}

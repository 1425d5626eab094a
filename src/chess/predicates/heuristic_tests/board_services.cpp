#include "chess/predicates/heuristic_tests/board_services.h"

#include "chess/board/attacks.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/lines.h"
#include "chess/board/search_data.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/captures/captures.h"

bool CanWhitePieceMove(TChessboard& node, int square) {
    if (!IsWhitePiece(node.m_aBoard[square])) return false;
    TMove moves[32];
    const uint8_t count = GenerateWhitePieceMoves(node, square, moves);
    return count && FilterLegalWhiteMoves(node, moves, count) != 0;
}

bool IsSquareCoveredByUnblockFigure(const TChessboard& node, int square) {
    if (!node.m_pSearchData) return false;
    const int figures = node.m_pSearchData->m_nUnblockFigures;
    for (int i = 0; i < figures && i < 8; ++i) {
        const int t = node.m_aFigureSquares[i];
        if (t >= 64 || t == square || !IsBlackPiece(node.m_aBoard[t])) continue;
        if (!PieceAttacksSquare(node, square, t)) continue;
        if (!MoveExposesBlackKing(node, FileOf(t), RankOf(t), FileOf(square), RankOf(square))) return true;
    }
    return false;
}

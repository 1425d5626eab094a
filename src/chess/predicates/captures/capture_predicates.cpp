#include "chess/predicates/captures/capture_predicates.h"

#include "chess/board/lines.h"
#include "chess/predicates/captures/captures.h"

bool CanWhiteCaptureBlackQueen(TChessboard& node) {
    if (node.m_aPieceCounts[CNT_BQ] != 1) return false;
    int queen = -1;
    for (int s = 0; s < 64 && queen < 0; ++s)
        if (node.m_aBoard[s] == BQ) queen = s;
    if (queen < 0 || !board_geometry::OnSameDiagonal(queen, node.m_LastMove.from)) return false;
    return CanWhiteCaptureOn(node, queen & 7, queen >> 3);
}

bool CanWhitePawnTakeOnSquare(const TChessboard& node, int square) {
    if (square < 16 || square > 63) return false;
    const int check = node.m_chWhiteCheck;
    if (check >= 0 && check != square) return false;
    const uint8_t* a = node.m_aBoard;
    const int file = square & 7, rank = square >> 3;
    for (int side : {-1, 1}) {
        const int f = file + side;
        if (f >= 0 && f < 8 && a[square - 8 + side] == WP &&
            !MoveExposesWhiteKing(node, f, rank - 1, file, rank))
            return true;
    }
    const TMove& last = node.m_LastMove;
    if (rank != 4 || a[square] != BP || !node.m_pPrev || last.to != square || last.from != square + 16)
        return false;
    for (int side : {-1, 1}) {
        const int f = file + side;
        if (f >= 0 && f < 8 && a[square + side] == WP && !MoveExposesWhiteKing(node, f, 4, file, 5))
            return true;
    }
    return false;
}

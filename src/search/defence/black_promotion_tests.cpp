#include "search/defence/black_promotion_tests.h"

#include <cstdlib>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/square_lists.h"
#include "search/probes/square_geometry.h"

namespace {
bool SharesLine(int a, int b) {
    const int df = std::abs(FileOf(a) - FileOf(b)), dr = std::abs(RankOf(a) - RankOf(b));
    return df == 0 || dr == 0 || df == dr;
}
} // namespace

bool CanBlackPawnPromote(const TChessboard& node, int square) {
    const int king = node.WhiteKingSquare();
    if (KingDistance(king, square) <= 2 && node.m_chWhiteKingRank < RankOf(square) + 2) return false;
    const uint8_t* c = node.m_aPieceCounts;
    if (c[CNT_WQ] + c[CNT_WR] + c[CNT_WB] + c[CNT_WN] == 0) return true;
    uint8_t taker;
    return !CanWhiteCaptureOnSquare(node, FileOf(square), 0, taker) &&
           !CanWhiteCaptureOnSquare(node, FileOf(square), RankOf(square), taker);
}

uint8_t FindPromotableBlackPawn(const TChessboard& node) {
    for (int s = 0; s < 16; ++s)
        if (node.m_aBoard[s] == BP && CanBlackPawnPromote(node, s)) return uint8_t(s);
    return NO_SQUARE;
}

bool IsBlackPromotionSquareSafe(TChessboard& node, int square) {
    if (node.m_chWhiteCheck < 0 || square >= 16 || node.m_aBoard[square] != BP) return false;
    const int f = FileOf(square);
    int z = f;
    if (IsWhitePiece(node.m_aBoard[z])) {
        if (f > 0 && IsWhitePiece(node.m_aBoard[f - 1]))
            z = f - 1;
        else if (f < 7 && IsWhitePiece(node.m_aBoard[f + 1]))
            z = f + 1;
        else
            return false;
    }
    const int king = node.WhiteKingSquare();
    if (SharesLine(king, z)) return false;
    if (KingDistance(king, square) == 1 && !IsSquareAttackedByBlack(node, f, 1)) return false;
    const int last = node.m_LastMove.to;
    if (last >= 64 || !SharesLine(last, z)) return false;
    if (KingDistance(last, z) <= 1) {
        TLiftedPiece pawn(node, square);
        if (!IsSquareAttackedByBlack(node, FileOf(z), 0)) return false;
    }
    if (KingDistance(king, z) > 2) return true;
    SquareList23 between{};
    ListCommonNeighbourSquares(king, z, between);
    for (int i = 0; i < between.m_nCount; ++i)
        if (!IsSquareAttackedByBlack(node, FileOf(between[i]), RankOf(between[i]))) return false;
    return true;
}

#include "search/heuristics/surrounded_needs_interim.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"

bool CanBlackTakeOtherWhiteHeavyPiece(TChessboard& node, int square) {
    const uint8_t target = node.m_aPieceCounts[CNT_WQ] ? WQ : WR;
    const int bk = node.BlackKingSquare();
    for (int s = 0; s < 64; ++s) {
        if (s == square || node.m_aBoard[s] != target) continue;
        if (KingDistance(s, bk) == 1) {
            TRawSquareLift king(node, bk);
            if (!IsSquareAttackedByWhite(node, FileOf(s), RankOf(s))) return true;
        }
        uint8_t capturer;
        if (node.m_chWhiteCheck == -1 && FindBlackCapturer(node, FileOf(s), RankOf(s), capturer)) return true;
    }
    return false;
}

namespace {

// White men other than the king that can take on the square.
int CountWhiteNonKingCapturers(const TChessboard& node, int file, int rank) {
    uint8_t list[2 * kMaxMenPerSide];
    const uint8_t n = ListWhiteCapturersOfSquare(node, file, rank, list);
    int count = 0;
    for (uint8_t i = 0; i < n; ++i)
        if (node.m_aBoard[list[i] & FOUND_SQUARE_MASK] != WK) ++count;
    return count;
}

} // namespace

uint8_t IsLastMovedPieceHanging(TChessboard& node) {
    const TMove move = node.m_LastMove;
    const TChessboard* parent = node.m_pPrev;
    if (move.IsNull() || move.to > 63 || !parent) return 0;
    const int t = move.to, tf = FileOf(t), tr = RankOf(t);
    const uint8_t code = node.m_aBoard[t];
    const bool capture = parent->m_aBoard[t] != EMPTY || move.score == 1;
    if (code == BK || code == WK || capture) return 0;
    if (!node.WhiteToMove())
        return IsSquareAttackedByBlack(node, tf, tr) && !IsSquareAttackedByWhite(node, tf, tr) ? 1 : 0;
    const int check = node.m_chWhiteCheck;
    if (check == 64) return IsSquareAttackedByBlack(node, tf, tr) ? 0 : 1;
    if (check >= 0 && check < 64 && check != t) {
        const int cf = FileOf(check), cr = RankOf(check);
        const int takers = CountWhiteNonKingCapturers(node, cf, cr);
        if (takers == 0) return 0;
        if (takers == 1) return IsSquareAttackedByBlack(node, cf, cr) ? 0 : 1;
        return IsSquareAttackedByBlack2(node, cf, cr) ? 0 : 1;
    }
    const int takers = CountWhiteNonKingCapturers(node, tf, tr);
    const bool king = KingDistance(node.WhiteKingSquare(), t) == 1;
    if (takers == 0 && !king) return 0;
    if (takers == 0) return IsSquareAttackedByBlack(node, tf, tr) ? 0 : 1;
    return IsSquareAttackedByBlack2(node, tf, tr) ? 0 : 1;
}

#include "search/heuristics/pawns/safe_promotion.h"

#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/predicates/move_lists/move_list_services.h"
#include "chess/predicates/pawns/white_promotion_lines.h"
#include "search/defence/promotion_tests.h"

namespace {

// White to move: a seventh-rank pawn promotes safely now, or a pawn gets
// through in time (Black's replies are judged by the promotion-line test).
bool PawnPromotesFromWhiteMove(TChessboard& node) {
    return HasSafeSeventhRankPromotion(node) || TestLaterWhitePromotionLines(node);
}

bool PawnPromotesFromEitherSide(TChessboard& node) {
    return node.WhiteToMove() ? PawnPromotesFromWhiteMove(node) : TestWhitePromotionLines(node);
}

} // namespace

bool HasPromotedQueenOrSafePromotion(TChessboard& node) {
    if (node.m_aPieceCounts[CNT_WQ] && (node.m_nFlags114 & F114_WHITE_QUEEN_PROMOTED)) return true;
    return HasSafeSeventhRankPromotion(node);
}

bool HasSafeWhitePromotionAfterQueenPromotion(TChessboard& node) {
    const TChessboard* parent = node.m_pPrev;
    if (node.m_aPieceCounts[CNT_WQ] && parent && (parent->m_LastMove.promo & PROMO_KIND_MASK) == PROMO_QUEEN)
        return true;
    return HasSafeSeventhRankPromotion(node);
}

bool WillWhitePawnPromote(TChessboard& node) {
    if (!node.m_aPieceCounts[CNT_WP]) return false;
    if (PawnPromotesFromEitherSide(node)) return true;
    const uint8_t* n = node.m_aPieceCounts;
    if (n[CNT_BQ] + n[CNT_BR] + n[CNT_BB] + n[CNT_BN]) return false;
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    for (int s = 0; s < 64; ++s) {
        if (node.m_aBoard[s] != WP) continue;
        const int f = FileOf(s), r = RankOf(s);
        if (!(kr < r || 7 - r < board_geometry::Abs(kf - f))) continue;
        bool blocked = false;
        for (int rr = r + 1; rr < 8 && !blocked; ++rr)
            for (int ff = f - 1; ff <= f + 1 && !blocked; ++ff)
                if (OnBoard(ff, rr) && IsBlackPiece(node.At(ff, rr))) blocked = true;
        if (!blocked) return true;
    }
    return false;
}

bool CanWhiteCaptureOnSquareAndPromote(TChessboard& node, int square) {
    bool seventh = false;
    for (int s = 48; s < 64 && !seventh; ++s) seventh = node.m_aBoard[s] == WP;
    if (!seventh || square < 0 || square >= 64 || !node.WhiteToMove() || node.m_nPlies == 0) return false;
    TMove captures[32];
    const uint8_t count = ListWhiteCapturesOnSquare(node, square, captures);
    for (int i = 0; i < count; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = captures[i];
        if (!MakeWhiteMove(child, move)) continue;
        if (PawnPromotesFromEitherSide(child)) return true;
    }
    return false;
}

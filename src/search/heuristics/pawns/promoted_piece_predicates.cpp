#include "search/heuristics/pawns/promoted_piece_predicates.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/lines.h"
#include "chess/board/search_data.h"
#include "chess/predicates/captures/captures.h"
#include "chess/predicates/kings/king_neighbourhood.h"
#include "chess/predicates/mobility/black_mobility.h"

bool IsBlackQueenCaptureUnanswered(const TChessboard& node) {
    if (node.m_pSearchData && node.m_pSearchData->m_bPromotedPieceStrict) return true;
    const int t = node.m_LastMove.to;
    if (t >= 64) return false;
    const TChessboard* parent = node.m_pPrev;
    if (parent && !IsPinnedAgainstWhiteKing(*parent, FileOf(t), RankOf(t)))
        return true;
    uint8_t attackers[32];
    const uint8_t n = ListWhiteAttackersOfSquare2(node, FileOf(t), RankOf(t), attackers);
    if (n == 0) return true;
    if (n > 1) return false;
    return node.m_aBoard[attackers[0] & FOUND_SQUARE_MASK] == WK && IsSquareAttackedByBlack(node, FileOf(t), RankOf(t));
}

bool IsBlackKingRestrainedForPromotion(TChessboard& node) {
    const uint8_t* n = node.m_aPieceCounts;
    const int whiteMinorsAndRooks = n[CNT_WN] + n[CNT_WB] + n[CNT_WR];
    const bool loneQueen = n[CNT_WQ] == 1 && n[CNT_WP] == 0 && whiteMinorsAndRooks <= n[CNT_BR] + n[CNT_BQ] - 1;
    const bool lonePawn = n[CNT_WP] == 1 && whiteMinorsAndRooks + n[CNT_WQ] == 0;
    if (!loneQueen && !lonePawn) return true;
    if (!n[CNT_BQ] || !n[CNT_BP]) return true;
    int flights;
    {
        TLiftedPiece king(node, node.BlackKingSquare());
        flights = CountBlackKingFlightSquares(node);
    }
    const bool whiteChecked = node.m_chWhiteCheck != -1;
    if (flights == 0) return true;
    if (flights == 1) return !whiteChecked;
    if (flights == 2) return KingDistance(node.WhiteKingSquare(), node.BlackKingSquare()) <= 3 && !whiteChecked;
    return false;
}

bool CanWhiteRecaptureLikeForLike(TChessboard& node) {
    if (node.m_chWhiteCheck != -1) return false;
    const int t = node.m_LastMove.to;
    const TChessboard* parent = node.m_pPrev;
    if (!parent || t >= 64) return false;
    const uint8_t lost = parent->m_aBoard[t];
    if (!IsWhitePiece(lost) || !IsPieceNearBlackKing(*parent, FileOf(t), RankOf(t))) return false;
    uint8_t takers[32];
    const uint8_t n = FindWhiteCapturesOnSquare(node, FileOf(t), RankOf(t), takers);
    for (int i = 0; i < n; ++i) {
        const int s = takers[i] & FOUND_SQUARE_MASK;
        const uint8_t code = node.m_aBoard[s];
        if (code == WP && RankOf(s) == 6) return true;
        switch (lost & KIND_MASK) {
        case PAWN:
            if (code == WP || code == WB || code == WQ) return true;
            break;
        case BISHOP:
            if (code == WB || code == WQ) return true;
            break;
        case ROOK:
            if (code == WR || code == WQ) return true;
            break;
        case QUEEN:
            if (code == WQ) return true;
            break;
        case KNIGHT:
            if (code == WN) return true;
            break;
        default:
            break;
        }
    }
    return false;
}

#include "chess/predicates/pawns/promotion_gain.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/lines.h"
#include "chess/predicates/pawns/board_tests_en_passant.h"
#include "chess/queries/square_finders.h"

namespace {

constexpr TPromotionGain kRefused{0, 0};

// The least piece value among the listed squares (marks ignored), 255 for none.
int LeastValue(const TChessboard& b, const uint8_t* squares, int n) {
    int least = 255;
    for (int i = 0; i < n; ++i) {
        int v = PieceValue(b.m_aBoard[squares[i] & FOUND_SQUARE_MASK]);
        if (v < least) least = v;
    }
    return least;
}

// The exchange on the promotion square once the pawn is lifted. Takers are the
// defending side's men (and its king when next to the square); reachers the
// promoting side's men. A lone taker is answered when the promoting side can
// recapture; several takers only when its cheapest reacher is cheaper than the
// defender's cheapest man.
TPromotionGain WeighExchange(int takerMen, bool takerKing, int takerValue, int leastTakerManValue,
                             int reachers, bool ownKingNear, int leastReacherValue) {
    const int takers = takerMen + (takerKing ? 1 : 0);
    if (takers == 1) {
        if (reachers == 0 && !ownKingNear) return kRefused;
        return takerKing ? TPromotionGain{1, 8} : TPromotionGain{1, uint8_t(takerValue - 1)};
    }
    if (reachers == 0 || takerMen == 0) return kRefused;
    if (leastReacherValue < leastTakerManValue)
        return {1, uint8_t(leastTakerManValue - leastReacherValue - 1)};
    return kRefused;
}

} // namespace

TPromotionGain EvaluateWhitePromotion(TChessboard& b, int pf, int pr, int tf, int tr) {
    const int t = tr * 8 + tf;
    if (b.m_chWhiteCheck >= 0 && b.m_chWhiteCheck != t) return kRefused;
    if (MoveExposesWhiteKing(b, pf, pr, tf, tr)) return kRefused;
    TLiftedPiece pawn(b, pr * 8 + pf);
    uint8_t takers[kMaxMenPerSide];
    const int men = ListBlackCapturersOfSquare(b, tf, tr, takers);
    const bool kingNear = KingDistance(t, b.BlackKingSquare()) == 1;
    if (men == 0 && (!kingNear || IsAttackedByWhite(b, tf, tr))) return {1, 8};
    uint8_t reachers[kMaxMenPerSide];
    const int n = FindPiecesReachingSquare(b, tf, tr, reachers);
    const bool ownKingNear = KingDistance(t, b.WhiteKingSquare()) == 1;
    const int lone = men == 1 ? PieceValue(b.m_aBoard[takers[0] & FOUND_SQUARE_MASK]) : 0;
    return WeighExchange(men, kingNear, lone, LeastValue(b, takers, men), n, ownKingNear,
                         LeastValue(b, reachers, n));
}

TPromotionGain EvaluateBlackPromotion(TChessboard& b, int pf, int pr, int tf, int tr) {
    const int t = tr * 8 + tf;
    if (b.m_chBlackCheck >= 0 && b.m_chBlackCheck != t) return kRefused;
    if (MoveExposesBlackKing(b, pf, pr, tf, tr)) return kRefused;
    TLiftedPiece pawn(b, pr * 8 + pf);
    uint8_t taker = 0;
    const int men = CanWhiteCaptureOnSquare(b, tf, tr, taker) ? 1 : 0;
    const bool kingTakes = KingDistance(t, b.WhiteKingSquare()) == 1 && !IsSquareAttackedByBlack(b, tf, tr);
    if (men == 0 && !kingTakes) return {1, 8};
    uint8_t reachers[kMaxMenPerSide];
    const int n = ListBlackCapturersOfSquare(b, tf, tr, reachers);
    const bool ownKingNear = KingDistance(t, b.BlackKingSquare()) == 1;
    const int value = men ? PieceValue(b.m_aBoard[taker & FOUND_SQUARE_MASK]) : 0;
    return WeighExchange(men, kingTakes, value, men ? value : 255, n, ownKingNear,
                         LeastValue(b, reachers, n));
}

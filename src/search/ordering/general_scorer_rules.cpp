#include "search/ordering/general_scorer_rules.h"

#include "chess/movegen/make_move_filters.h"
#include "search/ordering/general_scorer_facts.h"
#include "search/ordering/general_scorer_needs_interim.h"

int16_t ApplyPromotionRule(TChessboard& child, const TMove& move, int16_t score) {
    const uint8_t kind = move.Kind();
    if (kind == PROMO_NONE) return score;
    if (!CanBlackCaptureOn(child, move.to) &&
        (child.m_chBlackCheck != -1 || IsPromotionEffective(child, move.to))) {
        if (kind == PROMO_QUEEN)
            score = int16_t(score / 3);
        else if (kind == PROMO_ROOK)
            score = int16_t(3 * score / 4);
        else
            score = int16_t(7 * score / 8);
        if (score >= 8) return score;
    }
    return kind == PROMO_QUEEN ? score : int16_t(score + 1);
}

int16_t ApplyMainDiagonalRule(const TChessboard& child, const TMove& move, uint8_t diagonalSquare,
                              int diagonalFree, int16_t score) {
    if (diagonalSquare > 63) return score;
    if (move.to == diagonalSquare) return int16_t(score / 2);
    const int n = CountFreeSquaresOnBlackKingLine(child, diagonalSquare);
    const int d = n - diagonalFree;
    if (d >= 1) return int16_t(d + 244);
    if (d < 0) return int16_t(n);
    const int lineFile = FileOf(diagonalSquare), toFile = FileOf(move.to), kingFile = child.m_chBlackKingFile;
    if (child.m_aBoard[move.to] == WR && move.Kind() == PROMO_NONE &&
        (toFile - lineFile == 1 || lineFile - toFile == 1)) {
        const bool kingSide = kingFile != toFile && (toFile - lineFile) * (kingFile - lineFile) > 0;
        return kingSide ? int16_t(8) : score;
    }
    return score >= 236 ? int16_t(244) : int16_t(score + 9);
}

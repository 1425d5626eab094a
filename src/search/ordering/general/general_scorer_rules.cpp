#include "search/ordering/general/general_scorer_rules.h"

#include <algorithm>
#include <cstdlib>

#include "chess/board/captured_man.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/movegen/make_move_filters.h"
#include "search/ordering/general/general_scorer_facts.h"
#include "search/analysers/kings/piece_checks.h"
#include "search/analysers/material/small_patterns.h"

int16_t ApplyPromotionRule(TChessboard& child, const TMove& move, int16_t score) {
    const uint8_t kind = move.Kind();
    if (kind == PROMO_NONE) return score;
    // A new piece Black cannot take that checks now, or can check with its
    // next move, is tried earlier: its score shrinks with the piece's weight.
    if (!CanBlackCaptureOn(child, move.to) &&
        (child.m_chBlackCheck != -1 || HasCheckingMoveOfPiece(child, move.to))) {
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

bool ApplyLoneQueenRule(const TChessboard& node, const TMove& move, uint8_t loneQueenMode, int16_t score,
                        uint8_t& byte3) {
    const uint8_t taken = CapturedMan(node, move);
    if (loneQueenMode == 0 || taken == EMPTY) return false;
    const bool strictEdge = (node.m_nHeuristics & SH_KEEPKINGONTHEEDGE) && node.m_pSearchData &&
                            node.m_pSearchData->m_bEdgeStrict;
    if (!(node.m_nHeuristics & SH_SAVEQUEENROOK) && !strictEdge) return false;
    const int16_t limit = (taken & ~BLOCKED_PAWN_MARK) == BP ? 2 : 1;
    byte3 = uint8_t(std::clamp<int16_t>(score, 0, limit));
    return true;
}

int16_t ApplyTwoRooksNetRule(const TChessboard& node, const TChessboard& child, const TMove& move,
                             uint8_t cutFile, uint8_t cutRank, int netMeasure, bool discoveredCheck,
                             bool losesMaterial, int16_t score) {
    const int m = MeasureTwoRooksNet(child, cutFile, cutRank);
    const int d = m - netMeasure;
    auto onCut = [&](int s) { return FileOf(s) == cutFile || RankOf(s) == cutRank; };
    const bool bishopOnCut =
        discoveredCheck && node.m_aBoard[move.from] == WB && onCut(move.from) && onCut(move.to);
    if (d == -2) {
        score = int16_t(3 * score);
    } else if (d == -1) {
        score = int16_t(3 * score / 2);
    } else if (d == 1 || d == 2 || (d == 0 && m == 2 && bishopOnCut)) {
        // More cover comes forward, but a score of 1 or less stays as it is.
        const int w = d == 2 ? score / 3 : 2 * score / 3;
        score = int16_t(std::max<int>(w, std::min<int>(score, 1)));
    }
    if (losesMaterial) score = int16_t(16 * score);
    return score;
}

int16_t ApplyPawnDoubleStepRule(const TChessboard& node, const TMove& move, bool marked, bool givesCheck,
                                const TMove& bestReply, int16_t score) {
    if (!marked || givesCheck || move.from > 63 || node.m_aBoard[move.from] != WP ||
        move.to != move.from + 16)
        return score;
    const int r = bestReply.from;
    if (r > 63 || std::abs(int(move.to) - r) != 1) return score;
    const int file = FileOf(move.from) + int(move.to) - r;
    if (file < 0 || file > 7) return score;
    const int s = move.from + int(move.to) - r;
    if (node.m_aBoard[s] != WP || s + 16 > 63 || node.m_aBoard[s + 8] != EMPTY ||
        node.m_aBoard[s + 16] != EMPTY)
        return score;
    return int16_t(score / 2);
}

int16_t ApplyLateAdditionRule(TChessboard& child, const TMove& move, uint8_t lateAdd, bool keepPromotion,
                              int16_t score) {
    score = int16_t(score + lateAdd);
    if (!keepPromotion && move.Kind() != PROMO_NONE && !CanBlackCaptureOn(child, move.to))
        score = int16_t(score / 2);
    return score;
}

int16_t ApplyKeyFigureMoveRule(const TMove& move, uint8_t keyFigureSquare, bool keyFigureAttacked, bool fixed,
                           int16_t score) {
    if (keyFigureSquare > 63 || move.from != keyFigureSquare) return score;
    if (!keyFigureAttacked) return int16_t(score + 4 + (fixed ? 18 : 0));
    return fixed ? score : int16_t(std::max<int>(0, score - 4));
}

int16_t ApplyKingAndColourPlayRule(const TChessboard& node, const TMove& move, int16_t score) {
    if (move.from > 63 || move.to > 63) return score;
    if (node.m_aBoard[move.from] != WK) {
        if ((node.m_nColorPlay & 3) && CapturedMan(node, move) == EMPTY) score = int16_t(score + 10);
        return score;
    }
    const TChessboard* parent = node.m_pPrev;
    if (score < 2 || !parent || !parent->m_pPrev) return score;
    const TMove previous = parent->m_LastMove;
    if (previous.to != move.from || previous.from > 63 || KingDistance(move.to, previous.from) != 1)
        return score;
    return int16_t(std::max<int>(1, score - 1));
}

int16_t ApplyMarkedDiscoveredCheckRule(const TChessboard& node, const TMove& move, bool discoveredCheck,
                                       int16_t score) {
    if (!(move.promo & MOVE_MARK_80) || !discoveredCheck || move.from > 63 || move.to > 63) return score;
    const uint8_t mover = node.m_aBoard[move.from];
    if (mover == WN) {
        const int d = KingDistance(move.to, node.BlackKingSquare());
        return d > 3 ? int16_t(score + (d - 2) / 2) : score;
    }
    const TChessboard* parent = node.m_pPrev;
    if (mover != WB || !parent || !parent->m_pPrev || parent->m_chBlackCheck != int8_t(move.from))
        return score;
    const TMove previous = parent->m_LastMove;
    // An en-passant capture that uncovered the check was a capture too.
    if (previous.to > 63 || CapturedMan(*parent->m_pPrev, previous) != EMPTY) return score;
    const bool capture = node.m_aBoard[move.to] != EMPTY;
    const int king = parent->BlackKingSquare();
    const int df = std::abs(FileOf(move.to) - FileOf(king)), dr = std::abs(RankOf(move.to) - RankOf(king));
    if (!(df == dr && df != 0) && !capture) return score;
    int s = score - 1;
    if (KingDistance(move.to, node.BlackKingSquare()) >= 3 || capture) --s;
    return int16_t(std::max(0, s));
}

int16_t ApplyEdgeKnightCheckRule(const TChessboard& node, const TMove& move, bool givesCheck,
                                 bool discoveredCheck, int16_t score) {
    if (score < 2 || !givesCheck || discoveredCheck || move.from > 63 || move.to > 63) return score;
    const int f = FileOf(move.to), r = RankOf(move.to);
    const bool edge = f == 0 || f == 7 || r == 0 || r == 7;
    return node.m_aBoard[move.from] == WN && edge ? int16_t(score + 1) : score;
}

int16_t ApplyLoneRookAgainstPawnsRule(const TChessboard& node, const TMove& move, uint8_t delay,
                                      uint8_t firstBlackPawn, uint8_t firstBlackPawnRank, int16_t score) {
    const uint8_t* n = node.m_aPieceCounts;
    const bool loneRook = n[CNT_WP] == 0 && n[CNT_WR] == 1 && n[CNT_WQ] + n[CNT_WB] + n[CNT_WN] == 0;
    if (!loneRook || n[CNT_BP] == 0 || delay == 0) return score;
    if (RankOf(move.to) >= firstBlackPawnRank && move.to != firstBlackPawn) return int16_t(score + 4);
    return score;
}

int16_t ApplyLooseLastMoverRule(const TChessboard& node, const TMove& move, int16_t score) {
    const TChessboard* parent = node.m_pPrev;
    if (parent && move.to == node.m_LastMove.to && move.from == parent->m_LastMove.to) return 1;
    return int16_t(score + 1);
}

int16_t ApplyPinnedPiecesRule(uint8_t pinnedBefore, uint8_t pinnedAfter, int16_t score) {
    if (pinnedBefore == 0 || pinnedAfter >= pinnedBefore) return score;
    return int16_t(std::max(0, score - (pinnedBefore - pinnedAfter)));
}

int16_t ApplyQueenOnEighthRule(const TChessboard& node, const TMove& move, bool pinnedBishopPattern,
                               int16_t score) {
    if (!pinnedBishopPattern || move.from > 63 || move.to > 63) return score;
    const uint8_t queen = node.m_aWhitePieceSquares[SLOT_Q];
    const bool onEighth = queen < 64 && node.m_aBoard[queen] == WQ && RankOf(queen) == 7;
    if (!onEighth)
        return RankOf(move.to) == 7 && FileOf(move.to) == FileOf(move.from) ? int16_t(score / 16) : score;
    const uint8_t first = FindFirstBlackPieceOnLongDiagonal(node.m_aBoard, queen);
    if (first < 64) return move.to == first ? int16_t(score / 16) : score;
    const int df = std::abs(FileOf(move.to) - FileOf(move.from)),
              dr = std::abs(RankOf(move.to) - RankOf(move.from));
    if (move.from == queen && df == dr && df != 0 && df < 3) return int16_t(score / 16);
    return score;
}

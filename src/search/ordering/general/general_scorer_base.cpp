#include "search/ordering/general/general_scorer_base.h"

#include <algorithm>
#include <cstdlib>

#include "chess/board/attacks.h"
#include "chess/board/captured_man.h"
#include "chess/board/heuristic_bits.h"
#include "chess/movegen/make_move_filters.h"
#include "chess/predicates/captures/captures.h"
#include "chess/queries/square_finders.h"
#include "chess/board/square_tests.h"
#include "search/analysers/material/small_patterns.h"

namespace {

constexpr uint16_t F112_MATE_SOON_OFF = 0x20;
constexpr uint16_t F112_QUADRUPLE_SCORE = 0x4000;

using board_geometry::Sign;

// The square holds a line next to the black king: its file (or rank) lies
// beside the king's, and the squares of that file between it and the nearest
// square beside the king are empty (that square itself may be occupied).
bool HoldsLineAgainstKing(const TChessboard& node, int square) {
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    const int x[2] = {FileOf(square), RankOf(square)};
    const int k[2] = {kf, kr};
    for (int axis = 0; axis < 2; ++axis) {
        const int across = 1 - axis; // the coordinate that walks
        if (std::abs(x[axis] - k[axis]) != 1) continue;
        if (std::abs(x[across] - k[across]) <= 1) return true;
        const int step = Sign(k[across] - x[across]);
        for (int c = x[across] + step;; c += step) {
            if (std::abs(c - k[across]) <= 1) return true;
            const int s = axis == 0 ? SquareOf(x[0], c) : SquareOf(c, x[1]);
            if (node.m_aBoard[s] != EMPTY) break;
        }
    }
    return false;
}

} // namespace

TSubDelay CorrectDelay(int16_t score, const TBaseScoreTerms& terms, bool capApplies) {
    int16_t sub = int16_t(score - terms.nDelay);
    uint8_t delay = terms.nDelay;
    if (terms.nAdjustFrom != 0) {
        sub = int16_t(sub + terms.nAdjustTo - terms.nAdjustFrom);
        delay = uint8_t(delay + (int(terms.nAdjustFrom) - int(terms.nAdjustTo) + 3) / 4);
    }
    if (capApplies && terms.nCap < sub && terms.nListScore == 0) {
        // The excess is taken as a byte, as the delay that absorbs it is one.
        const uint8_t d = uint8_t(sub - terms.nCap);
        sub = int16_t(sub - d);
        delay = int(delay) + d >= 4 ? 3 : uint8_t(delay + d);
    }
    return {sub, delay};
}

int16_t ApplyQueenApproach(TChessboard& node, TChessboard& child, const TMove& move, int16_t score) {
    const int q = move.from, t = move.to;
    if (NextToBlackKing(node, q) && !IsAttackedByWhite(node, FileOf(q), RankOf(q))) return score;
    if (!HoldsLineAgainstKing(node, q) || CanBlackCaptureOn(node, q)) return score;
    const int pinned = FindBlackPiecePinnedBy(child, t);
    if (pinned == 0) return score;
    const bool guardedNextToKing =
        NextToBlackKing(child, t) && !IsAttackedByWhite(child, FileOf(t), RankOf(t));
    if (!guardedNextToKing && HoldsLineAgainstKing(child, t) && !CanBlackCaptureOn(child, t)) return score;
    const int pf = FileOf(pinned), pr = RankOf(pinned);
    if (CanWhiteCaptureOn(child, pf, pr) && !CanWhiteCaptureOn(node, pf, pr)) return score;
    return int16_t(4 * score / 3);
}

TBaseScore ComputeBaseScore(TChessboard& node, TChessboard& child, const TMove& move,
                            const TBaseScoreTerms& terms) {
    const uint8_t* n = node.m_aPieceCounts;
    const int whitePieces = SideOfficers(node, true);
    TBaseScore out;
    int16_t score = int16_t(terms.nValue + terms.nBonus);
    if (score == 1 && terms.bMateSoon && !(node.m_nFlags112 & F112_MATE_SOON_OFF) &&
        n[CNT_WQ] + n[CNT_WR] <= 1 && whitePieces < SideOfficers(node, false) + 2)
        score = move.Kind() != PROMO_NONE ? 2 : 3;
    if (terms.bSafePromotionPawn) {
        const bool few = whitePieces <= 1;
        if (terms.bPromotionRich)
            score = int16_t(score * (few ? 16 : 4));
        else if (terms.bPromotionPoor)
            score = int16_t(score * (few ? 6 : 2));
    }
    if (terms.nReduction != 0) score = score < terms.nReduction ? 0 : int16_t(score - terms.nReduction);
    const bool capApplies = !(node.m_nHeuristics & SH_SWEEPINGWHITEROOK) &&
                            !(n[CNT_WP] == 0 && n[CNT_WR] == 1 && whitePieces == 1);
    const TSubDelay sd = CorrectDelay(score, terms, capApplies);
    out.nSub = sd.nSub;
    out.nDelay = sd.nDelay;
    if (node.m_nFlags112 & F112_QUADRUPLE_SCORE) {
        out.nScore = int16_t(score * 4);
        return out;
    }
    const int delay = sd.nDelay, sub = sd.nSub, king = terms.nKingTerm, weight = terms.nWeight;
    if (delay == 0 && king == 1 && sub == 1 && (node.m_nFlags114 & F114_EDGE_MASK) &&
        MaxBlackKingFlightsAfterReply(child) == 0) {
        out.bSpecialMate = true;
        out.nScore = score;
        return out;
    }
    const bool capture = CapturedMan(node, move) != EMPTY; // an en-passant capture takes a pawn too
    out.bRich = (terms.bGivesCheck && capture) || terms.nKingZoneScore >= 8 || terms.nBlackKingFlights == 0 ||
                (SideMaterial(node, true) + 1 >= 2 * SideMaterial(node, false) && whitePieces >= 5);
    if (out.bRich) {
        out.nScore = int16_t(4 * weight + 4 * sub + delay - king);
        return out;
    }
    const int t = sub + weight - king;
    out.nScore = int16_t(t + 3 * king + delay + 3 * std::min(t, 4));
    if (node.m_aBoard[move.from] == WQ && !capture && !terms.bGivesCheck)
        out.nScore = ApplyQueenApproach(node, child, move, out.nScore);
    return out;
}

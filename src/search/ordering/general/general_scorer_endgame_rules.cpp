#include "search/ordering/general/general_scorer_endgame_rules.h"

#include <algorithm>
#include <cstdlib>

#include "chess/board/attacks.h"
#include "chess/board/captured_man.h"
#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/lines.h"
#include "chess/board/nullmove.h"
#include "chess/board/search_data.h"
#include "chess/movegen/make_move_filters.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/predicates/forcing/pass_helpers.h"
#include "chess/predicates/kings/king_edge_search.h"
#include "chess/predicates/kings/king_neighbourhood.h"
#include "chess/predicates/kings/king_zone.h"
#include "chess/predicates/mates/mate_in_two.h"
#include "chess/predicates/mates/next_record_probes.h"
#include "chess/queries/reach_finders.h"
#include "chess/queries/reach_tests.h"
#include "chess/queries/square_finders.h"
#include "search/analysers/kings/king_zone_services.h"
#include "search/analysers/kings/rook_lines.h"
#include "search/analysers/material/capture_reply_tests.h"
#include "search/analysers/material/small_patterns.h"
#include "search/analysers/searches/move_lists.h"
#include "search/analysers/searches/quick_mate.h"
#include "search/ordering/general/general_scorer_capture_rules.h"
#include "search/ordering/general/general_scorer_entry.h"
#include "search/ordering/general/general_scorer_facts.h"
#include "search/ordering/general/general_scorer_rules.h"
#include "search/ordering/general/general_scorer_stages.h"
#include "search/ordering/endgame/endgame_pawn_race_rules.h"
#include "search/analysers/kings/king_zone_patterns.h"
#include "search/analysers/pawns/pawn_patterns.h"

bool WasMoveLegalTwoPliesAgo(const TChessboard& grandparent, const TMove& move) {
    if (move.from > 63 || move.to > 63 || move.from == move.to) return false;
    const uint8_t* a = grandparent.m_aBoard;
    if (IsWhitePiece(a[move.to]) || !IsWhitePiece(a[move.from])) return false;
    const int ff = FileOf(move.from), fr = RankOf(move.from), tf = FileOf(move.to), tr = RankOf(move.to);
    const int df = tf - ff, dr = tr - fr;
    if (df == 0 || dr == 0 || std::abs(df) == std::abs(dr)) {
        const int sf = (df > 0) - (df < 0), sr = (dr > 0) - (dr < 0);
        for (int f = ff + sf, r = fr + sr; f != tf || r != tr; f += sf, r += sr)
            if (a[SquareOf(f, r)] != EMPTY) return false;
    }
    if (a[move.from] == WK) return IsSquareAttackedByBlack(grandparent, tf, tr) == 0;
    return !MoveExposesWhiteKing(grandparent, ff, fr, tf, tr);
}

bool QuickMateAfterPass(TChessboard& child) {
    // Black in check may not pass; a node without a ply left has no pass.
    if (child.m_chBlackCheck != -1 || child.m_nPlies == 0) return false;
    TChessboard& passed = ChildOnNextRecord(child);
    if (!MakeBlackNullMove(passed)) return false;
    if (IsMateInOne(passed)) return true;
    if (passed.m_nPlies <= 1) return false;
    if (FindMateWithinThreePlies(passed) || FindQuickMate(passed)) return true;
    // Below seven plies the deep search is the quick one again.
    return passed.m_nPlies >= 7 && FindQuickMateDeep(passed);
}

namespace {

int16_t Low16(int v) {
    return int16_t(v);
}

bool EdgeBitsZero(const TChessboard& node) {
    return (node.m_nFlags114 & F114_EDGE_MASK) == 0;
}

// The rook on the from-square already works next to the black king: a step
// away, or with an open way along its rank (or file) into the king's reach.
bool IsRookNearBlackKing(const TChessboard& node, int from) {
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    if (KingDistance(from, node.BlackKingSquare()) <= 1) return true;
    const int ff = FileOf(from), fr = RankOf(from);
    auto openTo = [&](int along, int across, int kingAlong, bool rank) {
        // Walk from the rook towards the king until the first square within
        // one line of it; the squares before that one must be empty.
        const int step = kingAlong > along ? 1 : -1;
        for (int q = along + step; std::abs(q - kingAlong) > 1; q += step) {
            const int s = rank ? SquareOf(q, across) : SquareOf(across, q);
            if (node.m_aBoard[s] != EMPTY) return false;
        }
        return true;
    };
    if (std::abs(ff - kf) >= 2 && std::abs(fr - kr) <= 1 && openTo(ff, fr, kf, true)) return true;
    if (std::abs(fr - kr) >= 2 && std::abs(ff - kf) <= 1 && openTo(fr, ff, kr, false)) return true;
    return false;
}

int16_t ApplyRookLineControlRule(TChessboard& node, TChessboard& child, const TGeneralScorerFacts& g,
                                 const TGeneralScoredMove& m, int16_t score) {
    const TMove& mv = m.move;
    if (score < 2 || node.m_aBoard[mv.from] != WR || !(node.m_nFlags112 & 0x20) || g.nBP < 5 ||
        m.t.bLosesMaterial)
        return score;
    const uint8_t a = RateRookLines(child, FileOf(mv.to), RankOf(mv.to));
    const int la = a & 3;
    if (la == 0) return score;
    if (IsRookNearBlackKing(node, mv.from)) {
        const int shut = node.m_aBoard[mv.to] != EMPTY ? IsBlackPieceShutIn(node, mv.to) : 0;
        if (!(la == 3 && shut < 1)) return score;
    }
    const uint8_t b = RateRookLines(node, FileOf(mv.from), RankOf(mv.from));
    const int lb = b & 3;
    if (lb >= la || (la == 2 && lb == 1)) return score;
    const uint8_t k = uint8_t(a & ~b);
    if ((a & 0x0C & ~b) != 0) {
        if ((k & 0x30) == 0 || (k & 0xC0) == 0) return int16_t(std::max(1, score / 3));
        return int16_t(std::max(1, score / 6));
    }
    return int16_t(std::max(1, score / 2));
}

int16_t ApplyRookShuffleRule(TChessboard& node, TChessboard& child, const TGeneralScorerFacts& g,
                             const TMove& mv, int16_t score) {
    if (g.nRookShuffle == 0) return score;
    const uint32_t earlier = (g.nRookShuffle >> 8) & 0xFF, later = g.nRookShuffle & 0xFF;
    if (mv.from == earlier || mv.from == later) return score;
    const TChessboard* grandparent = node.m_pPrev ? node.m_pPrev->m_pPrev : nullptr;
    if (!grandparent || WasMoveLegalTwoPliesAgo(*grandparent, mv)) return score;
    if (QuickMateAfterPass(child) && (!CanBlackCaptureOn(child, mv.to) || AreAllRepliesMatedShortly(child)))
        return int16_t(std::max(1, score / 6));
    return score;
}

int16_t ApplyBishopAndKingRule(TChessboard& node, TChessboard& child, const TGeneralScoredMove& m,
                               int16_t score) {
    const TMove& mv = m.move;
    const uint8_t mover = node.m_aBoard[mv.from];
    if (mover == WK) return m.t.nLateAdd == 0 && CanKingSidePawnPromote(child) ? int16_t(score / 2) : score;
    if (mover != WB || !IsOnLongDiagonal(mv.to) || SquareColour(mv.to) != SquareColour(child.BlackKingSquare()))
        return score;
    if (IsPieceNearBlackKing(child, FileOf(mv.to), RankOf(mv.to)) == 0 ||
        HasWhiteRookBehindOnKingLine(child, FileOf(mv.to), RankOf(mv.to)))
        return score;
    const bool s = !(IsOnLongDiagonal(mv.from) || IsPieceNearBlackKing(node, FileOf(mv.from), RankOf(mv.from)));
    const uint8_t kind = node.m_aBoard[mv.to] & KIND_MASK;
    const bool t = IsBlackPiece(node.m_aBoard[mv.to]) &&
                   (kind == BISHOP || kind == ROOK || kind == QUEEN || kind == KNIGHT);
    if (!(s || t) || HasMoreBlackKingFlightsThan(node, 0)) return score;
    if (child.m_chBlackCheck != -1) return score; // Black may not pass
    const bool q = QuickMateAfterPass(child);
    if ((q || t) && (!CanBlackCaptureOn(child, mv.to) || AreAllRepliesMatedShortly(child)))
        return int16_t(std::max(1, q ? score / 3 : score / 2));
    return score;
}

int16_t ApplyLineTargetRule(TChessboard& node, TChessboard& child, const TMove& mv, int16_t score) {
    if (!(node.m_nFlags112 & 0x200) || !node.m_pSearchData || child.m_chBlackCheck != -1 || !EdgeBitsZero(node))
        return score;
    // The square the pinned-rook tempo test (or the queen hunt) marked, with
    // the flag bit it sets on the node: the queen's square of the pin.
    const int target = node.m_pSearchData->m_nMarkedSquare;
    if (target > 63) return score;
    const int df = std::abs(FileOf(mv.to) - FileOf(target)), dr = std::abs(RankOf(mv.to) - RankOf(target));
    if (df != 0 && dr != 0 && df != dr) return score;
    uint8_t capturer = 0;
    if (FindBlackCapturer(child, FileOf(mv.to), RankOf(mv.to), capturer)) return score;
    if (!PassAndTestMateInOne(child)) return score;
    const bool kingsTwoApart = KingDistance(child.WhiteKingSquare(), child.BlackKingSquare()) == 2;
    return CanWhiteHoldKingOnEdge(child, 2, kingsTwoApart) ? int16_t(score / 2) : score;
}

int16_t ApplyKingRouteRule(TChessboard& node, TChessboard& child, const TGeneralScorerFacts& g, const TMove& mv,
                           int16_t score) {
    if ((node.m_nHeuristics & (SH_AREKINGSNEAR | SH_ONECOLORPLAYPOSSIBLE)) !=
        (SH_AREKINGSNEAR | SH_ONECOLORPLAYPOSSIBLE))
        return score;
    score = Low16(4 * score);
    if (CapturedMan(node, mv) != EMPTY) return int16_t(score / 2);
    const int steps = g.chRouteSteps;
    const int childSteps = FindWhiteKingRouteToNet(child).nSteps;
    if (childSteps == 0xFF) return steps >= 1 ? Low16(4 * score) : score;
    if (steps < 0) return int16_t(score / 4);
    if (childSteps < steps) return int16_t(score / (steps - childSteps + 1));
    return Low16(score * (childSteps - steps + 1));
}

int16_t ApplyRookPawnBishopsRule(TChessboard& node, const TGeneralScorerFacts& g, const TMove& mv,
                                 int16_t score) {
    const bool root = node.m_nPlies == node.m_nRootPlies;
    if (!(node.m_nHeuristics & SH_KEEPKINGNEARCORNER) && !root) return score;
    if (!IsSameColourBishopsAgainstRookPawns(node) || g.chFirstBlackPawn > 63) return score;
    if (node.m_aBoard[mv.from] != WB || mv.to != FileOf(g.chFirstBlackPawn)) return score;
    uint8_t pieces[32];
    return FindWhitePiecesThatCanGoTo(node, FileOf(mv.to), 0, pieces) >= 3 ? int16_t(score / 2) : score;
}

int16_t ApplyKingRingRule(TChessboard& node, TChessboard& child, const WhiteMoveSortFacts& facts,
                          const TGeneralScorerFacts& g, const TMove& mv, int16_t score) {
    if ((node.m_nHeuristics & SH_FINDFORCEDMATE) && node.m_chWhiteCheck == -1) return score;
    if (child.m_chBlackCheck != -1 || facts.nWhitePieces < 4 || g.nWR5 + g.nWQ9 == 0) return score;
    const int d = int(CountWhiteCoverOfBlackKingZone(child)) - int(g.nKingRingDefence);
    if (d == 0) return score;
    const int f = FileOf(mv.to), r = RankOf(mv.to);
    const bool exposed = IsSquareAttackedByBlack2(child, f, r) ||
                         (KingDistance(mv.to, child.BlackKingSquare()) == 1 && !IsAttackedByWhite(child, f, r));
    if (exposed) return int16_t(std::max(std::max(1, score / 2), score - d));
    int s = d < 0 ? int16_t(Low16(5 * score) / 4) : std::max(1, Low16(3 * score) / 4);
    if (std::abs(s) >= 2) s = std::max(1, d > 0 ? s + d - 1 : s + d + 1);
    return int16_t(s);
}

// The first black queen, rook, bishop or knight in square order, when it is
// Black's only one; -1 otherwise.
int FindLoneBlackPiece(const TChessboard& child) {
    const uint8_t* n = child.m_aPieceCounts;
    if (n[CNT_BQ] + n[CNT_BR] + n[CNT_BB] + n[CNT_BN] != 1) return -1;
    for (int s = 0; s < 64; ++s) {
        const uint8_t c = child.m_aBoard[s];
        if (IsBlackPiece(c) && (c & KIND_MASK) != KING && (c & KIND_MASK) != PAWN) return s;
    }
    return -1;
}

int16_t ApplyLonePieceForkRule(TChessboard& child, const TMove& mv, int16_t score) {
    if (child.m_chBlackCheck == -1) return score;
    const int piece = FindLoneBlackPiece(child);
    if (piece < 0) return score;
    const int pf = FileOf(piece), pr = RankOf(piece);
    const bool attacks = (child.m_aBoard[mv.to] & KIND_MASK) == PAWN ? CanWhitePawnCaptureOnSquare(child, pf, pr)
                                                                       : PieceAttacksSquare(child, piece, mv.to) != 0;
    if (!attacks) return score;
    const int f = FileOf(mv.to), r = RankOf(mv.to);
    uint8_t found = 0;
    if (FindBlackCapturer(child, f, r, found)) return score;
    // The checking piece must not be one the black king simply takes; after
    // a discovery it is not the piece that moved.
    const int king = child.BlackKingSquare();
    const int checker = FindCheckingWhitePiece(child);
    if (checker > 63) return score;
    if (KingDistance(checker, king) < 2 && !FindWhiteAttacker(child, FileOf(checker), RankOf(checker), found))
        return score;
    uint8_t defenders[32];
    if (FindBlackAttackersOfSquare(child, pf, pr, defenders) != 0) return score;
    const int away = KingDistance(piece, king);
    const bool far = away >= 3 ||
                     (away == 2 && CanWhiteCoverSquaresBetween(child, pf, pr, FileOf(king), RankOf(king)));
    return far ? int16_t(score / 2) : score;
}

int16_t ApplyRemoteKingRule(TChessboard& node, TChessboard& child, const WhiteMoveSortFacts& facts,
                            const TGeneralScoredMove& m, int16_t score) {
    if (!facts.bRemoteKingMode) return score;
    if (IsLastCaptureSafeNearBlackKing(child)) return int16_t(score / 3);
    if ((node.m_nHeuristics & SH_KEYSQUARE) && HasSafeBlackPawnMoveNearKing(child)) score = Low16(2 * score);
    if (facts.chRouteSquare < 0) return child.m_chBlackCheck != -1 ? score : Low16(2 * score);
    if (m.t.nLateAdd != 0) return Low16(4 * score);
    if (node.m_aBoard[m.move.from] == WK && m.move.to == uint8_t(facts.chRouteSquare)) return 0;
    return Low16(score + 1);
}

int16_t ApplyOppositionRule(TChessboard& node, TChessboard& child, const TMove& mv, int16_t score) {
    if (!node.m_pSearchData || !node.m_pSearchData->m_bOppositionRules) return score;
    const uint8_t mover = node.m_aBoard[mv.from];
    if (mover == WB && node.m_pPrev && mv.to == node.m_LastMove.to &&
        (node.m_aBoard[mv.to] & ~BLOCKED_PAWN_MARK) == BP)
        return int16_t(score / 4);
    if (mover != WK || node.m_aPieceCounts[CNT_WQ] != 0 || node.m_aPieceCounts[CNT_WR] == 0) return score;
    const int king = node.BlackKingSquare();
    const int df = std::abs(FileOf(mv.from) - FileOf(king)), dr = std::abs(RankOf(mv.from) - RankOf(king));
    const bool opposition = (df == 0 && dr == 2) || (dr == 0 && df == 2);
    if (opposition && KingDistance(child.WhiteKingSquare(), child.BlackKingSquare()) == 2)
        return int16_t(score / 2);
    return score;
}

// The two-rooks test with the net off: a corner net in the child with both
// cut lines on the board's edge restarts the scorer with the net on.
bool FindTwoRooksCornerNet(const TChessboard& node, TChessboard& child, TGeneralScorerFacts& g) {
    if (!EdgeBitsZero(node)) return false;
    if (g_aEdgeDistance[node.m_chBlackKingFile] > 1 || g_aEdgeDistance[node.m_chBlackKingRank] > 1) return false;
    if (g.nWR5 != 10 || g.nWQ9 != 0 || g.nWB + g.nWN != 1) return false;
    if (g.nBB + g.nBN != 1 || g.nBR5 != 0 || g.nBQ9 != 0) return false;
    if (!IsTwoRooksCornerNet(child)) return false;
    uint8_t rook = 0xFF;
    const uint8_t rank = FindRookCutRank(child, rook);
    const uint8_t file = FindRookCutFile(child, rook);
    if ((rank != 0 && rank != 7) || (file != 0 && file != 7)) return false;
    g.chCutRank = rank;
    g.chCutFile = file;
    return true;
}

} // namespace

TScoreOutcome ApplyEndgameRulesAndFactors(TChessboard& node, const WhiteMoveSortFacts& facts,
                                          TGeneralScorerFacts& g, TGeneralScoredMove& m, uint8_t& byte3,
                                          TEndgameRulesEntry entry) {
    const TMove& mv = m.move;
    // Every rule reads the position after the move; a move without one (or
    // with squares off the board) keeps its score.
    if (!m.pChild || mv.from > 63 || mv.to > 63) return TScoreOutcome::Continue;
    TChessboard& child = *m.pChild;
    int16_t score = m.nScore;

    if (entry == TEndgameRulesEntry::AllRules) {
        score = ApplyMainDiagonalRule(child, mv, g.chDiagonalSquare, g.nDiagonalFree, score);
        if (ApplyLoneQueenRule(node, mv, uint8_t(facts.nLoneQueenMode), score, byte3)) {
            m.nScore = score;
            return TScoreOutcome::Ended;
        }
    }
    if (entry != TEndgameRulesEntry::FinalStage) {
        if (g.bTwoRooksNet) {
            score = ApplyTwoRooksNetRule(node, child, mv, g.chCutFile, g.chCutRank, g.nNetMeasure,
                                         m.t.bDiscoveredCheck, m.t.bLosesMaterial, score);
        } else if (FindTwoRooksCornerNet(node, child, g)) {
            m.nScore = score;
            return TScoreOutcome::Restart;
        }
        score = ApplyRookLineControlRule(node, child, g, m, score);
        score = ApplyRookShuffleRule(node, child, g, mv, score);
    }
    score = ApplyBishopAndKingRule(node, child, m, score);
    score = ApplyLineTargetRule(node, child, mv, score);
    score = ApplyQueenOnEighthRule(node, mv, facts.bPinnedBishopPattern, score);
    score = ApplyKingRouteRule(node, child, g, mv, score);
    score = ApplyRookPawnBishopsRule(node, g, mv, score);
    score = ApplyKingRingRule(node, child, facts, g, mv, score);
    if (m.bValueOne && !m.bPawnRaceOk) score = Low16(2 * score + score / 2);
    score = ApplyPawnDoubleStepRule(node, mv, m.bMarked, child.m_chBlackCheck != -1, m.t.mvBestReply, score);
    score = ApplyLonePieceForkRule(child, mv, score);
    if (m.t.bDouble) score = Low16(2 * score);
    if (m.t.nMultiplier != 0 && !(node.m_nHeuristics & SH_SWEEPINGWHITEROOK))
        score = Low16((m.t.nMultiplier + 1) * score);
    score = ApplyRemoteKingRule(node, child, facts, m, score);
    score = ApplyOppositionRule(node, child, mv, score);
    score = ApplyLateAdditionRule(child, mv, m.t.nLateAdd, m.t.bKeepPromotion, score);
    m.nScore = score;
    return TScoreOutcome::Continue;
}

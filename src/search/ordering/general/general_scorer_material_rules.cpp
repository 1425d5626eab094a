#include "search/ordering/general/general_scorer_material_rules.h"

#include <algorithm>
#include <cstdlib>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/lines.h"
#include "chess/board/search_data.h"
#include "chess/movegen/make_move_filters.h"
#include "chess/predicates/forcing/pass_helpers.h"
#include "chess/predicates/heuristic_tests/cut_rule_predicates.h"
#include "chess/predicates/kings/king_zone.h"
#include "chess/predicates/mates/next_record_probes.h"
#include "chess/predicates/mobility/unblock_figures.h"
#include "chess/predicates/pawns/pawn_tests.h"
#include "chess/queries/board_scans.h"
#include "chess/queries/square_finders.h"
#include "problems/problem.h"
#include "search/analysers/candidate/analyser_board_tests.h"
#include "search/analysers/searches/threat_moves.h"
#include "search/analysers/kings/rook_lines.h"
#include "search/heuristics/branches/three_moves_to_mate.h"
#include "search/heuristics/mobility/ordering_predicates.h"
#include "search/ordering/general/general_scorer_rules.h"
#include "search/ordering/general/general_scorer_stages.h"
#include "search/probes/pawn_race_tests.h"
#include "chess/board/piece_kinds.h"
#include "search/analysers/kings/king_zone_patterns.h"
#include "search/analysers/material/small_patterns.h"
#include "search/analysers/pawns/pawn_patterns.h"

namespace {

constexpr uint16_t F112_SAFE_MODE_SWITCHED = 0x200;
constexpr uint16_t F112_ROOK_PAWN_PLAY = 0x4000;

using board_geometry::Sign;

bool EdgeFlagsZero(const TChessboard& node) {
    return (node.m_nFlags114 & F114_EDGE_MASK) == 0;
}

// The squares strictly between a and b (one line) are empty.
bool IsClearBetween(const TChessboard& node, int a, int b) {
    const int step = Sign(RankOf(b) - RankOf(a)) * 8 + Sign(FileOf(b) - FileOf(a));
    for (int s = a + step; s != b; s += step)
        if (node.m_aBoard[s] != EMPTY) return false;
    return true;
}

bool OnLine(int a, int b) {
    const int df = std::abs(FileOf(a) - FileOf(b)), dr = std::abs(RankOf(a) - RankOf(b));
    return df == 0 || dr == 0 || df == dr;
}

// The node's two white rooks share a file or a rank.
bool RooksShareLine(const TChessboard& node) {
    int rooks[2], n = 0;
    for (int s = 0; s < 64 && n < 2; ++s)
        if (node.m_aBoard[s] == WR) rooks[n++] = s;
    if (n < 2) return false;
    return FileOf(rooks[0]) == FileOf(rooks[1]) || RankOf(rooks[0]) == RankOf(rooks[1]);
}

// The queen hunting a lone black rook: pins, checks along the king's lines
// and retreats away from the king.
int16_t QueenAgainstRook(TChessboard& node, const TGeneralScoredMove& m, int16_t score) {
    const TMove& mv = m.move;
    TChessboard& child = *m.pChild;
    const int hunt = node.m_pSearchData ? node.m_pSearchData->m_nMarkedSquare : NO_SQUARE;
    const int king = node.BlackKingSquare();
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    const bool check = m.t.bGivesCheck != 0;
    if (!check) {
        if (mv.to == hunt && FindBlackPiecePinnedBy(child, mv.to) != 0) {
            score = int16_t(score - 5);
            if (CanBlackMoveWhileWhitePasses(child)) score = int16_t(score + std::max<int16_t>(score, 3));
        }
    } else if (EdgeFlagsZero(node) && m.t.nCap != 0 &&
               ((FileOf(mv.to) == kf && kf >= 1 && kf <= 6) || (RankOf(mv.to) == kr && kr >= 1 && kr <= 6))) {
        score = int16_t(4 * score);
    }
    if (hunt <= 63 && (mv.to == hunt || OnLine(mv.to, hunt))) {
        score = int16_t(score - 1);
        if (check) {
            if (mv.to == hunt)
                score = int16_t(score + 2);
            else
                score = int16_t(score - (KingDistance(mv.to, king) >= 4 ? 1 : 2));
        }
    }
    const uint8_t taken = node.m_aBoard[mv.to];
    if (hunt <= 63 && mv.from == hunt && (taken == EMPTY || IsBlackPawnCode(taken)) &&
        KingDistance(mv.to, king) > KingDistance(mv.from, king) && !IsQueenRouteOnKingLine(node, mv.to, mv.from))
        score = int16_t(score + 1);
    return std::max<int16_t>(score, 1);
}

// A lone white rook without pawns that cannot hold Black's pieces in place
// switches the safe mode on for the node and for the whole solve.
void SwitchSafeModeForLoneRook(TChessboard& node, const WhiteMoveSortFacts& facts, const TGeneralScorerFacts& g,
                               const TGeneralScoredMove& m) {
    const uint8_t* n = node.m_aPieceCounts;
    TChessProblem* problem = node.m_pProblem;
    if (n[CNT_WP] != 0 || n[CNT_WR] != 1 || m.t.bGivesCheck || g.bSafeMode || m.t.nDelay == 0 ||
        facts.nBlackPieces == 0 || facts.nWhitePieces != 1 || !problem || !node.m_pSearchData)
        return;
    const TChessboard* start = problem->GetStartBoard();
    if (!start || start->m_aPieceCounts[CNT_WR] == 0) return;
    const int q = CountMobileBlackQueens(node) + CountMobileBlackRooks(node) + CountMobileBlackBishops(node) +
                  CountBlockedBlackKnights(node);
    const int black = n[CNT_BQ] + n[CNT_BR] + n[CNT_BB] + n[CNT_BN];
    if (black == q || (black == q + 1 && IsBlackOfficer(node.m_aBoard[m.move.to]))) return;
    node.m_nFlags112 |= F112_SAFE_MODE_SWITCHED;
    // Only ever raised during a solve; every thread's later orderings read it.
    problem->m_bSafeMode.store(1, std::memory_order_relaxed);
}

// Captures: the long-problem mode's flight test, the pawn rules and the
// recapture of a figure that may not unblock.
int16_t CaptureRules(TChessboard& node, const WhiteMoveSortFacts& facts, const TGeneralScorerFacts& g,
                     const TGeneralScoredMove& m, int16_t score) {
    const TMove& mv = m.move;
    const int tf = FileOf(mv.to), tr = RankOf(mv.to);
    const uint8_t* n = node.m_aPieceCounts;
    const bool pawnTaken = IsBlackPawnCode(m.chCaptured);
    bool pawnRules = false;
    if ((node.m_nFlags112 & F112_LONG_PROBLEM) && !EdgeFlagsZero(node)) {
        if (pawnTaken) {
            pawnRules = true;
        } else if (facts.nWhitePieces == 1 && !IsSquareAttackedByBlack(node, tf, tr)) {
            const bool pawnBox = n[CNT_WP] > facts.nWhitePieces && CountWhitePawnsInBlackKingBox(node) >= 2;
            if (!pawnBox && HasMoreBlackKingFlightsThan(node, 2) &&
                (FindLastWhitePawnSquare(node) < 32 || !HasSafePromotingWhitePawn(node, nullptr)))
                score = 0;
        }
    } else {
        pawnRules = pawnTaken;
    }
    if (pawnRules) {
        if (g.bLoneWhiteBishop && IsFileBelowFreeAndUnattacked(node, mv.to)) score = int16_t(score / 4);
        if (node.m_chBlackKingRank >= 6 && !m.t.bLosesMaterial &&
            std::abs(tf - node.m_chBlackKingFile) <= 1 && tr >= 5)
            score = int16_t(score - score / 4);
    }
    const TChessboard* parent = node.m_pPrev;
    if ((node.m_nHeuristics & SH_DONTLETFIGUREUNBLOCK) && m.nCaptureValue >= 2 && parent &&
        std::find(node.m_aFigureSquares, node.m_aFigureSquares + 8, mv.to) != node.m_aFigureSquares + 8 &&
        mv.to == node.m_LastMove.to && node.m_LastMove.from < 64 && CanBlackPieceReachKingZone(node, tf, tr) &&
        !CanBlackPieceReachKingZone(*parent, FileOf(node.m_LastMove.from), RankOf(node.m_LastMove.from)) &&
        !CanBlackCaptureOn(*m.pChild, mv.to))
        score = int16_t(score / 2);
    return score;
}

// Figures that may not unblock, and promoted black pieces.
int16_t UnblockRules(TChessboard& node, const TGeneralScoredMove& m, int16_t score) {
    const TMove& mv = m.move;
    const bool check = m.t.bGivesCheck != 0;
    auto lighter = [](int16_t s) { return s >= 5 ? int16_t(3 * s / 4) : int16_t(std::max(0, s - 1)); };
    if (m.chCaptured == EMPTY) {
        if (check && m.chMover == WQ && IsUndefendedExtraFigureNear(node, mv.to)) score = lighter(score);
        return score;
    }
    const bool listed = IsExtraListedFigure(node, mv.to);
    const bool promoted = !IsBlackPawnCode(m.chCaptured) && (node.m_nHeuristics & SH_DONTLETPROMOTEDFIGUREMOVE) &&
                          IsRecentlyPromotedBlackPiece(node, mv.to);
    if (!listed && !promoted) return score;
    if (check) return score > 3 ? int16_t(2 * score / 3) : int16_t(std::max(0, score - 2));
    return lighter(score);
}

// Two white rooks keeping the black king at the edge: closing a line comes
// forward, giving one up goes back.
int16_t TwoRooksAtEdge(const TChessboard& node, const TGeneralScoredMove& m, int16_t score) {
    const uint8_t* n = node.m_aPieceCounts;
    if (!(node.m_nHeuristics & SH_KEEPKINGWITHINEXTEDGE) || n[CNT_WR] != 2 || m.chMover != WR ||
        n[CNT_WQ] != 0 || n[CNT_WB] + n[CNT_WN] >= 2)
        return score;
    const uint8_t a = IsSquareAwayFromKingAlongEdge(node, m.move.from);
    const uint8_t b = IsSquareFarFromKingAlongEdge(*m.pChild, m.move.to);
    if (a == 255 || b == 255) return score;
    const int d = (b != 0) - (a != 0) + RooksShareLine(*m.pChild) - RooksShareLine(node);
    if (d < 0) return int16_t(2 * score);
    if (d > 0) return int16_t(score / 2);
    return score;
}

// The sweeping rook's quiet moves and pawn captures, items b to e.
int16_t SweepingRookQuiet(TChessboard& node, const TGeneralScorerFacts& g, const TGeneralScoredMove& m,
                          int16_t score) {
    const TMove& mv = m.move;
    TChessboard& child = *m.pChild;
    const int tf = FileOf(mv.to), tr = RankOf(mv.to), ff = FileOf(mv.from), fr = RankOf(mv.from);
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    const int king = node.BlackKingSquare();
    // b. A defended black piece alone between the rook and the king.
    if (tf == kf && !m.t.bGivesCheck && g.chSweepTarget >= 1) {
        const int step = kr > tr ? 8 : -8;
        int between = -1, count = 0;
        for (int s = mv.to + step; s != king; s += step)
            if (child.m_aBoard[s] != EMPTY) {
                between = s;
                ++count;
            }
        if (count == 1 && IsBlackOfficer(child.m_aBoard[between]) &&
            IsSquareAttackedByBlack(child, FileOf(between), RankOf(between)))
            score = int16_t(4 * score);
    }
    // c. Black's last moved piece attacks the rook.
    const uint8_t s = FindLastMovedBlackPiece(node);
    if (s < 64 && s != mv.to && PieceAttacksSquare(child, mv.to, s) &&
        !IsPinnedAgainstBlackKing(child, FileOf(s), RankOf(s)))
        score = int16_t(score + CountBlackPawnMoves(child) - m.t.nDelay + 1);
    // d. and e. need the black king off the first rank.
    if (kr == 0) return score;
    if (!m.t.bLosesMaterial && tr == 0 && HasRookRouteToKingZoneAttack(node, mv.to)) score = int16_t(score / 2);
    const bool toOnKingLine = tf == kf || tr == kr;
    if (!toOnKingLine && tf != ff && g.chSweepTarget >= 0 && FindMatingRookCaptureOnFile(child, mv.to) != 0)
        score = int16_t(score / 3);
    if ((ff == kf || fr == kr) && !toOnKingLine && KingDistance(mv.from, mv.to) == 2) {
        score = int16_t(score + 1);
        if (m.nSub < 2) score = int16_t(score + 4);
    }
    if (!g.bWhiteCanWinPiece && fr < kr - 1 && ff != kf && IsClearBetween(node, mv.from, SquareOf(kf, fr))) {
        if (FindMatingRookCaptureOnFile(child, mv.to) != 0 && score >= 1) score = int16_t(score - 1);
        if (tr < fr) score = int16_t(score + 1);
    }
    return score;
}

// SH_SWEEPINGWHITEROOK: the rook sweeping Black's pawns.
int16_t SweepingRook(TChessboard& node, const TGeneralScorerFacts& g, const TGeneralScoredMove& m,
                     int16_t score) {
    const TMove& mv = m.move;
    TChessboard& child = *m.pChild;
    const uint8_t taken = m.chCaptured;
    if (m.t.bGivesCheck && taken == EMPTY) {
        if (m.t.nCap != 0) return int16_t(2 * score);
        return g.chSweepTarget >= 1 ? int16_t(score / 6) : int16_t(4 * score);
    }
    if (taken == EMPTY || IsBlackPawnCode(taken)) {
        if (IsBlackPawnCode(taken)) {
            // a. A pawn taken.
            if (IsWhitePawnBelowIsolated(node, FileOf(mv.to), RankOf(mv.to)) && node.m_aPieceCounts[CNT_BP] >= 2) {
                score = int16_t(2 * score);
            } else {
                int first = -1;
                for (int q = 0; q < 64 && first < 0; ++q)
                    if (IsBlackPawnCode(child.m_aBoard[q])) first = q;
                if (first >= 0 && RankOf(first) <= 1 && child.m_chBlackCheck == -1 && PassAndTestMateInOne(child) &&
                    !IsMovedWhitePieceEnPrise(child)) {
                    const bool pawnAbove = RankOf(mv.to) >= 4 && HasBlackPawnAheadOnFile(child, FileOf(mv.to), RankOf(mv.to));
                    score = pawnAbove ? int16_t(score / 6) : int16_t(score / 10);
                }
            }
        }
        return SweepingRookQuiet(node, g, m, score);
    }
    if (!IsBlackOfficer(taken)) return score;
    if (RankOf(mv.to) == 0 && !m.t.bFixed) return int16_t(score / 12);
    const uint8_t kind = taken & KIND_MASK;
    if ((kind == BISHOP || kind == KNIGHT) && CanBlackCaptureOn(child, mv.to)) return int16_t(12 * score);
    return score;
}

// Bit 0x4000 of the node: under-promotions, and rook moves beside a blocked
// black pawn.
int16_t RookPawnPlay(const TChessboard& node, const TGeneralScoredMove& m, int16_t score) {
    const TMove& mv = m.move;
    if (mv.Kind() != PROMO_NONE) return mv.Kind() != PROMO_QUEEN ? int16_t(score / 2) : score;
    if (m.chMover != WR) return score;
    const int tf = FileOf(mv.to), tr = RankOf(mv.to);
    const bool blocked = (tf > 0 && HasBlockedPawnNextFile(node, tf - 1)) ||
                         (tf < 7 && HasBlockedPawnNextFile(node, tf + 1));
    if (!blocked) return score;
    score = int16_t(score / 2);
    bool between = false;
    const int f = FindPawnBelowOnFile(node, tf, tr, between);
    if (f != 0) {
        score = int16_t(score / 2);
        if (between) score = int16_t(score + 1);
        if (f < 3) score = int16_t(score / 2);
        if (f == 1) score = int16_t(score / 2);
    }
    if (tr < 6 && node.m_aPieceCounts[CNT_BP] != 0) {
        const uint8_t* a = node.m_aBoard;
        const bool left = tf > 0 && IsBlackPawnCode(a[mv.to + 7]) && !IsBlackPawnCapturePinned(node, mv.to + 7, mv.to);
        const bool right =
            !left && tf < 7 && IsBlackPawnCode(a[mv.to + 9]) && !IsBlackPawnCapturePinned(node, mv.to + 9, mv.to);
        if (left || right) {
            score = int16_t(score + 1);
            if (tr > 0 && ((tf > 0 && IsWhitePiece(a[mv.to - 9])) || (tf < 7 && IsWhitePiece(a[mv.to - 7]))))
                score = int16_t(score + 1);
        }
    }
    return score;
}

} // namespace

bool IsQueenRouteOnKingLine(const TChessboard& node, int to, int from) {
    if (unsigned(to) > 63 || unsigned(from) > 63) return false;
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    // Work in (along, across) coordinates: the first leg runs along the
    // to-square's line that does not hold the king.
    bool kingOnFile;
    if (FileOf(to) == kf)
        kingOnFile = true;
    else if (RankOf(to) == kr)
        kingOnFile = false;
    else
        return false;
    auto sq = [&](int along, int across) { return kingOnFile ? SquareOf(along, across) : SquareOf(across, along); };
    const int ta = kingOnFile ? FileOf(to) : RankOf(to), tc = kingOnFile ? RankOf(to) : FileOf(to);
    const int fa = kingOnFile ? FileOf(from) : RankOf(from), fc = kingOnFile ? RankOf(from) : FileOf(from);
    const int ka = kingOnFile ? kf : kr, kc = kingOnFile ? kr : kf;
    const int kingGap = std::abs(kc - tc), fromGap = std::abs(fc - tc);
    for (int x = 0; x < 8; ++x) {
        if (x == ta || std::abs(x - ka) != kingGap || std::abs(x - fa) != fromGap) continue;
        const int corner = sq(x, tc);
        bool clear = true;
        // The leg along the line, the corner included unless it is the queen's own square.
        for (int a = ta + Sign(x - ta); clear; a += Sign(x - ta)) {
            const int s = sq(a, tc);
            if (s != from && node.m_aBoard[s] != EMPTY) clear = false;
            if (a == x) break;
        }
        if (clear && corner != from) clear = IsClearBetween(node, corner, from);
        if (clear) return true;
    }
    return false;
}

bool HasBlockedPawnNextFile(const TChessboard& node, int file) {
    if (file < 0 || file > 7) return false;
    const uint8_t* a = node.m_aBoard;
    for (int r = 1; r <= 5; ++r) {
        const int s = SquareOf(file, r);
        if (a[s] == EMPTY || !IsBlackPawnCode(a[s + 8])) continue;
        const bool whiteLeft = file > 0 && IsWhitePiece(a[s - 1]);
        const bool whiteRight = file < 7 && IsWhitePiece(a[s + 1]);
        if (!whiteLeft && !whiteRight) return true;
    }
    return false;
}

int FindPawnBelowOnFile(const TChessboard& node, int file, int rank, bool& pieceBetween) {
    if (file < 0 || file > 7 || rank > 7) return 0;
    for (int r = rank - 1; r >= 0; --r) {
        const uint8_t code = node.m_aBoard[SquareOf(file, r)];
        if (IsPawnCode(code)) return r;
        if (code != EMPTY) pieceBetween = true;
    }
    return 0;
}

bool IsFileBelowFreeAndUnattacked(const TChessboard& node, int square) {
    if (unsigned(square) > 63) return false;
    const int f = FileOf(square);
    for (int r = RankOf(square) - 1; r >= 0; --r)
        if (node.m_aBoard[SquareOf(f, r)] != EMPTY || IsAttackedByWhite(node, f, r)) return false;
    return true;
}

uint8_t FindLastMovedBlackPiece(const TChessboard& node) {
    const TChessboard* p = &node;
    for (int i = 0; i < 9 && p && p->m_pPrev; ++i) {
        const int s = p->m_LastMove.to;
        if (s < 64) {
            const uint8_t code = p->m_aBoard[s];
            if (IsBlackOfficer(code)) return node.m_aBoard[s] == code ? uint8_t(s) : uint8_t(0xFF);
        }
        p = p->m_pPrev->m_pPrev;
    }
    return 0xFF;
}

TScoreOutcome ApplyHeuristicMaterialRules(TChessboard& node, const WhiteMoveSortFacts& facts,
                                          const TGeneralScorerFacts& g, TGeneralScoredMove& m, uint8_t& byte3) {
    (void)byte3; // no rule of this stage ends a move
    const TMove& mv = m.move;
    if (mv.from > 63 || mv.to > 63 || !m.pChild) return TScoreOutcome::Continue;
    TChessboard& child = *m.pChild;
    const TChessboard* parent = node.m_pPrev;
    const bool check = m.t.bGivesCheck != 0;
    const bool capture = m.chCaptured != EMPTY;
    int16_t score = m.nScore;

    // 1. The queen hunting a lone black rook.
    if (g.bQueenAgainstRook && m.chMover == WQ) score = QueenAgainstRook(node, m, score);
    // 2. A remaining value costs 8, unless the move mates specially; or the
    // lone rook switches the safe mode on.
    if (m.nSub != 0) {
        if (!m.bSpecialMate) score = int16_t(score + 8);
    } else {
        SwitchSafeModeForLoneRook(node, facts, g, m);
    }
    // 3. Knight checks from the edge.
    score = ApplyEdgeKnightCheckRule(node, mv, check, m.t.bDiscoveredCheck != 0, score);
    // 4. The first move of the queen's winning line against the rook.
    if (g.bQueenAgainstRook && g.nQRLineLength != 0 && IsSameMove(mv, g.mvQRLine)) score = int16_t(score / 8);
    // 5. A lone rook against pawns.
    score = ApplyLoneRookAgainstPawnsRule(node, mv, m.t.nDelay, g.chFirstBlackPawn, g.chFirstBlackPawnRank, score);
    // 6. Black's loose last mover.
    if (g.bLastMoverLoose) score = ApplyLooseLastMoverRule(node, mv, score);
    // 7. Pinned white pieces set free.
    score = ApplyPinnedPiecesRule(g.nPinnedWhitePieces, m.t.nPinnedWhiteAfter, score);
    // 8. A queen's mating move.
    if (m.bQueenMateMove && score >= 1) score = int16_t(score - 1);
    // 9. Captures.
    if (capture) score = CaptureRules(node, facts, g, m, score);
    // 10. The analysis asks for four times the score.
    if (m.t.bQuadruple) score = int16_t(4 * score);
    // 11. A black pawn taken on White's previous arrival square while the
    // first moves are selected.
    const TChessProblem* problem = node.m_pProblem;
    if (problem && problem->m_pFirstMoveMap && !problem->m_pFirstMoveMap->empty() && parent &&
        IsBlackPawnCode(m.chCaptured) && mv.to == parent->m_LastMove.to &&
        (m.chMover == WP || !IsSquareAttackedByBlack2(child, FileOf(mv.to), RankOf(mv.to))))
        score = int16_t(score / 4);
    // 12. Listed unblock figures and promoted black pieces.
    if (node.m_pSearchData && node.m_pSearchData->m_aExtraUnblockSquares.Count() != 0 && !m.t.bFixed)
        score = UnblockRules(node, m, score);
    // 13. Two rooks keeping the king at the edge.
    score = TwoRooksAtEdge(node, m, score);
    // 14. The sweeping rook.
    if ((node.m_nHeuristics & SH_SWEEPINGWHITEROOK) && m.chMover == WR) score = SweepingRook(node, g, m, score);
    // 15. Rook and pawn play.
    if (node.m_nFlags112 & F112_ROOK_PAWN_PLAY) score = RookPawnPlay(node, m, score);
    m.nScore = score;
    return TScoreOutcome::Continue;
}

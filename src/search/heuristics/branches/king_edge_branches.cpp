#include "search/heuristics/branches/king_edge_branches.h"

#include <algorithm>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/predicates/captures/last_moved_piece.h"
#include "chess/predicates/kings/king_zone.h"
#include "chess/predicates/mates/forcing_short_mates.h"
#include "chess/predicates/mates/mate_in_two.h"
#include "chess/predicates/mates/short_mate_hashed.h"
#include "chess/predicates/mobility/black_mobility.h"
#include "chess/queries/board_scans.h"
#include "chess/queries/white_attack_analysis.h"
#include "problems/problem.h"
#include "search/analysers/candidate/analyser_services.h"
#include "search/findmate/quicker_mate.h"
#include "search/heuristics/kings/king_edge_helpers.h"
#include "search/heuristics/kings/king_edge_predicates.h"
#include "search/heuristics/mobility/unblocked_short_mates.h"
#include "search/heuristics/pawns/safe_promotion.h"
#include "search/heuristics/relaxation_predicates.h" // WhiteOfficers, BlackOfficers
#include "chess/board/square_tests.h"
#include "chess/predicates/mates/mating_checks.h"

namespace {

using V = TBranchVerdict;


bool IsInnerCorner(int square) {
    const int f = FileOf(square), r = RankOf(square);
    return (f == 1 || f == 6) && (r == 1 || r == 6);
}

// What White's last move (the parent's) took, read from the grandparent; 0
// when there is no such move.
uint8_t PieceTakenByWhite(const TChessboard& node) {
    const TChessboard* parent = node.m_pPrev;
    if (!parent || !parent->m_pPrev) return EMPTY;
    const TMove& move = parent->m_LastMove;
    if (move.to > 63 || move.IsNull()) return EMPTY;
    return parent->m_pPrev->m_aBoard[move.to];
}

bool MateWithinNinePlies(TChessboard& node) {
    return IsMateWithinPlies(node, 9, [](TChessboard& n) { return FindShortMateHashed(n); });
}

// The strict form after a move of the black king.
V StrictKingMove(TChessboard& node) {
    const TSearchData* sd = node.m_pSearchData;
    const TMove& last = node.m_LastMove;
    const uint8_t* n = node.m_aPieceCounts;
    const int bk = node.BlackKingSquare(), wk = node.WhiteKingSquare();
    if (sd->m_bEdgeAlmostStrict && DidLastMoveTouchRootBlackKingSquare(node)) return V::HandOn;
    const TChessboard* root = sd->m_pRootBoard;
    const TChessboard* parent = node.m_pPrev;
    if (root && bk == root->BlackKingSquare() && IsLastMoveReversal(node) && parent && IsLastMoveReversal(*parent))
        return V::HandOn;

    // White has just taken a black man: a king move now is no escape unless
    // it belongs to an exchange.
    const uint8_t taken = PieceTakenByWhite(node);
    if (IsBlackPiece(taken)) {
        const TChessboard* grand = parent->m_pPrev;
        const TChessboard* earlier = grand->m_pPrev ? grand->m_pPrev->m_pPrev : nullptr;
        const int target = parent->m_LastMove.to;
        const bool standingPawn = IsBlackPawnCode(taken) && earlier && IsBlackPawnCode(earlier->m_aBoard[target]);
        if (!standingPawn) {
            if (node.m_nRootPlies - node.m_nPlies < 3) return V::HandOn;
            const TChessboard* great = grand->m_pPrev;
            const TMove& black = grand->m_LastMove;
            const uint8_t blackTook =
                (great && black.to < 64 && !black.IsNull()) ? great->m_aBoard[black.to] : uint8_t(EMPTY);
            if (blackTook == EMPTY || black.IsNull()) return V::HandOn;
            if ((node.m_nHeuristics & SH_SEASNAKE) && (blackTook & KIND_MASK) < 4) return V::HandOn;
        }
    }
    if ((node.m_nHeuristics & SH_SWEEPINGWHITEROOK) && sd->m_nQuickerMateNesting && RankOf(bk) != 0 &&
        n[CNT_WQ] > 0 && BlackKingEdgeDistance(node) < 2)
        return V::HandOn;
    // The king left a square of the eighth rank above a white pawn.
    if (RankOf(last.from) == 7 && node.m_aBoard[last.from - 8] == WP &&
        !IsSquareAttackedByBlack2(node, FileOf(last.from), 7)) {
        if (IsAttackedByWhite(node, FileOf(last.from), 7)) return V::HandOn;
        if (BlackOfficers(node) <= 1 && AnalyseWhiteAttackOnSquare(node, FileOf(last.from), 7)) return V::HandOn;
    }
    if (int8_t(sd->m_nBlackMajors) >= 1 && n[CNT_BQ] + n[CNT_BR] == 0 && n[CNT_BB] + n[CNT_BN] <= 1 &&
        n[CNT_WQ] + n[CNT_WR] >= int8_t(sd->m_nWhiteMajors) && n[CNT_WB] + n[CNT_WN] >= int8_t(sd->m_nWhiteMinors)) {
        if (BlackKingOnEdge(node)) return V::HandOn;
        return IsMateInOne(node) ? V::Accept : V::Cut;
    }
    if (IsMateInOne(node)) return V::Accept;
    const bool promotes = CanWhitePawnPromoteUnhindered(node);
    if (node.m_nPlies > 1 && promotes) return MateWithinNinePlies(node) ? V::Accept : V::Cut;
    // The king on the eighth rank above a white pawn, without a flight: a
    // neighbour's man that White may take from behind the pawn.
    if (RankOf(bk) == 7 && node.m_aBoard[bk - 8] == WP && FlightsWithKingSquareEmptied(node) == 0) {
        const int pawn = bk - 8;
        for (int side = -1; side <= 1; side += 2) {
            const int f = FileOf(bk) + side;
            if (f < 0 || f > 7 || !IsBlackPiece(node.m_aBoard[SquareOf(f, 7)])) continue;
            if (IsAttackedByWhiteWithout(node, f, 7, pawn) && IsBackRankSquareUnguardedWithout(node, f, 7, pawn))
                return MateWithinNinePlies(node) ? V::Accept : V::Cut;
        }
    }
    if (n[CNT_WQ] == 0 && !promotes) {
        // Without a queen or a new one only a mate in two excuses the king move.
        if (IsMateWithinPlies(node, 3, [](TChessboard& x) { return FindMateInTwoCached(x); }))
            return V::Accept;
        if (node.m_nPlies < 5 || n[CNT_WR] == 0 || n[CNT_BQ] + n[CNT_BR] > 0) return V::Cut;
        return IsMateAfterSingleReply(node) ? V::Accept : V::Cut;
    }
    if (BlackOfficers(node) == 0 || (BlackKingOnEdge(node) && KingDistance(wk, bk) == 2))
        return IsMateWithinPlies(node, 5, [](TChessboard& x) { return FindForcingMateInThreeCached(x); }) ? V::Accept
                                                                                                        : V::Cut;
    return IsMateWithinPlies(node, 3, [](TChessboard& x) { return FindForcedReplyMateInTwo(x); }) ? V::Accept
                                                                                                : V::Cut;
}

// The strict form after a move of another black man.
V StrictOtherMove(TChessboard& node) {
    TSearchData* sd = node.m_pSearchData;
    const TChessboard* root = sd->m_pRootBoard;
    if (!sd->m_bEdgeAlmostStrict || !root || node.BlackKingSquare() == root->BlackKingSquare()) return V::HandOn;
    const TMove& last = node.m_LastMove;
    const int to = last.to, tf = FileOf(to), tr = RankOf(to);
    if (IsBlackPawnPushTolerated(node)) return V::HandOn;
    if (node.m_nHeuristics & SH_DONTLETFIGUREUNBLOCK) {
        bool listed = false;
        for (uint8_t s : node.m_aFigureSquares) listed = listed || s == to;
        if (listed && CanLastMovedPieceBeWon(node)) return V::HandOn;
    }
    const TChessboard* parent = node.m_pPrev;
    if (parent && parent->m_chBlackCheck != -1 && to != parent->m_chBlackCheck &&
        !IsSquareAttackedByBlack2(node, tf, tr)) {
        bool attacked = false;
        if (KingDistance(to, node.BlackKingSquare()) == 1) {
            const int checker = parent->m_chBlackCheck;
            uint8_t found = 0;
            if (checker >= 0 && checker < 64 && IsWhitePiece(node.m_aBoard[checker])) {
                TLiftedPiece lifted(node, checker);
                attacked = FindWhiteAttacker(node, tf, tr, found) != 0;
            } else {
                attacked = FindWhiteAttacker(node, tf, tr, found) != 0;
            }
        }
        if (!attacked) return V::HandOn;
    }
    if (IsMateInOne(node)) return V::Accept;
    bool quickerFailed = false;
    if (parent && WhiteJustTookBlackOfficer(*parent)) {
        if (LookForQuickerMate<13>(&node)) return V::Accept;
        quickerFailed = true;
    }
    if ((last.promo & PROMO_KIND_MASK) && CanWhiteWinMaterialKeepingNet(node)) return V::HandOn;
    if (quickerFailed || node.m_aPieceCounts[CNT_WQ] == 0 || !BlackKingOnEdge(node)) return V::Cut;
    if (KingDistance(node.WhiteKingSquare(), node.BlackKingSquare()) > 2) return V::Cut;
    return HasMatingCheck(node) ? V::Accept : V::Cut;
}

// Officers of White less Black's at the start (kings cancel out), with the
// pawn difference added when `withPawns`.
int StartLead(const TChessboard& node, bool withPawns) {
    const TChessProblem* p = node.m_pProblem;
    if (!p) return 0;
    const uint8_t* m = p->m_aStartMaterial;
    int lead = int(m[SM_WHITE_OFFICERS]) - int(m[SM_BLACK_OFFICERS]);
    if (withPawns) lead += int(m[SM_WHITE_PAWNS]) - int(m[SM_BLACK_PAWNS]);
    return lead;
}

bool KeyFigureRuleMakesCandidate(TChessboard& node, uint8_t taken) {
    const TSearchData* sd = node.m_pSearchData;
    const TChessboard* root = sd->m_pRootBoard;
    if (!root || !(root->m_nHeuristics & SH_KEYWHITEFIGURE) || !sd->m_bKeyFigureOnLine) return false;
    if (2 * node.m_nPlies <= node.m_nRootPlies || IsBlackPiece(taken)) return false;
    const int key = sd->m_nKeyWhiteFigureSquare & 63;
    const int bkf = node.m_chBlackKingFile, bkr = node.m_chBlackKingRank;
    const bool onKeyLine = (bkf == FileOf(key) && (bkf == 0 || bkf == 7)) || (bkr == RankOf(key) && (bkr == 0 || bkr == 7));
    if (onKeyLine) return false;
    TMove tempo[1];
    return !(BlackKingOnEdge(node) && FindTempoMoveForcingReturn(node, tempo));
}

V PlainBranchForm(TChessboard& node, TMove* reply) {
    TSearchData* sd = node.m_pSearchData;
    const uint8_t* n = node.m_aPieceCounts;
    const bool sweeping = (node.m_nHeuristics & SH_SWEEPINGWHITEROOK) != 0;
    const int bk = node.BlackKingSquare(), wk = node.WhiteKingSquare();
    const int whiteOfficers = WhiteOfficers(node), blackOfficers = BlackOfficers(node);
    if (BlackKingOnEdge(node) && !sweeping && !sd->m_bKeyFigureOnLine) return V::HandOn;
    if (sweeping && !HasBlackRealPiece(node) && whiteOfficers > 0) return V::HandOn;

    const uint8_t lead = sd->m_nWithinEdgeC;
    if (!sd->m_bWithinEdgeNoParams) {
        if (lead) {
            int counted = blackOfficers;
            const TMove& last = node.m_LastMove;
            const int to = last.to;
            if ((last.promo & PROMO_KIND_MASK) && to < 64 && IsAttackedByWhite(node, FileOf(to), RankOf(to)) &&
                !IsSquareAttackedByBlack2(node, FileOf(to), RankOf(to)))
                --counted;
            int now = whiteOfficers - counted;
            if (sd->m_bWithinEdgeCPlain) now += int(n[CNT_WP]) - int(n[CNT_BP]);
            if (now - StartLead(node, sd->m_bWithinEdgeCPlain) >= lead) return V::HandOn;
        }
        if (sd->m_bWithinEdgeA && WillWhitePawnPromote(node)) return V::HandOn;
    }

    if (blackOfficers == 0 && whiteOfficers > 0 && whiteOfficers > StartLead(node, false) &&
        BlackKingEdgeDistance(node) == 1) {
        bool allCovered = true;
        for (int df = -1; df <= 1 && allCovered; ++df)
            for (int dr = -1; dr <= 1 && allCovered; ++dr) {
                const int f = FileOf(bk) + df, r = RankOf(bk) + dr;
                if ((df == 0 && dr == 0) || f < 1 || f > 6 || r < 1 || r > 6) continue;
                if (IsBlackPiece(node.m_aBoard[SquareOf(f, r)]) || IsAttackedByWhite(node, f, r)) continue;
                allCovered = false;
                if (node.m_nPlies >= 7 && whiteOfficers >= 2 && CanWhiteKeepBlackKingOnEdge(node)) return V::HandOn;
            }
        if (allCovered) return V::HandOn;
    }

    const uint8_t taken = PieceTakenByWhite(node);
    const bool longProblem = (node.m_nFlags112 & F112_LONG_PROBLEM) != 0;
    bool candidate = false;
    if (!BlackKingOnEdge(node) && (taken == EMPTY || IsBlackPawnCode(taken))) {
        candidate = true;
        if (IsInnerCorner(bk)) {
            if (sd->m_bEdgeInclCorner) {
                candidate = false;
            } else if (!longProblem) {
                const TChessboard* grand = node.m_pPrev ? node.m_pPrev->m_pPrev : nullptr;
                const bool wasOnEdge = grand && BlackKingOnEdge(*grand);
                const int heavy = n[CNT_WQ] + n[CNT_WR];
                const int activeHeavy = heavy >= 3 ? CountMajorPiecesReachingBlackKing(node) : 0;
                if ((n[CNT_WQ] == 0 && wasOnEdge) ||
                    (heavy >= 3 && (activeHeavy >= 3 || (activeHeavy == 2 && CountMinorPiecesReachingBlackKing(node) >= 2))))
                    candidate = false;
            }
        }
    } else {
        candidate = KeyFigureRuleMakesCandidate(node, taken);
        const TChessboard* root = sd->m_pRootBoard;
        if (!candidate && sweeping && root && BlackKingOnEdge(node) && !IsBlackPiece(taken)) {
            const int rf = root->m_chBlackKingFile, rr = root->m_chBlackKingRank;
            const bool rootOnEdge = rf == 0 || rf == 7 || rr == 0 || rr == 7;
            const bool sameLine = ((rr == 0 || rr == 7) && node.m_chBlackKingRank == rr) ||
                                  ((rf == 0 || rf == 7) && node.m_chBlackKingFile == rf);
            candidate = rootOnEdge && !sameLine;
        }
    }
    if (!candidate) return V::HandOn;

    // White wins the lone black queen anyway.
    if (n[CNT_BQ] == 1 && n[CNT_BR] + n[CNT_BB] + n[CNT_BN] <= 1 && n[CNT_WQ] + n[CNT_WR] > 0) {
        for (int s = 0; s < 64; ++s)
            if (node.m_aBoard[s] == BQ) {
                if (IsAttackedByWhite(node, FileOf(s), RankOf(s))) return V::HandOn;
                break;
            }
    }

    if (node.m_nFlags114 & F114_EDGE_LEFT)
        return int(node.m_nPlies) < int(uint16_t(sd->m_shEdgeLeavePly)) ? V::Cut : V::HandOn;

    const uint16_t moves = sd->m_nWithinEdgeD;
    if (moves == 0 || lead == 0 || sd->m_bWithinEdgeNoParams) {
        const uint8_t flights = CountBlackKingFlightsUpToTwo(node);
        if (whiteOfficers >= 2 &&
            ((IsInnerCorner(bk) && (sd->m_bEdgeInclCorner || !longProblem)) || flights < 2 ||
             HasWhiteDiscoveredCheckBattery(node)) &&
            HasMatingCheck(node))
            return V::Accept;
        const int pressure = (KingDistance(wk, bk) == 2 ? 1 : 0) + n[CNT_WQ] + n[CNT_WR];
        if (pressure < 3 || flights >= 2) return V::Cut;
        return IsMateWithinPlies(node, 5, [](TChessboard& x) { return FindMateInTwoOrThreeCached(x); }) ? V::Accept
                                                                                                      : V::Cut;
    }
    if (sd->m_bSkipDeferCheck && blackOfficers == 0 && (!sd->m_bWithinEdgeCPlain || n[CNT_BP] == 0)) {
        const uint8_t pawn = FindLastWhitePawnSquare(node);
        if (n[CNT_WP] == 0 || pawn > 63 || RankOf(pawn) < 7 - int(moves)) return V::Cut;
    }
    if (reply) reply->promo |= MOVE_MARK_20;
    sd->m_shEdgeLeavePly = int16_t(std::max(1, int(node.m_nPlies) - 2 * int(moves)));
    return V::HandOn;
}

} // namespace

TBranchVerdict RunNearCornerBranch(TChessboard& node, TMove*, bool&) {
    const TSearchData* sd = node.m_pSearchData;
    if (!sd) return V::HandOn;
    const int limit = sd->m_nNearCornerParam;
    const int ef = g_aEdgeDistance[node.m_chBlackKingFile & 7], er = g_aEdgeDistance[node.m_chBlackKingRank & 7];
    const bool tooFar = limit > 0 ? ef + er > limit : std::max(ef, er) > -limit;
    if (!tooFar) return V::HandOn;
    return IsMateInOne(node) ? V::HandOn : V::Cut;
}

TBranchVerdict RunKingOnEdgeBranch(TChessboard& node, TMove* reply, bool&) {
    TSearchData* sd = node.m_pSearchData;
    if (!sd) return V::HandOn;
    const bool strict = sd->m_bEdgeStrict && !(node.m_nFlags114 & 0x8000) &&
                        !((node.m_nHeuristics & SH_FINDFORCEDMATE) && sd->m_bFFMCustom);
    if (!strict) return PlainBranchForm(node, reply);
    const TMove& last = node.m_LastMove;
    if (last.to > 63) return V::HandOn;
    return node.m_aBoard[last.to] == BK ? StrictKingMove(node) : StrictOtherMove(node);
}

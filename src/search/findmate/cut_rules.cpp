#include "search/findmate/cut_rules.h"

#include "chess/board/attacks.h"
#include "chess/board/captured_man.h"
#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/nullmove.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/predicates/checks/battery_lines.h"
#include "chess/predicates/forcing/pass_helpers.h"
#include "chess/predicates/heuristic_tests/cut_rule_predicates.h"
#include "chess/predicates/kings/king_neighbourhood.h"
#include "chess/predicates/kings/king_zone.h"
#include "chess/predicates/mobility/black_mobility.h"
#include "search/findmate/level_support.h"
#include "chess/board/piece_kinds.h"
#include "chess/board/officer_counts.h"

namespace findmate {

namespace {

// Square of the first black pawn from a1 upward, or -1.
int LowestBlackPawn(const TChessboard& b) {
    if (!b.m_aPieceCounts[CNT_BP]) return -1;
    for (int s = 8; s < 56; ++s)
        if ((b.m_aBoard[s] & 0xDF) == BP) return s;
    return -1;
}

void ClearHeuristic(TChessboard& child, uint32_t bit) {
    child.m_nHeuristics &= ~bit;
    RecomputeSubproblemKey(child);
}

// The sweeping white rook: a rook that leaves the edge line of the black king
// must keep the black pawns below it and stay safe; a capture of a black
// officer that gives the king air ends the heuristic for the line.
uint32_t SweepingRookRule(TChessboard& node, TChessboard& child) {
    const TSearchData& sd = *node.m_pSearchData;
    const int t = child.m_LastMove.to, f = child.m_LastMove.from;
    const int bk = child.BlackKingSquare(), bkf = FileOf(bk), bkr = RankOf(bk);
    auto onEdgeLine = [&](int s) {
        return ((bkf == 0 || bkf == 7) && FileOf(s) == bkf) || ((bkr == 0 || bkr == 7) && RankOf(s) == bkr);
    };
    const bool inQuickerMate = sd.m_nQuickerMateNesting > 0;
    const uint8_t captured = node.m_aBoard[t];
    uint8_t out = 0;
    if (child.m_aBoard[t] == WR && node.m_aBoard[f] == WR && t >= 8 && child.m_chBlackCheck == -1 &&
        !FindPinnedBlackPieceOnRank(child, t) && (!inQuickerMate || onEdgeLine(f)) &&
        !(f >= 8 && !onEdgeLine(f) && onEdgeLine(t))) {
        const int lowest = LowestBlackPawn(child);
        if (!captured && (RankOf(t) != bkr || IsMovedWhitePieceEnPrise(child) || !inQuickerMate ||
                          !PassAndTestMateInOne(child))) {
            if (lowest >= 0 && RankOf(lowest) <= RankOf(t)) return SH_SWEEPINGWHITEROOK;
        }
        if (FindBlackCapturer(child, FileOf(t), RankOf(t), out)) return SH_SWEEPINGWHITEROOK;
        if (KingDistance(t, bk) == 1 && !IsAttackedByWhite(child, FileOf(t), RankOf(t)))
            return SH_SWEEPINGWHITEROOK;
        if ((captured & 0xDF) == BP && lowest >= 0 && RankOf(lowest) <= 1) {
            TChessboard* passed = &ChildOnNextRecord(child);
            if (!MakeBlackNullMove(*passed) || !IsMateInOne(*passed)) return SH_SWEEPINGWHITEROOK;
        }
    }
    if (!IsBlackOfficer(captured)) return 0;
    if (RankOf(t) == 0) {
        // A capture on the first rank counts only when it is not the answer to a promotion there.
        bool counts =
            node.m_pPrev && (node.m_LastMove.to != t ||
                             ((node.m_LastMove.promo & PROMO_KIND_MASK) == 0 && sd.m_nOrderingNesting == 0));
        if (!counts) return 0;
    }
    if (!BlackKingHasFlightSquare(child, bkf, bkr)) return 0;
    const int check = child.m_chBlackCheck;
    const bool far = KingDistance(t, bk) > 1;
    if (check == -1 || check == t) {
        if ((far || IsAttackedByWhite(child, FileOf(t), RankOf(t))) &&
            !FindBlackCapturer(child, FileOf(t), RankOf(t), out))
            ClearHeuristic(child, SH_SWEEPINGWHITEROOK);
    } else if (far || IsAttackedByWhiteWithout(child, FileOf(t), RankOf(t), bk)) {
        ClearHeuristic(child, SH_SWEEPINGWHITEROOK);
    }
    return 0;
}

// White has a queen, Black none, and White has just taken the black queen:
// with this move, or with its previous one while the node answers a check.
bool JustWonBlackQueen(const TChessboard& node, const TChessboard& child) {
    if (!child.m_aPieceCounts[CNT_WQ] || child.m_aPieceCounts[CNT_BQ]) return false;
    if (node.m_aBoard[child.m_LastMove.to] == BQ) return true;
    const TChessboard* parent = node.m_pPrev;
    if (node.m_chWhiteCheck == -1 || !parent || !parent->m_pPrev) return false;
    return parent->m_pPrev->m_aBoard[parent->m_LastMove.to] == BQ;
}

// A white rook can step onto the black king's rank or file, on a square Black
// does not attack, with the way there and on to the king empty.
bool RookCanCutKingOff(const TChessboard& child) {
    const int bk = child.BlackKingSquare();
    for (int s = 0; s < 64; ++s) {
        if (child.m_aBoard[s] != WR) continue;
        const int targets[2] = {SquareOf(FileOf(s), RankOf(bk)), SquareOf(FileOf(bk), RankOf(s))};
        for (int t : targets) {
            if (t == s || t == bk || IsWhitePiece(child.m_aBoard[t])) continue;
            if (!board_geometry::LineIsClear(child.m_aBoard, s, t) ||
                !board_geometry::LineIsClear(child.m_aBoard, t, bk))
                continue;
            if (!IsSquareAttackedByBlack(child, FileOf(t), RankOf(t))) return true;
        }
    }
    return false;
}

} // namespace

uint8_t KeptNodeBlackKingFlights(TChessboard& node) {
    TBoardCountMemo& memo = node.m_pSearchData->m_NodeFlightsMemo;
    if (memo.Holds(node)) return memo.count;
    uint8_t flights;
    {
        TLiftedPiece king(node, node.BlackKingSquare());
        flights = CountBlackKingFlightSquares(node);
    }
    memo.Keep(node, flights);
    return flights;
}

namespace {

// The black king must stay surrounded: the move may not leave it more room
// than the material allows.
uint32_t SurroundedKingRule(TChessboard& node, TChessboard& child) {
    TSearchData& sd = *node.m_pSearchData;
    if (sd.m_bSurroundedStrict)
        return HasMoreBlackKingFlightSquares(child, 2) ? uint32_t(SH_ASSERTBLACKKINGSURROUNDED) : 0u;
    const int check = child.m_chBlackCheck;
    if (check == 64) return 0;
    const uint8_t* n = child.m_aPieceCounts;
    const int whitePieces = WhiteOfficers(child);
    const int edge = BlackKingEdgeDistance(child);
    const TMove& mv = child.m_LastMove;
    const int t = mv.to;
    bool rookCondition = n[CNT_WR] && edge == 0;
    if (rookCondition) {
        bool pawnOnSeventh = false;
        for (int s = 48; s < 64 && !pawnOnSeventh; ++s)
            pawnOnSeventh = child.m_aBoard[s] == WP;
        rookCondition = n[CNT_WQ] || pawnOnSeventh;
    }
    const bool firstCase = n[CNT_WQ] < 2 && !(child.m_nFlags112 & F112_BARE_BLACK_KING);
    const bool manyQueens = n[CNT_WQ] > 2 && whitePieces < 5;
    int k;
    if (check == -1) {
        k = (child.m_nHeuristics & SH_SAVEQUEENROOK) && whitePieces == 1 ? 3 : 2;
        if (firstCase)
            k += rookCondition ? 1 : 0;
        else
            k += manyQueens ? 2 : 1;
    } else {
        k = firstCase ? (rookCondition ? 4 : 3) : (manyQueens ? 5 : 4);
    }
    if ((mv.promo & PROMO_KIND_MASK) == PROMO_QUEEN) ++k;
    // Read from the node the move was made from: an en-passant capture takes
    // the pawn beside its empty arrival square.
    const uint8_t captured = CapturedMan(node, mv);
    if (IsBlackOfficer(captured)) ++k;

    if (child.m_nFlags112 & F112_LONG_PROBLEM) {
        const int near = KingDistance(child.WhiteKingSquare(), child.BlackKingSquare()) < 4 ? 1 : 0;
        if ((n[CNT_WR] || n[CNT_WQ]) && whitePieces + near > 2)
            return HasMoreBlackKingFlightSquares(child, k) ? uint32_t(SH_ASSERTBLACKKINGSURROUNDED) : 0u;
        return HasMoreBlackKingFlightsThan(child, k) ? uint32_t(SH_ASSERTBLACKKINGSURROUNDED) : 0u;
    }
    if (check != -1) {
        if (JustWonBlackQueen(node, child)) return 0;
        const uint8_t checker = child.m_aBoard[check];
        if (checker == WQ) {
            // The queen that checks is the one that just came down from the
            // eighth rank, right after White promoted.
            const TChessboard* parent = node.m_pPrev;
            bool freshQueen = check == t && RankOf(mv.from) == 7 && parent &&
                              (parent->m_LastMove.promo & PROMO_KIND_MASK) == PROMO_QUEEN;
            if (freshQueen || whitePieces + (edge == 0 ? 1 : 0) >= 4) return 0;
        }
        return k < CountBlackKingMoves(child, k, 254) ? uint32_t(SH_ASSERTBLACKKINGSURROUNDED) : 0u;
    }
    if (BlackOfficers(child) == 0 && whitePieces > 2) k += (captured & 0xDF) == BP ? 2 : 1;
    const int q = n[CNT_WQ] + (n[CNT_WR] ? 1 : 0);
    // With one heavy piece the promotion's test waits for a count above k.
    const int r = q >= 2 ? 1 : q == 1 ? kKingMovesBySafePromotion : 0;
    const int m = CountBlackKingMoves(child, k, r);
    if (m <= k || JustWonBlackQueen(node, child)) return 0;
    if (k < 3 && m == k + 1 && n[CNT_WR] && edge == 1 && RookCanCutKingOff(child) &&
        !HasBlackKingStepIntoCentre(child))
        return 0;
    const int flights = KeptNodeBlackKingFlights(node);
    if (m >= flights && (!n[CNT_WQ] || edge >= 2 || !HasCapturableBlackNeighbour(child) ||
                         CountBlackKingMovesHalvingEdges(child, k, r) > k))
        return SH_ASSERTBLACKKINGSURROUNDED;
    return 0;
}

// A white bishop may not leave the diagonals of the black king.
uint32_t MainDiagonalRule(const TChessboard& child) {
    const TMove& mv = child.m_LastMove;
    // A pawn that promotes to a bishop made no bishop move.
    if (child.m_aBoard[mv.to] != WB || mv.Kind() != PROMO_NONE) return 0;
    const int bk = child.BlackKingSquare();
    auto onDiagonal = [&](int s) { return s != bk && board_geometry::OnSameDiagonal(s, bk); };
    return onDiagonal(mv.from) && !onDiagonal(mv.to) ? uint32_t(SH_DONTLEAVEMAINDIAGONAL) : 0u;
}

// After a Black move that the special-heuristics test marked: the guarded
// figures and the promoted pieces, in their strict form.
uint32_t PromotedPieceRules(TChessboard& node, TChessboard& child) {
    const TSearchData& sd = *node.m_pSearchData;
    const TMove& black = node.m_LastMove;
    const uint32_t word = child.m_nHeuristics;
    if (sd.m_bPromotedPieceStrict) {
        if (word & SH_DONTLETFIGUREUNBLOCK) {
            for (int i = 0; i < sd.m_nUnblockFigures && i < 8; ++i)
                if (child.m_aFigureSquares[i] != 0xFF && child.m_aFigureSquares[i] != sd.m_aUnblockSquares[i])
                    return SH_DONTLETFIGUREUNBLOCK;
        }
        if (child.m_nFlags114 & F114_BLACK_PROMOTIONS) {
            const int s = black.to;
            // A promotion is a pawn's move: only a piece that itself moved
            // is held to its square.
            const bool pieceMoved = (black.promo & PROMO_KIND_MASK) == 0;
            const uint8_t moved = node.m_aBoard[s];
            const bool taken = child.m_LastMove.to == s;
            if ((word & SH_DONTLETPROMOTEDQUEENMOVE) && moved == BQ && pieceMoved && !taken) {
                const TChessProblem* p = node.m_pProblem;
                if (p->m_aStartMaterial[SM_BLACK_QUEENS] == 0 || CameFromBlackPawnNotAfterQueenLoss(node, s))
                    return SH_DONTLETPROMOTEDQUEENMOVE;
            }
            if ((word & SH_DONTLETPROMOTEDFIGUREMOVE) && IsBlackOfficer(moved) && pieceMoved && !taken &&
                CameFromBlackPawnNotAfterQueenLoss(node, s))
                return SH_DONTLETPROMOTEDFIGUREMOVE;
        }
    }
    if ((word & SH_DONTLOSEANYFIGURES) && node.m_pPrev && IsWhiteOfficer(node.m_pPrev->m_aBoard[black.to]))
        child.m_nFlags114 |= F114_FIGURE_LOST;
    return 0;
}

} // namespace

// The rules of the heuristics in the child's word, past the gate of ApplyCutRules.
uint32_t RunCutRules(TChessboard& node, TChessboard& child) {
    uint32_t cut = 0;
    if ((child.m_nHeuristics & SH_SWEEPINGWHITEROOK) && (BlackOfficers(child) > 0 || WhiteOfficers(child) == 0)) {
        if ((cut = SweepingRookRule(node, child))) return cut;
    }
    if ((child.m_nHeuristics & SH_ASSERTBLACKKINGSURROUNDED) &&
        (!(child.m_nHeuristics & SH_FINDFORCEDMATE) || !node.m_pSearchData->m_bFFMCustom)) {
        if ((cut = SurroundedKingRule(node, child))) return cut;
    }
    if ((child.m_nHeuristics & SH_KEEPKINGONTHEEDGE) && (child.m_nHeuristics & SH_DONTLEAVEMAINDIAGONAL) &&
        node.m_pSearchData->m_bEdgeStrict) {
        if ((cut = MainDiagonalRule(child))) return cut;
    }
    if (node.m_LastMove.promo & MOVE_MARK_80) return PromotedPieceRules(node, child);
    return 0;
}

} // namespace findmate

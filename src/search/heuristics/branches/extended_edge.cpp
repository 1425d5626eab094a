#include "search/heuristics/branches/extended_edge.h"

#include <algorithm>
#include <bit>

#include "chess/board/attacks.h"
#include "chess/board/captured_man.h"
#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/lines.h"
#include "chess/board/search_data.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/captures/last_moved_piece.h"
#include "chess/predicates/heuristic_tests/cut_rule_predicates.h"
#include "chess/predicates/kings/counts.h"
#include "chess/predicates/kings/king_zone_measures.h"
#include "chess/predicates/mates/forcing_short_mates.h"
#include "chess/predicates/mates/mate_in_two.h"
#include "chess/predicates/pawns/white_promotion_lines.h"
#include "chess/queries/board_scans.h"
#include "chess/queries/square_finders.h"
#include "chess/queries/square_geometry.h"
#include "problems/problem.h"
#include "search/analysers/searches/move_lists.h"
#include "search/analysers/kings/blocked_figures.h"
#include "search/heuristics/kings/king_edge_helpers.h"
#include "search/heuristics/kings/king_edge_predicates.h"
#include "search/heuristics/mobility/unblocked_short_mates.h"
#include "search/heuristics/pawns/safe_promotion.h"
#include "search/heuristics/relaxation_predicates.h" // WhiteOfficers, BlackOfficers
#include "chess/board/square_tests.h"

namespace {

using V = TBranchVerdict;


int KingEdgeDistance(const TChessboard& node) {
    return (node.m_nFlags114 & F114_EDGE_MASK) >> F114_EDGE_SHIFT;
}

// c3, c6, f3 and f6: the inner corners of the extended edge.
bool IsInnerCornerOfExtendedEdge(int square) {
    const int f = FileOf(square), r = RankOf(square);
    return (f == 2 || f == 5) && (r == 2 || r == 5);
}

// Two different squares on one rank, file or diagonal.
bool ShareALine(int a, int b) {
    const int df = FileOf(a) - FileOf(b), dr = RankOf(a) - RankOf(b);
    return a != b && (df == 0 || dr == 0 || df == dr || df == -dr);
}

// White's move into the parent took a black man, and that man was not a
// black pawn that already stood there four plies before the node (so an
// exchange on that square counts once). A pawn taken en passant stood beside
// the arrival square, and is taken all the same.
bool WhiteJustTookBlackMan(const TChessboard& node) {
    const TChessboard* parent = node.m_pPrev;
    if (!parent || !parent->m_pPrev) return false;
    const TChessboard* grand = parent->m_pPrev;
    const int square = CapturedSquare(*grand, parent->m_LastMove);
    if (square < 0) return false;
    const uint8_t taken = grand->m_aBoard[square];
    if (!IsBlackPiece(taken)) return false;
    const TChessboard* earlier = grand->m_pPrev ? grand->m_pPrev->m_pPrev : nullptr;
    return !(IsBlackPawnCode(taken) && earlier && IsBlackPawnCode(earlier->m_aBoard[square]));
}

// Black's move before White's capture took nothing (or was a pass); an
// en-passant capture took a pawn, so White's reply to it is an exchange.
bool BlackMoveBeforeTookNothing(const TChessboard& node) {
    const TChessboard* grand = node.m_pPrev->m_pPrev;
    const TChessboard* before = grand->m_pPrev;
    const TMove& black = grand->m_LastMove;
    if (black.IsNull() || black.to > 63 || !before) return true;
    return CapturedMan(*before, black) == EMPTY;
}

// Without a queen or a new one White must mate in two to keep the king.
bool MateWithinThree(TChessboard& node) {
    return IsMateWithinPlies(node, 3, [](TChessboard& x) { return FindMateInTwoCached(x); });
}

// White is about to mate: the tests grow with the material White has.
V AcceptOnQuickMate(TChessboard& node) {
    if (IsMateInOne(node)) return V::Accept;
    if (node.m_aPieceCounts[CNT_WQ] == 0 && !CanWhitePawnPromoteUnhindered(node))
        return MateWithinThree(node) ? V::Accept : V::Cut;
    if (BlackOfficers(node) == 0)
        return IsMateWithinPlies(node, 5, [](TChessboard& x) { return FindForcingMateInThreeCached(x); })
                   ? V::Accept
                   : V::Cut;
    return IsMateWithinPlies(node, 3, [](TChessboard& x) { return FindForcedReplyMateInTwo(x); }) ? V::Accept
                                                                                                : V::Cut;
}

V StrictForm(TChessboard& node) {
    const TMove& last = node.m_LastMove;
    const TChessboard* root = node.m_pSearchData->m_pRootBoard;
    const int bk = node.BlackKingSquare();
    if (last.to < 64 && node.m_aBoard[last.to] == BK) {
        if (IsEdgeSquare(last.to)) return V::HandOn;
        if (root && (last.from == root->BlackKingSquare() || last.to == root->BlackKingSquare())) return V::HandOn;
        if (WhiteJustTookBlackMan(node) &&
            (node.m_nRootPlies - node.m_nPlies < 3 || BlackMoveBeforeTookNothing(node)))
            return V::HandOn;
        return AcceptOnQuickMate(node);
    }

    if (IsEdgeSquare(bk) || (root && bk == root->BlackKingSquare())) return V::HandOn;
    const TChessboard* parent = node.m_pPrev;
    const int to = last.to;
    // Taking the checking pawn en passant takes the checker, though off the arrival square.
    if (parent && to < 64 && parent->m_chBlackCheck != -1 &&
        CapturedSquare(*parent, last) != parent->m_chBlackCheck &&
        !IsSquareAttackedByBlack2(node, FileOf(to), RankOf(to))) {
        if (KingDistance(to, bk) != 1) return V::HandOn;
        const int checker = parent->m_chBlackCheck;
        uint8_t found = 0;
        bool attacked;
        if (checker >= 0 && checker < 64 && IsWhitePiece(node.m_aBoard[checker])) {
            TLiftedPiece lifted(node, checker);
            attacked = FindWhiteAttacker(node, FileOf(to), RankOf(to), found) != 0;
        } else {
            attacked = FindWhiteAttacker(node, FileOf(to), RankOf(to), found) != 0;
        }
        if (!attacked) return V::HandOn;
    }
    if (IsMovedBlackPieceEnPrise(node)) return V::HandOn;
    return IsMateInOne(node) ? V::Accept : V::Cut;
}

// Black officers won less White officers lost since the start, with the
// pawns when they count. Without a problem nothing is known to have changed.
int MaterialBalance(const TChessboard& node, bool withPawns) {
    const TChessProblem* p = node.m_pProblem;
    if (!p) return 0;
    const uint8_t* m = p->m_aStartMaterial;
    const uint8_t* n = node.m_aPieceCounts;
    int balance = (WhiteOfficers(node) - (int(m[SM_WHITE_OFFICERS]) - 1)) +
                  ((int(m[SM_BLACK_OFFICERS]) - 1) - BlackOfficers(node));
    if (withPawns) balance += (int(n[CNT_WP]) - int(m[SM_WHITE_PAWNS])) + (int(m[SM_BLACK_PAWNS]) - int(n[CNT_BP]));
    return int16_t(balance);
}

// One short of the lead: does White win the missing unit at once?
int WinsOneMoreUnit(TChessboard& node) {
    const uint8_t* n = node.m_aPieceCounts;
    const int bOff = BlackOfficers(node);
    int target = 255;
    if (bOff == 1)
        target = NextBlackPieceSquare(node.m_aBoard, 255);
    else if (node.m_LastMove.Kind() != PROMO_NONE && node.m_LastMove.to < 64)
        target = node.m_LastMove.to;
    if (target < 64) {
        const int f = FileOf(target), r = RankOf(target);
        if (IsAttackedByWhite(node, f, r)) {
            if (!IsSquareAttackedByBlack(node, f, r)) return 1;
        } else if (bOff == 1 && n[CNT_WQ] == 1 && CanQueenWinLoneBlackOfficer(node, f, r)) {
            return 1;
        }
    }
    return 0;
}

// A white pawn promotes where Black cannot take the new piece: against every
// black reply when Black is to move; when White is, at once, else (in check)
// by an unstoppable pawn or by a sixth-rank pawn's two steps.
bool PromotionWinsTheUnit(TChessboard& node) {
    if (!node.m_aPieceCounts[CNT_WP]) return false;
    if (!node.WhiteToMove()) return TestWhitePromotionLines(node);
    return CanWhitePawnPromoteUnhindered(node) || TestLaterWhitePromotionLines(node);
}

V PlainForm(TChessboard& node, TMove* reply) {
    TSearchData* sd = node.m_pSearchData;
    const uint8_t* n = node.m_aPieceCounts;
    const int bk = node.BlackKingSquare();
    if (KingEdgeDistance(node) <= 1) return V::HandOn;
    if (node.m_pPrev && node.m_pPrev->m_LastMove.Kind() == PROMO_QUEEN) return V::HandOn;

    const int lead = sd->m_nWithinEdgeC;
    if (lead != 0) {
        int balance = MaterialBalance(node, sd->m_bWithinEdgeCPlain);
        if (balance == lead - 1) {
            balance += WinsOneMoreUnit(node);
            if (balance < lead && PromotionWinsTheUnit(node)) ++balance;
        }
        if (balance >= lead) return V::HandOn;
    }
    if (sd->m_bWithinEdgeA && WillWhitePawnPromote(node)) return V::HandOn;
    const int whiteOfficers = WhiteOfficers(node), blackOfficers = BlackOfficers(node);
    if (blackOfficers == 0 && whiteOfficers > 0 && IsInnerCornerOfExtendedEdge(bk)) return V::HandOn;

    if (node.m_nFlags114 & 0x100)
        return int(node.m_nPlies) >= int(uint16_t(sd->m_shEdgeLeavePly)) ? V::HandOn : V::Cut;
    if (sd->m_bEdgeInclCorner && IsInnerCornerOfExtendedEdge(bk)) return V::HandOn;

    if (!(node.m_nFlags112 & F112_LONG_PROBLEM)) {
        const int heavy = n[CNT_WQ] + n[CNT_WR];
        if (n[CNT_WQ] != 0 && heavy >= 3) {
            const int active = CountMajorPiecesReachingBlackKing(node);
            if (active >= 3 || (active == 2 && CountMinorPiecesReachingBlackKing(node) >= 2)) return V::HandOn;
        } else if (n[CNT_WQ] == 0 && IsInnerCornerOfExtendedEdge(bk)) {
            const TChessboard* grand = node.m_pPrev ? node.m_pPrev->m_pPrev : nullptr;
            if (grand && KingEdgeDistance(*grand) <= 1) return V::HandOn;
        }
    }
    if (node.m_pPrev && CanLastMovedPieceBeWon(node)) return V::HandOn;
    if (CountBlackKingTwoStepEscapes(node) == 0) return V::HandOn;
    if (IsMateInOne(node)) return V::Accept;

    const int wk = node.WhiteKingSquare();
    if (n[CNT_WQ] + n[CNT_WR] >= 2 && (n[CNT_WB] + n[CNT_WN] > 0 || KingDistance(wk, bk) <= 2) &&
        RootUnlistedBlackOfficers(node) == 0 &&
        IsMateWithinPlies(node, 5, [](TChessboard& x) { return FindMateInTwoOrThreeCached(x); }))
        return V::Accept;

    const int moves = sd->m_nWithinEdgeD;
    if (moves == 0 || lead == 0) return V::Cut;
    if (sd->m_bSkipDeferCheck && blackOfficers == 0 && (!sd->m_bWithinEdgeCPlain || n[CNT_BP] == 0)) {
        if (!n[CNT_WP]) return V::Cut;
        const uint8_t pawn = FindLastWhitePawnSquare(node);
        if (pawn > 63 || RankOf(pawn) < 7 - moves) return V::Cut;
    }
    // The deferral: the reply is marked and the move maker starts the count.
    if (reply) {
        reply->promo |= MOVE_MARK_20;
        sd->m_shEdgeLeavePly = int16_t(std::max(1, int(node.m_nPlies) - 2 * int(moves)));
    }
    return V::HandOn;
}

} // namespace

// White's attacks are asked of the flights and the second ring as one set,
// the king taken out of the occupied squares as if lifted; a second-ring
// square counts when one of its neighbours is a free flight.
uint8_t CountBlackKingTwoStepEscapes(const TChessboard& node) {
    using namespace board_geometry;
    const int bk = node.BlackKingSquare();
    const uint64_t king = uint64_t(1) << bk;
    const uint64_t zone = kStepMasks.kingZone[bk] & ~king, ring = kSecondRingSquares[bk];
    const uint64_t open = (zone | ring) & ~BlackSquares(node.m_aBoard);
    if (!(open & zone) || !(open & ring)) return 0;
    const uint64_t free =
        open & ~SquaresAttackedByWhiteOn(node, [&node, king] { return OccupiedSquares(node.m_aBoard) & ~king; }, open);
    const uint64_t flights = free & zone;
    uint8_t count = 0;
    for (uint64_t far = free & ring; far; far &= far - 1)
        count += (kStepMasks.kingZone[std::countr_zero(far)] & flights) != 0;
    return count;
}

bool CanQueenWinLoneBlackOfficer(TChessboard& node, int file, int rank) {
    if (node.m_aPieceCounts[CNT_WQ] != 1 || file < 0 || file > 7 || rank < 0 || rank > 7) return false;
    int queen = 0;
    while (queen < 64 && node.m_aBoard[queen] != WQ) ++queen;
    if (queen == 64) return false;
    if (!node.m_bSlotsComplete) node.m_aWhitePieceSquares[SLOT_Q] = uint8_t(queen);
    const int officer = SquareOf(file, rank), bk = node.BlackKingSquare();
    // Only a move onto the officer, or onto a square on a line with both the
    // king and the officer, can answer: the others are dropped before the
    // legality test, the order of the rest kept.
    const auto lines = [](int s) {
        return board_geometry::kLineMasks.orthogonal[s] | board_geometry::kLineMasks.diagonal[s];
    };
    const uint64_t targets = (uint64_t(1) << officer) | (lines(bk) & lines(officer));
    if (!(lines(queen) & targets)) return false;
    TMove moves[64];
    uint8_t count = GenerateWhitePieceMoves(node, queen, moves);
    uint8_t kept = 0;
    for (int i = 0; i < count; ++i)
        if (moves[i].to < 64 && ((targets >> moves[i].to) & 1)) moves[kept++] = moves[i];
    count = FilterLegalWhiteMoves(node, moves, kept);
    for (int i = 0; i < count; ++i) {
        const int to = moves[i].to;
        if (to == officer) {
            TChessboard& copy = ChildOnNextRecord(node);
            TMove move = moves[i];
            if (!MakeWhiteMove(copy, move)) return false;
            uint8_t found = 0;
            if (FindBlackCapturer(copy, file, rank, found)) return false;
            return KingDistance(bk, officer) != 1 || FindWhiteAttacker(copy, file, rank, found) != 0;
        }
        // A check from a square that also sees the officer along a clear line.
        if (!ShareALine(to, bk) || !ShareALine(to, officer)) continue;
        if (MoveExposesWhiteKing(node, FileOf(queen), RankOf(queen), FileOf(to), RankOf(to))) continue;
        TChessboard& copy = ChildOnNextRecord(node);
        TMove move = moves[i];
        if (!MakeWhiteMove(copy, move)) continue;
        if (!board_geometry::LineIsClear(copy.m_aBoard, to, bk) ||
            !board_geometry::LineIsClear(copy.m_aBoard, to, officer))
            continue;
        uint8_t found = 0;
        if (FindBlackCapturer(copy, FileOf(to), RankOf(to), found)) continue;
        if (KingDistance(bk, to) == 1 && !FindWhiteAttacker(copy, FileOf(to), RankOf(to), found)) continue;
        // Every listed guard counts, a pinned one too: the pin holds only while
        // the king stands in check, and once it steps aside the guard takes back.
        uint8_t attackers[64];
        if (FindBlackAttackersOfSquare(copy, file, rank, attackers)) continue;
        const int gap = KingDistance(officer, bk);
        if (gap > 2) return true;
        if (gap == 2 && CanWhiteCoverSquaresBetween(copy, file, rank, FileOf(bk), RankOf(bk))) return true;
    }
    return false;
}

TBranchVerdict RunExtendedEdgeBranch(TChessboard& node, TMove* reply, bool&) {
    if (!node.m_pSearchData) return V::HandOn;
    if ((node.m_nHeuristics & SH_SWEEPINGWHITEROOK) && WhiteOfficers(node) > 0 && !HasBlackRealPiece(node))
        return V::HandOn;
    return node.m_pSearchData->m_bWithinEdgeStrict ? StrictForm(node) : PlainForm(node, reply);
}

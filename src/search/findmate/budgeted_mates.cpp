#include "search/findmate/budgeted_mates.h"

#include <algorithm>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/predicates/captures/last_moved_piece.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/movegen/movegen_black.h"
#include "chess/predicates/captures/captures.h"
#include "chess/predicates/checks/white_checks.h"
#include "chess/predicates/mates/mate_in_two.h"
#include "chess/predicates/mates/mating_checks.h"
#include "chess/predicates/mates/next_record_probes.h"
#include "chess/predicates/mates/register_probes.h"
#include "chess/predicates/mates/short_search_register.h"
#include "chess/predicates/mobility/free_piece_moves.h"
#include "search/defence/move_effects.h"
#include "search/defence/move_list_scoring.h"
#include "search/defence/short_mate.h"

#include "search/defence/ordering/sort_defence_moves.h"
#include "search/findmate/quicker_mate.h"
#include "search/heuristics/branches/position_test.h"

namespace {

constexpr int8_t kNoSquare = -1;

// The bonus of plies a White move earns (the queen promotion of the
// promoting form, the recapture of a piece Black has just promoted).
template <bool Promoting>
int RecaptureBonus(TChessboard& node, TChessboard& child, const TMove& move, int budget) {
    const TMove& black = node.m_LastMove;
    const TChessboard* parent = node.m_pPrev;
    if (Promoting && move.Kind() == QUEEN && !CanBlackTakeLandedWhitePiece(child, move.to)) {
        const uint8_t taken = parent && black.to < 64 ? parent->m_aBoard[black.to] : uint8_t(EMPTY);
        if (taken == EMPTY || (taken & KIND_MASK) == PAWN) return 6;
    }
    const bool recapture = black.Kind() != 0 && budget < node.m_nPlies;
    if (!recapture || move.to != black.to || !!CanBlackTakeLandedWhitePiece(child, move.to)) return 0;
    if (!Promoting) return 6;
    if (budget < 7 || !parent || parent->m_chBlackCheck != -1) return 0;
    if (parent->m_LastMove.Kind() == QUEEN) return 6;
    TChessboard* ancestor = node.m_pPrev;
    return IsMateAfterBlackPassAtAncestor(child, *ancestor) ? 6 : 0;
}

template <bool Promoting> bool MateWithinBudget(TChessboard& node, int budget, int8_t tracked, int8_t goal) {
    if (IsMateInOne(node)) return true;
    if (budget <= 1 || node.m_nPlies <= 1) return false;
    if (IsShortRegisterGateOpen(node, TQuickerMateGate::SavedMoves) && IsRegisterSafeNode(node)) {
        const uint8_t known = FindInTemporaryRegister(node, node.m_nPlies);
        if (known >= 1 && known <= 127) return true;
    }
    if (budget >= 9) {
        if (LookForQuickerMate<9>(&node)) return true;
    } else if (budget >= 7) {
        if (LookForQuickerMate<7>(&node)) return true;
    } else if (budget >= 5) {
        if (LookForQuickerMate<5>(&node)) return true;
    }
    TMove moves[248];
    int count = GenerateWhiteSearchMoves(node, moves);
    if (budget >= 7) count = SortWhiteMovesByReplies(node, count, moves);
    for (int i = 0; i < count; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        if (!MakeWhiteMove(child, move)) continue;
        const int bonus = RecaptureBonus<Promoting>(node, child, moves[i], budget);
        const int replyBudget = std::max(budget + bonus - (CanLastMovedPieceBeWon(child) ? 4 : 0), 3);
        TMove replies[248];
        int m = GenerateBlackReplies(child, replies);
        if (m == 0) {
            if (child.m_chBlackCheck != -1) return true;
            continue;
        }
        if (budget >= 5) {
            m = SortDefenceMoves<EDefenceKind::FindMate, true, false>(&child, m, replies);
            if (m < 0) continue;
        }
        int made = 0;
        const bool all = EveryMadeBlackMove(
            child, replies, m,
            [&](TChessboard& after, const TMove& reply) {
                TMove marked = reply; // the test may mark the reply; this walk keeps its own list
                if (replyBudget > 6 && TestSpecialHeuristics(after, &marked) != 0) return false;
                int8_t next = tracked;
                if (tracked < 0 || moves[i].to == tracked)
                    next = kNoSquare;
                else if (reply.from == tracked)
                    next = int8_t(reply.to);
                if (goal >= 0 && next == goal) return true;
                return MateWithinBudget<Promoting>(after, replyBudget - 2, next, goal);
            },
            &made);
        if (all && (made > 0 || child.m_chBlackCheck != -1)) return true;
    }
    return false;
}

// Black's replies as the budgeted tests build them.
int BlackReplies(const TChessboard& node, TMove* replies) {
    return GenerateBlackReplies(node, replies);
}

} // namespace

bool IsMateWithinBudget(TChessboard& node, uint16_t budget, int8_t tracked, int8_t goal) {
    return MateWithinBudget<false>(node, budget, tracked, goal);
}

bool IsMateWithinBudgetPromoting(TChessboard& node, uint16_t budget, int8_t tracked, int8_t goal) {
    return MateWithinBudget<true>(node, budget, tracked, goal);
}

bool HasWhiteMoveLeavingSingleReply(TChessboard& node, int from, int to) {
    TMove checks[248];
    const uint8_t n = GenerateWhiteChecks(node, checks);
    return FirstMadeWhiteMove(node, checks, n, [&](TChessboard& child, const TMove& check) {
               TMove replies[248];
               const uint8_t legal =
                   FilterLegalBlackMoves(child, replies, uint8_t(BlackReplies(child, replies)));
               if (legal == 0) return child.m_chBlackCheck != -1;
               // The squares name Black's move (the caller's piece sent back):
               // no White move could start on a square a black man holds.
               return RemoveBlackMovesLosingQuickly(child, replies, legal) == 1 && replies[0].from == from &&
                      replies[0].to == to;
           }) >= 0;
}

bool HasBlackReplyEscaping(TChessboard& node, uint16_t key) {
    const int keyFrom = key >> 8, keyTo = key & 0xFF;
    TMove replies[248];
    const int n = BlackReplies(node, replies);
    for (int i = 0; i < n; ++i) {
        const TMove& r = replies[i];
        if (r.from == keyFrom && r.to == keyTo) continue;
        TChessboard& child = ChildOnNextRecord(node);
        TMove reply = r;
        const int8_t made = MakeBlackMove(child, reply, 0);
        if (made == 0) continue;
        if (made < 0) return true;
        if (IsMateInOne(child)) continue;
        if (child.m_chWhiteCheck == -1) return true;
        if (FindMateWithinThreePlies(child)) continue;
        if (r.to != keyTo) return true;
        if (child.m_nPlies <= 1) return true;
        const int free = child.m_nPlies == 3 ? HasBlackPieceMoveWithoutMateInOne(child)
                                             : HasBlackPieceMoveWithoutQuickMate(child);
        if (free > 0) return true;
    }
    return false;
}

bool TryBlackMovesFromSquare(TChessboard& node, int square, bool capturesOnly) {
    if (node.m_nPlies == 0) return false;
    TMove moves[32];
    const uint8_t n = GenerateBlackPieceMoves(node, square, moves);
    for (uint8_t i = 0; i < n; ++i) {
        const TMove& m = moves[i];
        const bool pawnDiagonal =
            (node.m_aBoard[m.from] & KIND_MASK) == PAWN && FileOf(m.from) != FileOf(m.to);
        if (capturesOnly && node.m_aBoard[m.to] == EMPTY && !pawnDiagonal) continue;
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = m;
        const int8_t made = MakeBlackMove(child, move, 0);
        if (made == 0) continue;
        if (made < 0) return true;
        if (!IsMateInOne(child)) return true;
    }
    return false;
}

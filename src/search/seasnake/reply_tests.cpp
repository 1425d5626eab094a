#include "search/seasnake/reply_tests.h"

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/predicates/captures/captures.h"
#include "chess/predicates/heuristic_tests/subproblem_key.h"
#include "chess/predicates/kings/sea_snake_guard.h"
#include "chess/predicates/mates/mate_in_two.h"
#include "chess/predicates/pawns/sea_snake_pawns.h"
#include "search/findmate/quicker_mate.h"
#include "search/seasnake/seasnake_services.h"

namespace {

// A white man stands below `square` on its file.
bool WhiteManBelow(const TChessboard& node, int square) {
    for (int s = square - 8; s >= 0; s -= 8)
        if (IsWhitePiece(node.m_aBoard[s])) return true;
    return false;
}

} // namespace

bool AllBlackRepliesLoseQuicklySeaSnake(TChessboard& node, const SeaSnakeRecord& record) {
    // No ply left for a black move: only a mate already on the board counts.
    if (node.m_nPlies == 0) return node.m_chBlackCheck != -1 && !BlackHasLegalMove(node);
    TMove replies[256];
    const int n = GenerateBlackReplies(node, replies);
    int legal = 0, passed = 0;
    for (int i = 0; i < n; ++i) {
        const TMove& r = replies[i];
        const uint8_t piece = node.m_aBoard[r.from];
        if ((piece == record.m_chPendulumPiece && r.from != r.to && node.m_aBoard[r.to] == EMPTY) ||
            (IsBlackPawnCode(piece) && FileOf(r.from) == FileOf(r.to) && WhiteManBelow(node, r.to))) {
            ++passed;
            continue;
        }
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = r;
        const int8_t result = MakeBlackMove(child, move, 0);
        if (result == 0) continue;
        if (result < 0 || child.m_nPlies == 0) return false;
        ++legal;
        if (IsMateInOne(child)) continue;
        if (child.m_nPlies > 1 && FindMateWithinThreePlies(child)) continue;
        return false;
    }
    if (legal == 0 && passed == 0) return node.m_chBlackCheck != -1;
    return true;
}

namespace {

// The square whose quiet moves AllBlackMovesAllowQuickMate passes over.
uint8_t ProtectedSquare(const TChessboard& node, const uint8_t* pair) {
    if (node.m_nHeuristics & SH_SEASNAKE) {
        const SeaSnakeRecord& record = node.m_pSearchData->m_SeaSnake;
        const uint8_t piece = record.m_chPendulumPiece;
        if (record.m_chPendulumSquare2 < 64 && node.m_aBoard[record.m_chPendulumSquare2] == piece)
            return record.m_chPendulumSquare2;
        if (record.m_chPendulumSquare1 < 64 && node.m_aBoard[record.m_chPendulumSquare1] == piece)
            return record.m_chPendulumSquare1;
        return FindSquareOfGuard(&node, record);
    }
    if (!pair) return NO_SQUARE;
    if (pair[0] < 64 && IsBlackPiece(node.m_aBoard[pair[0]])) return pair[0];
    return pair[1];
}

} // namespace

int AllBlackMovesAllowQuickMate(TChessboard& node, const uint8_t* pair) {
    if (node.m_nPlies == 0) return 0;
    const uint8_t guarded = ProtectedSquare(node, pair);
    TMove replies[256];
    const int n = GenerateBlackReplies(node, replies);
    for (int i = 0; i < n; ++i) {
        const TMove& r = replies[i];
        const bool quiet = node.m_aBoard[r.to] == EMPTY;
        if (r.from == guarded && quiet) continue;
        const uint8_t mover = node.m_aBoard[r.from];
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = r;
        const int8_t result = MakeBlackMove(child, move, 0);
        if (result == 0) continue;
        if (result < 0) return 0;
        if (IsBlackPawnCode(mover) && (quiet || r.IsNull()) && (r.promo & PROMO_KIND_MASK) == 0 &&
            WhiteManBelow(child, r.to) && !DoesMovedBlackPawnThreatenPiece(child))
            continue;
        if (!FindMateWithinThreePlies(child)) return 0;
    }
    return 1;
}

int HasBlackReplyAvoidingQuickerMate(TChessboard& node) {
    if (node.m_nPlies == 0) return 0;
    const SeaSnakeRecord& record = node.m_pSearchData->m_SeaSnake;
    const uint8_t p2 = record.m_chPendulumSquare2, p1 = record.m_chPendulumSquare1;
    TMove replies[256];
    const int n = GenerateBlackReplies(node, replies);
    for (int i = 0; i < n; ++i) {
        const TMove& r = replies[i];
        const uint8_t mover = node.m_aBoard[r.from];
        if (IsBlackPawnCode(mover) && node.m_aBoard[r.to] == EMPTY) continue;
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = r;
        const int8_t result = MakeBlackMove(child, move, 0);
        if (result == 0) continue;
        if (result < 0) return 1;
        if ((child.m_LastMove.promo & PROMO_KIND_MASK) != 0 && !CanWhiteCaptureOn(child, FileOf(r.to), RankOf(r.to)))
            return 1;
        child.m_nHeuristics &= ~uint32_t(SH_SEASNAKE);
        child.m_nSubproblemKey = GetSubproblemKey(child);
        // The pendulum piece leaving its squares gets the longer search.
        const bool leaves = (r.from == p2 || r.from == p1) && r.from < 64 && mover == record.m_chPendulumPiece &&
                            r.to != p2 && r.to != p1;
        const bool mate = leaves ? LookForQuickerMate<11>(&child) : LookForQuickerMate<9>(&child);
        if (!mate) return 1;
    }
    return 0;
}

#include "search/seasnake/generator/evasion_escapes.h"

#include "chess/board/heuristic_bits.h"
#include "chess/board/lines.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/predicates/captures/captures.h"
#include "chess/predicates/heuristic_tests/subproblem_key.h"
#include "chess/predicates/pawns/white_promotion_lines.h"
#include "search/defence/promotion_tests.h"
#include "search/findmate/budgeted_mates.h"
#include "search/findmate/quicker_mate.h"

namespace {

// A black pawn of N on the second rank next to T's file that can take on T
// without uncovering its king: the tracked search then gets two plies more.
bool HasFreeBlackPawnCapturerOf(const TChessboard& node, int t) {
    if (RankOf(t) != 0 || node.m_aPieceCounts[CNT_BP] == 0) return false;
    for (int side = -1; side <= 1; side += 2) {
        const int f = FileOf(t) + side;
        if (f < 0 || f > 7) continue;
        const int p = 8 + f;
        if (!IsBlackPawnCode(node.m_aBoard[p])) continue;
        if (!MoveExposesBlackKing(node, f, 1, FileOf(t), 0)) return true;
    }
    return false;
}

// Black pawns on the second rank (a1 upwards; the scan ends at the first
// black pawn above it).
int CountSecondRankBlackPawns(const TChessboard& node) {
    int count = 0;
    for (int s = 0; s < 64; ++s) {
        if (!IsBlackPawnCode(node.m_aBoard[s])) continue;
        if (RankOf(s) > 1) break;
        if (RankOf(s) == 1) ++count;
    }
    return count;
}

// The checking piece moved on from G.to to the empty square t: 1 when that
// is an escape.
int CheckerStepEscapes(TChessboard& node, TChessboard& after, int t, uint8_t checkFrom) {
    if (after.m_chWhiteCheck != -1 && !CanWhiteCaptureOn(after, FileOf(t), RankOf(t))) return 1;
    if (HasWhiteMoveLeavingSingleReply(after, t, checkFrom)) return 0;
    const int depth = HasFreeBlackPawnCapturerOf(node, t) ? 11 : 9;
    if (!node.m_pSearchData->m_SeaSnake.m_bGuardMove) return 1;
    if (CountSecondRankBlackPawns(after) == 0) return 1;
    return IsMateWithinBudgetPromoting(after, uint16_t(depth), int8_t(uint8_t(t)), int8_t(uint8_t(checkFrom))) ? 0 : 1;
}

} // namespace

int HasBlackEscapeAfterEvasion(TChessboard& node) {
    if (node.m_nPlies == 0) return 0;
    const SeaSnakeRecord& record = node.m_pSearchData->m_SeaSnake;
    const uint8_t p2 = record.m_chPendulumSquare2, p1 = record.m_chPendulumSquare1;
    // Black's checking move; without a parent there is none.
    const uint8_t checkFrom = node.m_pPrev ? node.m_pPrev->m_LastMove.from : NO_SQUARE;
    const uint8_t checkTo = node.m_pPrev ? node.m_pPrev->m_LastMove.to : NO_SQUARE;
    TMove replies[248];
    const int n = GenerateBlackReplies(node, replies);
    for (int i = 0; i < n; ++i) {
        const TMove& r = replies[i];
        if (r.from == checkTo && r.to == checkFrom) continue;
        const uint8_t mover = node.m_aBoard[r.from];
        const bool quiet = node.m_aBoard[r.to] == EMPTY;
        if (IsBlackPawnCode(mover) && quiet) continue;
        TChessboard& after = ChildOnNextRecord(node);
        TMove move = r;
        const int8_t made = MakeBlackMove(after, move, 0);
        if (made == 0) continue;
        if (made < 0) return 1;
        if ((r.promo & PROMO_KIND_MASK) != 0 && !CanWhiteCaptureOn(after, FileOf(r.to), RankOf(r.to))) return 1;
        const bool pendulumMove = (r.from == p2 || r.from == p1) && r.from < 64 && mover == record.m_chPendulumPiece;
        const bool pendulumExit = pendulumMove && r.to != p2 && r.to != p1;
        after.m_nHeuristics &= ~uint32_t(SH_SEASNAKE);
        after.m_nSubproblemKey = GetSubproblemKey(after);
        const bool mate = pendulumExit ? LookForQuickerMate<11>(&after) : LookForQuickerMate<9>(&after);
        if (mate) continue;
        if (!quiet && !r.IsNull()) return 1;
        if (r.from == checkTo && !r.IsNull()) {
            if (CheckerStepEscapes(node, after, r.to, checkFrom)) return 1;
            continue;
        }
        if (!pendulumMove) return 1;
        if (HasSecureWhitePromotion(after)) continue;
        if (pendulumExit) return 1;
        if (!HasWhiteMoveLeavingSingleReply(after, checkTo, checkFrom)) return 1;
    }
    return 0;
}

#include "search/seasnake/generator/seven_ply_probes.h"

#include <algorithm>

#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/predicates/captures/last_moved_piece.h"
#include "chess/predicates/mates/short_search_register.h"
#include "search/defence/move_list_scoring.h"
#include "search/defence/ordering/sort_defence_moves.h"
#include "search/defence/short_mate.h"
#include "search/findmate/budgeted_mates.h"
#include "search/findmate/quicker_mate.h"
#include "search/heuristics/branches/position_test.h"
#include "search/seasnake/generator/promotion_race.h"

namespace {

enum class WhiteMoveOutcome { Mates, Fails, Doubtful };

// One White move of the seven-ply search: every reply the ordering keeps must
// leave a short mate.
WhiteMoveOutcome TrySevenPlyMove(TChessboard& node, const TMove& w) {
    TChessboard& child = ChildOnNextRecord(node);
    TMove move = w;
    if (!MakeWhiteMove(child, move)) return WhiteMoveOutcome::Fails;
    TMove replies[248];
    const int count = GenerateBlackReplies(child, replies);
    // An exact probe: the ordering must not cut a reply on the heuristics.
    const int examined = SortDefenceMoves<EDefenceKind::ForcedMate, true, false>(&child, count, replies);
    if (examined < 0) return WhiteMoveOutcome::Doubtful;
    bool played = false, open = false;
    for (int i = 0; i < examined; ++i) {
        TChessboard& after = ChildOnNextRecord(child);
        const int8_t made = MakeBlackMove(after, replies[i], 0);
        if (made == 0) continue;
        if (made != 1) return WhiteMoveOutcome::Fails;
        played = true;
        // A reply the short test could not decide leaves the move open.
        const int8_t verdict = ShortMateProof(after);
        if (verdict == 0) return WhiteMoveOutcome::Fails;
        if (verdict < 0) open = true;
    }
    if (open) return WhiteMoveOutcome::Doubtful;
    // No reply played: mate in check, stalemate otherwise.
    return played || child.m_chBlackCheck != -1 ? WhiteMoveOutcome::Mates : WhiteMoveOutcome::Fails;
}

void StoreSevenPlyVerdict(TChessboard& node, bool mate) {
    if (node.m_nRootPlies > 9 && node.m_nPlies >= 3 && MayStoreShortResult(node) && IsRegisterSafeNode(node))
        StoreShortResult(node, 7, mate);
}

} // namespace

uint8_t IsMateWithinSevenPlies(TChessboard& node) {
    if (node.m_nPlies < 7) return IsShortMate(node) ? 1 : 0;
    TMove moves[248];
    const int n = GenerateWhiteSearchMoves(node, moves);
    bool doubtful = false;
    for (int i = 0; i < n; ++i) {
        const WhiteMoveOutcome outcome = TrySevenPlyMove(node, moves[i]);
        if (outcome == WhiteMoveOutcome::Doubtful) doubtful = true;
        if (outcome != WhiteMoveOutcome::Mates) continue;
        StoreSevenPlyVerdict(node, true);
        node.m_pSearchData->m_MatingMove = moves[i];
        return 1;
    }
    // A cut ordering leaves the question open: nothing is stored.
    if (!doubtful) StoreSevenPlyVerdict(node, false);
    return 0;
}

uint8_t IsMateWithTrackedPiece(TChessboard& node, uint8_t tracked, uint8_t goal) {
    if (IsMateInOne(node)) return 1;
    if (node.m_nPlies <= 1) return 0;
    if (IsShortRegisterGateOpen(node, TQuickerMateGate::ExtraMoves) && IsRegisterSafeNode(node) &&
        FindInTemporaryRegister(node, node.m_nPlies) == 1)
        return 1;
    if (LookForQuickerMate<7>(&node)) return 1;
    const TMove last = node.m_LastMove;
    const bool promotionCase = (last.promo & PROMO_KIND_MASK) != 0 && node.m_nPlies > 7;
    TMove moves[248];
    int n = GenerateWhiteSearchMoves(node, moves);
    n = SortWhiteMovesByReplies(node, n, moves);
    for (int i = 0; i < n; ++i) {
        const TMove w = moves[i];
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = w;
        if (!MakeWhiteMove(child, move)) continue;
        // Taking the piece Black has just promoted, safely, earns ten plies.
        const int bonus = promotionCase && w.to == last.to && IsNewWhitePieceSafe(child, w.to) ? 10 : 0;
        const int budget = std::max(7 + bonus - (CanLastMovedPieceBeWon(child) ? 4 : 0), 3);
        TMove replies[248];
        const int count = GenerateBlackReplies(child, replies);
        const int examined = SortDefenceMoves<EDefenceKind::FindMate, true, false>(&child, count, replies);
        if (examined < 0) continue;
        bool played = false, refuted = false;
        for (int j = 0; j < examined && !refuted; ++j) {
            const TMove r = replies[j];
            TChessboard& after = ChildOnNextRecord(child);
            TMove reply = r;
            const int8_t made = MakeBlackMove(after, reply, 0);
            if (made == 0) continue;
            played = true;
            if (made < 0 || (budget >= 7 && TestSpecialHeuristics(after, &reply) != SHTEST_PASSED)) {
                refuted = true;
                break;
            }
            uint8_t next = tracked;
            if ((tracked & 0x80) || w.to == tracked)
                next = NO_SQUARE; // the tracked piece was taken
            else if (r.from == tracked)
                next = r.to;
            if (next == goal && !(goal & 0x80)) continue;
            if (budget - 2 < 1 || !IsMateWithinBudget(after, uint16_t(budget - 2), int8_t(next), int8_t(goal)))
                refuted = true;
        }
        if (refuted) continue;
        if (played || child.m_chBlackCheck != -1) return 1;
    }
    return 0;
}

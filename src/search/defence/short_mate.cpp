#include "search/defence/short_mate.h"

#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/predicates/mates/mate_in_two.h"
#include "chess/predicates/mates/short_search_register.h"

#include "search/defence/ordering/sort_defence_moves.h"

namespace {

enum class WhiteMoveOutcome { Mates, Fails, Cut };

WhiteMoveOutcome TryWhiteMove(TChessboard& node, TMove move) {
    TChessboard& child = ChildOnNextRecord(node);
    if (!MakeWhiteMove(child, move)) return WhiteMoveOutcome::Fails;
    TMove replies[248];
    int count = GenerateBlackReplies(child, replies);
    int examined = SortDefenceMoves<EDefenceKind::ForcedMate, true, false>(&child, count, replies);
    if (examined < 0) return WhiteMoveOutcome::Cut;
    bool played = false;
    for (int i = 0; i < examined; ++i) {
        TChessboard& reply = ChildOnNextRecord(child);
        int8_t made = MakeBlackMove(reply, replies[i], 0);
        if (made == 0) continue;
        if (made != 1) return WhiteMoveOutcome::Fails;
        played = true;
        if (!FindMateWithinThreePlies(reply)) return WhiteMoveOutcome::Fails;
    }
    // No reply at all: mate when Black is in check, stalemate otherwise.
    return played || child.m_chBlackCheck >= 0 ? WhiteMoveOutcome::Mates : WhiteMoveOutcome::Fails;
}

} // namespace

uint8_t IsShortMate(TChessboard& node) { return ShortMateProof(node) == 1 ? 1 : 0; }

int8_t ShortMateProof(TChessboard& node) {
    const int p = node.m_nPlies;
    if (p == 1) return IsMateInOne(node) ? 1 : 0;
    if (p <= 4) return FindMateWithinThreePlies(node) ? 1 : 0;

    const bool longSolve = node.m_nRootPlies > 9;
    if (longSolve && IsRegisterSafeNode(node)) {
        TShortResult known;
        if (LookUpShortResult(node, known)) {
            if (known.m_nMate >= 1 && known.m_nMate <= 5) return 1;
            if (known.m_nNoMate >= 5) return 0;
        }
    }

    TMove moves[248];
    int n = GenerateWhiteSearchMoves(node, moves);
    bool cut = false, mate = false;
    for (int i = 0; i < n && !mate; ++i) {
        WhiteMoveOutcome outcome = TryWhiteMove(node, moves[i]);
        mate = outcome == WhiteMoveOutcome::Mates;
        cut |= outcome == WhiteMoveOutcome::Cut;
    }
    if (!mate && cut) return -1;
    if (longSolve && MayStoreShortResult(node) && IsRegisterSafeNode(node)) StoreShortResult(node, 5, mate);
    return mate ? 1 : 0;
}

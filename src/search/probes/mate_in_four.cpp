#include "search/probes/mate_in_four.h"

#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/predicates/mates/short_search_register.h"
#include "problems/solving_control.h"
#include "search/defence/ordering/sort_defence_moves.h"
#include "search/defence/short_mate.h"

TSevenPlyMove TryMoveAgainstShortMate(TChessboard& node, TMove move) {
    TChessboard& child = ChildOnNextRecord(node);
    if (!MakeWhiteMove(child, move)) return TSevenPlyMove::Fails;
    TMove replies[256];
    const int count = GenerateBlackReplies(child, replies);
    // An exact probe: the ordering must not cut a reply on the heuristics.
    const int ordered = SortDefenceMoves<EDefenceKind::ForcedMate, true, false>(&child, count, replies);
    if (ordered < 0) return TSevenPlyMove::Open;
    bool played = false, open = false;
    for (int i = 0; i < ordered; ++i) {
        TChessboard& grandchild = ChildOnNextRecord(child);
        const int8_t made = MakeBlackMove(grandchild, replies[i], 0);
        if (made == 0) continue;
        if (made != 1) return TSevenPlyMove::Fails;
        played = true;
        // A reply the short test could not decide leaves the move open.
        const int8_t verdict = ShortMateProof(grandchild);
        if (verdict == 0) return TSevenPlyMove::Fails;
        if (verdict < 0) open = true;
    }
    if (open) return TSevenPlyMove::Open;
    // Without a reply it is mate only when Black is in check.
    return played || child.m_chBlackCheck != -1 ? TSevenPlyMove::Mates : TSevenPlyMove::Fails;
}

uint8_t IsMateInFour(TChessboard& node) {
    if (node.m_nPlies < 7) return IsShortMate(node);
    const bool longSolve = node.m_nRootPlies > 9;
    if (longSolve && IsRegisterSafeNode(node)) {
        TShortResult known;
        if (LookUpShortResult(node, known)) {
            if (known.m_nMate >= 1 && known.m_nMate <= 7) return 1;
            if (known.m_nNoMate >= 7) return 0;
        }
    }
    TMove moves[256];
    const int count = GenerateWhiteSearchMoves(node, moves);
    bool uncertain = false, mate = false;
    for (int i = 0; i < count && !mate; ++i) {
        // Each White move costs a full short test per reply: a stop is heard
        // between them, and an answer cut short is "no mate" and not stored.
        if (IsStopHeard(node)) return 0;
        const TSevenPlyMove outcome = TryMoveAgainstShortMate(node, moves[i]);
        mate = outcome == TSevenPlyMove::Mates;
        uncertain |= outcome == TSevenPlyMove::Open;
    }
    if (!mate && uncertain) return 0;
    // A longer node is searched with the same two plies, so the answer holds for seven.
    if (longSolve && node.m_nPlies > 2 && MayStoreShortResult(node) && IsRegisterSafeNode(node))
        StoreShortResult(node, 7, mate);
    return mate ? 1 : 0;
}

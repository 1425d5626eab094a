#include "search/defence/ordering/scoring_needs_interim.h"

#include "chess/board/attacks.h"
#include "chess/board/nullmove.h"
#include "chess/board/search_data.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/movegen_white.h"
#include "search/analysers/candidate/safe_white_move.h"

// interim: stands in for the owner's approach test until it is built.
bool TestWhiteKingApproachRecursive(TChessboard& node, int excluded, int flag) {
    if (!node.WhiteToMove()) {
        if (node.m_chBlackCheck != -1 || node.m_nPlies == 0) return false;
        TChessboard& passed = ChildOnNextRecord(node);
        MakeBlackNullMove(passed);
        return TestWhiteKingApproachRecursive(passed, excluded, flag);
    }
    TMove moves[256];
    const int count = GenerateAllWhiteMoves(node, moves);
    uint8_t* a = node.m_aBoard;
    for (int i = 0; i < count; ++i) {
        const TMove& move = moves[i];
        if (a[move.from] == WK && KingDistance(move.from, move.to) == 1 && !KingStepUnmasksLine(node, move))
            continue;
        TChessboard& child = ChildOnNextRecord(node);
        TMove played = move;
        if (!MakeWhiteMove(child, played)) continue;
        const uint8_t mover = a[move.from];
        a[move.from] = EMPTY;
        const bool attacked = IsSquareAttackedByBlack(node, FileOf(move.to), RankOf(move.to)) != 0;
        a[move.from] = mover;
        if (!attacked) return true;
    }
    return false;
}

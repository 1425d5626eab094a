#include "app/solve/played/unique_line.h"

#include <memory>

#include "app/solve/played/solve_scopes.h"
#include "chess/board/board.h"
#include "chess/board/search_data.h"
#include "chess/board/square_lists.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "problems/problem.h"
#include "solver/root/root_driver.h"

namespace solve {

namespace {

bool BlackRepliesGiveUniqueLine(TChessboard& node) {
    // With no white turn left after Black's reply there is no key move to count.
    if (node.m_nPlies < 2) return false;
    TMove replies[256];
    const int count = GenerateBlackReplies(node, replies);
    TMoveList keys;
    for (int i = 0; i < count; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove reply = replies[i];
        const int8_t made = MakeBlackMove(child, reply, 0);
        if (made == 0) continue;
        // White can no longer win after this reply: the line is not forced at all.
        if (uint8_t(made) & 0x80) return false;
        keys.clear();
        if (StartSolving(&child, child.m_nPlies, &keys, 0, false, false, false, true, 1) == 0) continue;
        if (keys.size() != 1) continue;
        if (child.m_nPlies == 1) return true;
        const TMove key = keys[0];
        if (KeyLeadsToUniqueLine(child, key)) return true;
    }
    return false;
}

} // namespace

bool KeyLeadsToUniqueLine(TChessboard& node, const TMove& key) {
    // The test must see every key move and reports nothing found so far.
    played::TQuietSolveScope<&TChessProblem::m_nSolveMode> quiet(node.m_pProblem, played::kAllKeysSolveMode);
    TChessboard& child = ChildOnNextRecord(node);
    TMove move = key;
    if (!MakeWhiteMove(child, move)) return false;
    return BlackCanForceUniqueLine(child);
}

bool BlackCanForceUniqueLine(TChessboard& node) {
    // The search data's state comes back also when a solve of the test throws.
    played::TSearchStateScope state(node.m_pSearchData);
    const bool result = BlackRepliesGiveUniqueLine(node);
    state.Restore();
    return result;
}

} // namespace solve

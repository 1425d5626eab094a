#include "search/probes/short_move_tests.h"
#include "chess/predicates/mobility/free_piece_moves.h"

#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/nullmove.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/predicates/checks/black_checking_moves.h"
#include "chess/predicates/heuristic_tests/subproblem_key.h"
#include "chess/predicates/kings/sea_snake_guard.h"
#include "chess/predicates/mates/mate_in_two.h"
#include "chess/predicates/mates/mating_checks.h"
#include "chess/queries/reach_tests.h"
#include "search/heuristics/kings/sea_snake_patterns.h"

namespace {

// The short mate test of a position after a Black reply: a mate in one with one
// ply left, else the cached mate in two (on a three-ply copy of a longer node).
bool ShortMateAfterReply(TChessboard& child) {
    if (child.m_nPlies <= 1) return IsMateInOne(child) != 0;
    return FindMateWithinThreePlies(child) != 0;
}

} // namespace

bool AreAllBlackRepliesPlayable(TChessboard& node) {
    TMove replies[256];
    const int n = GenerateBlackReplies(node, replies);
    bool played = false;
    for (int i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        const int8_t made = MakeBlackMove(child, replies[i], 0);
        if (made == 0) continue;
        if (made < 0) return false;
        played = true;
        // A reply that escapes the short mate makes the White move no quick mate.
        if (!ShortMateAfterReply(child)) return false;
    }
    return played || node.m_chBlackCheck != -1;
}


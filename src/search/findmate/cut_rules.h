// The cut rules of the special heuristics at the attacker level: after a White
// move, decide whether the move is worth searching under the active
// heuristics, or relax a heuristic for the line below it.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/heuristic_bits.h"

namespace findmate {

// Heuristics whose cut rules run (SH_SWEEPINGWHITEROOK, SH_KEEPKINGONTHEEDGE,
// SH_DONTLEAVEMAINDIAGONAL, SH_DONTLETFIGUREUNBLOCK, SH_DONTLETPROMOTEDQUEENMOVE,
// SH_ASSERTBLACKKINGSURROUNDED, SH_DONTLETPROMOTEDFIGUREMOVE).
constexpr uint32_t kCutRuleHeuristics = 0x20808A6;

// The black king's flight squares in `node`, the king lifted; counted once
// while the node's board stays the same (the thread's search data keeps it).
uint8_t KeptNodeBlackKingFlights(TChessboard& node);

// `node` is the attacker node, `child` the position after its move (Black to
// move). Runs only in a heuristic pass. Returns 0 when the move is searched
// (the child's word or flags may have been changed), else the flag of the
// heuristic whose rule cut it.
// The gate is inline: most moves are made outside a heuristic pass or under
// heuristics without cut rules, and the level asks it after every move. Past
// the word's test it asks what RunCutRules asks first: a word that holds
// neither the sweeping rook, nor the surrounded king, nor the edge with the
// main diagonal, after a black move the special-heuristics test did not mark,
// meets no rule.
uint32_t RunCutRules(TChessboard& node, TChessboard& child);
inline uint32_t ApplyCutRules(TChessboard& node, TChessboard& child) {
    const uint32_t w = child.m_nHeuristics;
    if (child.m_nRelaxStage != 1 || !(w & kCutRuleHeuristics)) return 0;
    constexpr uint32_t kEdgeAndDiagonal = SH_KEEPKINGONTHEEDGE | SH_DONTLEAVEMAINDIAGONAL;
    if (!(w & (SH_SWEEPINGWHITEROOK | SH_ASSERTBLACKKINGSURROUNDED)) && (w & kEdgeAndDiagonal) != kEdgeAndDiagonal &&
        !(node.m_LastMove.promo & MOVE_MARK_80))
        return 0;
    return RunCutRules(node, child);
}

} // namespace findmate

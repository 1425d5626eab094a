// White's move generator of the attacker levels while a node carries
// SH_SEASNAKE: in place of all White moves it lists only the moves that can
// belong to the sea-snake manoeuvre (the white king's walk along its route,
// tempo and capturing moves of the tracked pawns, captures of the pendulum
// piece, returns of a piece that has just checked, forced replies), or
// decides the node at once, or hands the node back to the plain search.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// Result of the generator, returned by value.
struct SeaSnakeMoves {
    uint8_t m_nCount; // TMove records written to the caller's buffer
    uint8_t m_bMate;  // 1: a mate was found from this node; the list is not read
};
static_assert(sizeof(SeaSnakeMoves) == 2);

// Node flag bits (m_nFlags112) owned by the generator.
constexpr uint16_t kSeaSnakeReleaseTracking = 0x1000; // m_aSeaSnakeReleased is live on this line
constexpr uint16_t kSeaSnakeReturnMove = 0x2000;      // this node's list holds a return or release move
// m_nFlags114: the strict edge rule is suspended below a return move.
constexpr uint16_t kSeaSnakeEdgeStrictSuspended = 0x8000;

// Writes White's candidate moves of `node` (White to move, SH_SEASNAKE on)
// into `moves`, which must hold every White move of a position plus the
// appended lists (256 records). Lasting effects on the node: SH_SEASNAKE may
// be cleared for the subtree (with m_nSubproblemKey recomputed), bit 0x1000
// of m_nFlags112 may be set and bit 0x2000 set or cleared, bit 0x8000 of
// m_nFlags114 may be set or cleared; m_aSeaSnakeReleased and
// m_aSeaSnakeKingTargets of the search data are updated. A stop request
// aimed at the thread gives {0, 0}.
SeaSnakeMoves GenerateSeaSnakeWhiteMoves(TChessboard& node, TMove* moves);

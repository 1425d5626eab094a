// Small routines of the FindMate attacker level: the strict king-on-the-edge
// re-run after the black king was driven onto the edge, the extra-bishop
// proof of one-colour play, and the sea-snake follow-up moves put in front.
#pragma once
#include <cstdint>
#include <set>

#include "chess/board/board.h"
#include "chess/notation/move.h"
#include "problems/problem.h"

// The black king has just stepped from an inner square onto the edge, in a
// thin ending without queens and rooks (a lone black bishop of the other
// colour than White's one bishop, or no black minor piece in one-colour play),
// and has no flight square left. Only with the heuristic fallback enabled.
bool IsKingDrivenToEdge(TChessboard& node);

// The attacker level on the same node with SH_KEEPKINGONTHEEDGE in its strict
// form (and SH_AREKINGSNEAR when White's few minor pieces already reach the
// king's zone). Returns the level's result when positive, else 0; the node's
// word, key and the strict flag are as before.
template <int Variant, bool LogMoves> int8_t FindMateLevelEdgeFirst(TChessboard* node);

// One-colour play (mode 1 or 2): with the mode switched off, White mates with
// an extra black bishop on each empty square of the played colour in turn.
// The node comes back as it was.
template <int Variant, bool LogMoves> bool TestOneColourPlayBishops(TChessboard* node);

// Puts White's legal moves among `followUps` in front of the list of `count`
// moves (those not there yet; later keys end up first) and returns the new
// count. The list has room for every White move.
uint8_t PrependListedSeaSnakeMoves(TChessboard& node, TMove* moves, uint8_t count,
                                   const std::set<TMoveKey3>& followUps);

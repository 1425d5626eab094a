// Perft: the number of move sequences of a given length from a node, made with
// the generators and the replay form of the move-makers. The developer's check
// of the generators and move-makers against published counts, and a measure
// of their speed.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/movegen/drivers.h"

// How the moves of the last ply are counted: each one made by the move-maker
// (the measure of the move-makers), or the moves of the generator's list that
// the legality filter of the side to move keeps, none of them made (the
// measure of generation and legality alone, as bitboard engines count).
enum class TPerftLastPly { Made, Filtered };

// Leaves at `depth` plies below the node (1 at depth 0). A move counts when the
// move-maker returns non-zero; at the last ply under TPerftLastPly::Filtered,
// when the legality filter keeps it. The node needs more plies left than `depth`.
uint64_t Perft(TChessboard& node, int depth, TPerftLastPly lastPly = TPerftLastPly::Made);

// White moves of a node that lead towards a given position.
#pragma once
#include <cstdint>
#include <set>

struct TChessboard;
struct TFirstMoveEntry;

// Adds to `moves` (as 32-bit move values) the White moves of `node` that lead
// towards `position`.
// interim: the search that finds such moves comes with the root drivers; this
// stand-in adds nothing.
void FindMovesTowardsPosition(const TChessboard& node, const TChessboard& position, const TFirstMoveEntry& info,
                              std::set<uint32_t>& moves);

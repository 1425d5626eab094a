// The White level of the single-queen mate search: White tries to mate the
// black king with the queen alone on one of up to four target squares (only
// the queen moves while White has one; without one White plays every move to
// promote a pawn). Black's level of the same search (SearchSingleQueenBlackLevel)
// calls it below each reply; at the root it collects the mating first moves.
#pragma once
#include <cstdint>

struct TChessboard;
struct TMoveList;

// 1 White mates within the node's plies in the queen search, 0 no mate (also
// after a stop), -1 doubtful (a reply stayed undecided, or White has neither
// a queen nor a pawn). No answer but a mate is a proof: a node without one is
// recorded only as doubtful under the single-queen word. At the root
// (m_nPlies == m_nRootPlies) the targets from the current one on are searched
// in turn (chosen first when the pending byte is not 0), every mating move
// goes into the search data's m_vKeyMoves, and with root-move threads
// (m_nThreadsPerLevel n, ordinal t) only the moves i with i % n == t are
// searched. `nearTarget` says that the black king already stands on the edge
// line of the target or that the target is an inner square; it travels down
// to Black's level.
int8_t SearchRootMove(TChessboard* node, uint8_t nearTarget);

// The single-queen pass at the root of a solve, when the node carries
// SH_SINGLEQUEENMATE and no global register answers for its type: the
// heuristics word becomes SH_SINGLEQUEENMATE alone and one search at the root
// tries every target square. True when mating first moves were found: they are
// appended to `keys` and the word stays reduced. Otherwise the word is put
// back without SH_SINGLEQUEENMATE and the answer is false.
bool TrySingleQueenMateRoot(TChessboard* root, TMoveList& keys);

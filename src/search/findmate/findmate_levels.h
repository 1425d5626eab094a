// The FindMate search: the attacker level (White to move) and the defender
// level (Black to move) of the AND/OR proof search for a directmate, each a
// template over the variant (0 the solving search; 1 and 2 the best-defence
// analysis) and the moves-log switch.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// White mates within the node's plies left (odd): 1 mate, 0 no mate, -1
// doubtful (a heuristic cut moves, or a level below was doubtful), -3 a
// repetition with an ancestor above the node. With probeRegister the level
// may answer from the temporary register on entry. With ReturnMatingMove
// (moves log off only) the level makes no entry probe and, when one of the
// node's own moves mates, leaves it in the search data's m_MatingMove.
template <int Variant, bool LogMoves, bool ReturnMatingMove = false>
int8_t FindMateLevel(TChessboard* node, bool probeRegister);

// Every Black reply of the node (plies left even) is mated within the plies
// left: 1 mate (or checkmate), 0 a reply refutes (or stalemate), -1
// doubtful, -2 abandoned, -3 or lower a repetition above the node.
template <int Variant, bool LogMoves> int8_t FindDefenceLevel(TChessboard* node);

// The defender level run first with SH_KEEPKINGONTHEEDGE in its strict form,
// then, when that proves no mate, with the node's own heuristics; the node's
// word, key and the strict flag are restored on every exit.
template <int Variant, bool LogMoves> int8_t FindDefenceLevelEdgeFirst(TChessboard* node);

// The attacker chooses the edge-first wrapper for the position after its move.
bool TestKingEdgeCutoff(TChessboard* node);

// Installs the attacker levels of every variant as the searches of the
// multithreading level's threads, and those of variant 0 as the searches of
// the level scheduler's workers (done at start-up; again after a test
// installed fakes there).
void InstallFindMateLevels();

// For measurement only: while set, the defender levels search Black's replies
// in generated order instead of ordering them (the levels still drop refused
// replies and stop on a reply after which White can no longer win). Set it
// before a search starts, never during one.
void SetPlainDefenceOrder(bool plain);

extern template int8_t FindMateLevel<0, false>(TChessboard*, bool);
extern template int8_t FindMateLevel<0, true>(TChessboard*, bool);
extern template int8_t FindDefenceLevel<0, false>(TChessboard*);
extern template int8_t FindDefenceLevel<0, true>(TChessboard*);
extern template int8_t FindDefenceLevelEdgeFirst<0, false>(TChessboard*);
extern template int8_t FindDefenceLevelEdgeFirst<0, true>(TChessboard*);
extern template int8_t FindMateLevel<1, false>(TChessboard*, bool);
extern template int8_t FindMateLevel<1, true>(TChessboard*, bool);
extern template int8_t FindMateLevel<2, false>(TChessboard*, bool);
extern template int8_t FindMateLevel<2, true>(TChessboard*, bool);
extern template int8_t FindDefenceLevel<1, false>(TChessboard*);
extern template int8_t FindDefenceLevel<1, true>(TChessboard*);
extern template int8_t FindDefenceLevel<2, false>(TChessboard*);
extern template int8_t FindDefenceLevel<2, true>(TChessboard*);
extern template int8_t FindDefenceLevelEdgeFirst<1, false>(TChessboard*);
extern template int8_t FindDefenceLevelEdgeFirst<1, true>(TChessboard*);
extern template int8_t FindDefenceLevelEdgeFirst<2, false>(TChessboard*);
extern template int8_t FindDefenceLevelEdgeFirst<2, true>(TChessboard*);
extern template int8_t FindMateLevel<0, false, true>(TChessboard*, bool);
extern template int8_t FindMateLevel<1, false, true>(TChessboard*, bool);
extern template int8_t FindMateLevel<2, false, true>(TChessboard*, bool);

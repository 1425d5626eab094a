// White moves towards the target positions of the problem's first-move map:
// the hint moves of the zugzwang heuristic.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/square_lists.h"

// White moves ordered by from square, to square and promotion kind, each held
// once; room for 255. Held without allocation, so a search level can keep one.
struct TTargetMoveSet {
    TMove m_aMoves[255];
    uint8_t m_nCount = 0;
    // False when an equal move is already held, or the set is full.
    bool Insert(const TMove& move);
};

// For one entry of the first-move map: a White move of the node (White to
// move) that reaches the entry's target position, or forces it within two or
// four plies, is added to the set. Nothing is added when the target has more
// knights, bishops, rooks or queens of either colour than the node, or when
// two pieces of one colour stand off their target squares. With no piece off,
// the move must force the target within four plies; otherwise a move that
// reaches the target, or forces it within two plies, is looked for first, then
// one that forces it within four. True when a move was added. The node's stack
// records below it serve as scratch.
bool FindMoveTowardTargetPosition(TChessboard& node, const TChessboard& target, const SquareList23& list,
                                  TTargetMoveSet& set);

// The capture-knight pre-search of White's move ordering: a private pair of
// attacker and defender levels in which a White move that wins the black
// knight safely ends a line, with their own results in the temporary register.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

struct TMoveTreeNode;

// White to move. 1 when White can force a safe capture of the black knight
// within `budget` plies (with flag 1 the capture must be followed by a proven
// mate, with flag 0 it must leave the black king no flight square); the first
// move of the line goes to `out` (when given). 0 not found; -1 a register's
// heuristic no-mate answer. With a tree node, every move of a found line gets
// a child node, and a register's mate answer a marker child.
int8_t CaptureKnightAttackerLevel(TChessboard* node, uint16_t budget, TMove* out, uint8_t flag,
                                  TMoveTreeNode* tree);
// Black to move: every black reply is answered by such a line within budget.
bool CaptureKnightDefenderLevel(TChessboard* node, uint16_t budget, uint8_t flag, TMoveTreeNode* tree);
// Kind 1 stores a mate within the node's plies in the main store; kind 255 a
// failure in the sub-register of the node's heuristics. Skipped whenever the
// levels of the solve may not store.
void StoreCaptureKnightResult(TChessboard& node, uint16_t budget, uint8_t kind);

// The root of a pass under SH_CAPTUREKNIGHT with a black knight, no black
// pawn, one white officer and the gate open: runs the attacker level with the
// budgets 1, 3, 5 ... up to half the root's plies (the temporary register
// emptied after each failure) and answers its first non-zero result, with the
// line's first move in `out`. 0 when nothing was run or nothing was found.
int8_t RunCaptureKnightPreSearch(TChessboard& root, TMove& out);

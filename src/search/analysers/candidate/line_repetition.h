// Repetitions and tempo marks along the line of an analysed White move. A move
// can be taken back when the man that made it is not a pawn and it took
// nothing (a pass always can): a quiet promotion leaves a queen, rook, bishop
// or knight on its to-square, yet no position above it can come back, so the
// walks stop there instead of passing it. Two positions are the same when
// their boards and Black's real castling rights agree (or, on asking, both
// sides').
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "search/findmate/repetition.h"

// The node (after White's move, or after a Black reply) repeats a position
// four or more plies up, reached through moves that can be taken back, with
// the same side to move and its plies left within the stipulation and not 0
// (the castling rights compared as FindEarlierOccurrence says).
bool RepeatsEarlierPosition(const TChessboard& node, ECastlingCompared compared = ECastlingCompared::Black);
// The tempo mark of the position after White's move: 0 after a pawn move or
// a capture or without history; the plies left of an identical position three,
// five, seven or nine plies up with the other side to move (within the
// stipulation, not 0); 1 when ten plies of such moves show no identical
// position; otherwise 0.
uint16_t GetChildTempoMark(const TChessboard& child);
// The same walk from the analysed node itself: 1 when the first identical
// position has the other side to move (within the stipulation, not 0) or the
// walk passes nine plies; otherwise 0. A pawn move or capture below the root
// gives 0.
uint8_t GetNodeTempoMark(const TChessboard& node);
// Both marks of an analysed move, from the position after it: the node's own
// mark is asked only when the child's is 0, and is 0 otherwise.
struct TTempoMarks {
    uint16_t nChild = 0;
    uint8_t nNode = 0;
};
TTempoMarks GetTempoMarks(const TChessboard& child);

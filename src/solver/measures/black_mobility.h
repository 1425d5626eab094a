// Counters of how freely Black's men can move, for the heuristic choice at
// the root. Each answers for Black's turn: with White to move, White passes
// first on the next stack record. After a pass out of check the black piece
// that gave the check counts at once and every other piece of the counted
// kinds with a legal move counts without the move test. Only child records of
// the node stack are written; the node stays as it was.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/square_lists.h"

// Every black man (king and pawns too) with a legal move after which White has
// no mate in one or can no longer win on material. Each counted square is
// added to `mobile` (squares already there stay; the caller clears it).
uint8_t CountMobileBlackMen(TChessboard& node, SquareList23& mobile);

// Black's men other than pawns (the king too) with a legal move.
uint8_t CountMobileBlackNonPawns(TChessboard& node);

// 1 when a black bishop, rook, queen or knight has a legal move after which
// White has no mate in four or can no longer win on material.
uint8_t HasBlackOfficerWithoutMateInFour(TChessboard& node);

// 1 when a black officer has a move after which White cannot simply win the
// moved piece. An officer whose moves all hang it, or that meets a move ending White's material win first, is
// doubtful: the first doubtful officer is forgiven, a second one counts.
uint8_t HasFreeBlackOfficerMove(TChessboard& node);

// Black's men other than pawns (the king too) with a move that does not hang
// the moved piece and allows no mate in one, up to 3; doubtful pieces as for
// HasFreeBlackOfficerMove, where only moves without mate in one are weighed.
uint8_t CountFreeBlackPiecesWithoutMateInOne(TChessboard& node);

// Black's men other than pawns (the king too) with a legal move after which
// White has no mate in one or can no longer win on material, up to 127.
uint8_t CountBlackPiecesWithoutMateInOne(TChessboard& node);

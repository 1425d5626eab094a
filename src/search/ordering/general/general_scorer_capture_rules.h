// Board tests that serve only the general scorer's stage of rules by capture,
// piece and line (ApplyCapturePieceLineRules, declared with the other stages
// in general_scorer_stages.h).
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// How firmly the black piece on `square` is shut in: 0 not, 1 shut in, 2 a
// bishop shut in on the first rank with a black pawn further along the second
// rank on the white king's side.
// - A black bishop, when Black has a rook or a queen: 1 on an edge file or
//   rank with a pawn (of either colour) on every diagonal neighbour square;
//   2 when it also stands on the white king's first rank and a black pawn
//   stands on the second rank on a file beyond its own towards the white king.
// - A black rook whose neighbours on its file and rank are all black men: 1
//   when each of them is a black pawn with its square in front occupied and
//   no white piece diagonally in front, or a black bishop with black pawns on
//   all its diagonal neighbours, and Black still guards each of them with the
//   rook lifted.
// - Anything else: 0.
uint8_t IsBlackPieceShutIn(TChessboard& node, int square);

// An edge square that Black guards with knights (and perhaps the king) only,
// at least one knight: true when the black king is not next to it or White
// guards it as well. False off the edge.
bool IsEdgeSquareOnlyKnightGuarded(const TChessboard& node, int square);

// The move's to-square and `square` lie on one line with only empty squares
// between, and beyond `square` along that line the first man is a black
// slider of the line's kind (rook or queen on a file or rank, bishop or queen
// on a diagonal). False when the to-square is `square` itself.
bool IsLineOpenToBlackSlider(const TChessboard& node, const TMove& move, int square);

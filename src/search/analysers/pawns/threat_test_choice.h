// The tests the lists of threatening White moves share: which of two
// mate-threat depths judges a White move that gives no check (the deeper one
// only when the move won material that Black cannot simply take back), and
// the rule that lists a move boxing the black king in.
#pragma once

#include "chess/board/board.h"
#include "chess/notation/move.h"

// White's move was made from `node` on `child` (Black to move, not in
// check). True when the deeper threat (the gain test) judges it: the move
// captured something, White holds a rook or queen, Black has at most four
// officers, the capture was not of a minor man or pawn while White could have
// won a black queen instead, and Black cannot take the capturer back (king,
// free piece or en passant). False when the plain threat judges it.
bool IsJudgedByGainTest(TChessboard& node, TChessboard& child, const TMove& move);

// What a capture must have taken for the box-in rule to allow the black king
// one flight: any black officer (the threat lists), or a rook or queen (the
// single-reply search).
enum class TBoxInAllowance : uint8_t { Officer, HeavyPiece };

// The box-in rule of the threat lists: White's move, made on `child` (it
// took `taken`, 0 for none), leaves the black king no flight square (one
// after taking a piece the allowance names, or after taking anything where
// Black could otherwise promote with a threat on the move's square), with
// more than two plies left in the child and White ahead in material, no
// white piece hanging, and Black a piece move exactly when the king has a flight.
bool BoxesInBlackKing(TChessboard& child, const TMove& move, uint8_t taken, TBoxInAllowance allowance);

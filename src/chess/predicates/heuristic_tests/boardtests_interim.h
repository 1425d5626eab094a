// Services of other subsystems that the board tests and position predicates
// call before their owners exist: the white-move analysers', the special
// heuristics' and the blocked-figure counts.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// interim: the black man on `from` has a legal move to `to`: looked up among
// its generated moves with the legality filter instead of by kind.
uint8_t IsBlackMovePossible(TChessboard& node, int from, int to, int flag);

// Services of the special heuristics and the position predicates.
// interim: the white piece on the square can move: the king to a flight
// square, another piece by one of its legal moves. The rule of the
// unblocked figures (a black pawn right above, a mobile black piece covering
// the square in front) is not looked at. 0 when stuck.
uint8_t TestWhitePieceStuck(TChessboard& node, int file, int rank);
// interim: an unpinned black pawn diagonally above the square, or a black
// bishop diagonally below it, covers the square, and no white pawn can take
// there; the two further tests of the position analysers are not made.
bool IsSquareCoveredForBlack(const TChessboard& node, int file, int rank);
// interim: the mobile listed black knights of the unblocked-figure rule are
// not counted; 0.
uint8_t CountMobileBlackKnights(TChessboard& node);
// interim: the safe-move test with the en-prise test
// (HasSafeBlackPieceMoveNotEnPrise); its further test is not known.
bool HasSafeBlackPieceMove4(TChessboard& node, int square, bool capturesOnly);

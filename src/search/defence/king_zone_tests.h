// What a black reply does to the two kings' surroundings: the white king's
// flights, the black king's way out of a net and to the open centre, black
// pawns that lost their king's cover, and hanging white pieces next to the
// black king. A king lifted for a test is put back before returning.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// The neighbours of the white king without a white piece that Black does not
// attack once the king has left its square.
uint8_t CountWhiteKingFlights(TChessboard& node);

// From (file, rank) the black king can walk `steps` squares over squares White
// does not attack (whatever stands on them) to one with more than three safe
// neighbours.
bool CanBlackKingWalkToOpenSquare(TChessboard& node, int steps, int file, int rank);

// The black king's steps to the centre box (0 inside it, attacked or not), at most 6.
uint8_t CountBlackKingStepsToCentre(TChessboard& node);
// The same over empty squares only, counted from the king's own square.
uint8_t CountBlackKingStepsToFreedom(TChessboard& node);

// A black pawn near the black king that Black defended on the parent node is
// no longer defended.
bool HasBlackPawnLostDefence(const TChessboard& node);

// The white pieces (not pawns) next to the black king: the count in the low
// byte, and, with two or more, in the high byte those that White does not
// defend, or defends only by one such piece.
uint16_t CountUndefendedWhitePiecesNextToBlackKing(const TChessboard& node);

// The white men next to the white king that the black piece which has just
// moved can win: pinned against the king, bearing on the square the black
// piece came to, not retaken on their own square, attacked twice, with no
// white move to support them and no spare white move. The largest value of
// such a man (king 10, pawn 1, bishop 3, rook 5, queen 9, knight 3), 0 when none.
uint8_t TestWhitePiecesNextToWhiteKing(TChessboard& node);
// The same, counting only a man that a black queen, or a black line piece
// along the line joining man and king, attacks directly.
uint8_t TestWhitePiecesNextToWhiteKingForCheck(TChessboard& node);

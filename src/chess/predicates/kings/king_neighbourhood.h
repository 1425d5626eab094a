// The squares around a king and what can still move near it: flight squares
// of both kings, the safe squares around a square for the black king, white
// pieces close enough to the black king to join a mating net, and black moves
// onto a square. A king lifted for an attack test is put back before return.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// 1 when some neighbour of (file, rank), the black king's square, holds no
// black piece and is not attacked by White with the king lifted (so squares
// behind it on a checking line count as attacked); the king is put back.
uint8_t BlackKingHasFlightSquare(TChessboard& node, int file, int rank);
// With the black king lifted from its own square: the neighbours of (file,
// rank), any square, that hold no black piece and that White does not attack.
uint8_t CountBlackKingSafeNeighbours(TChessboard& node, int file, int rank);
// The white piece on (file, rank) stands close enough to the black king to
// take part in a mating net: a pawn up to two files aside and zero to two
// ranks below it, a knight within three squares and five steps, a rook or
// queen next to it or with a free line onto its neighbourhood, a bishop or
// queen on its file or rank within two squares, within two squares
// diagonally, or with a free diagonal onto its neighbourhood.
uint8_t IsPieceNearBlackKing(const TChessboard& node, int file, int rank);
// 1 when the black piece on (file, rank) has a legal move, or another black
// piece (the king, or one not pinned against its king) can go to that square.
uint8_t HasLegalMoveFromSquare(TChessboard& node, int file, int rank);

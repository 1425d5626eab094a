// What Black wins after a White move (Black to move): White's only queen, or
// only rook without a queen, taken for nothing; and, when the black king takes
// a white piece on the board's edge, the most valuable black piece it leaves
// hanging behind.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// 9 (queen), 5 (rook) or 0; a lost piece's square goes to the search data's
// m_nLostPieceSquare. The piece that has just moved is never reported.
uint8_t GetLossOfSoleHeavyPiece(TChessboard& node);
// The black king takes the white piece on (file, rank), an edge square next
// to it that no other black piece attacks: the value White then wins back
// (GetValueLeftHangingByKing after the capture); 0 otherwise.
uint8_t GetLossAfterKingCapture(TChessboard& node, int file, int rank);
// On the position after the black king's capture (White to move): the largest
// value of a black piece other than a pawn next to the king's former square,
// now more than a square from the king, attacked by White and undefended; 0
// unless the king came from off the edge onto it.
uint8_t GetValueLeftHangingByKing(TChessboard& node);

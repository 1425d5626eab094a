// Square tests of the king walks: which squares the white king may use, how
// far the black king has to go, and which squares count as near him.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// In one-colour play (bits 0-1 of m_nColorPlay 1 or 2) the white king may not
// stand on a square where he would cut a white bishop, rook or queen off from
// the black king (the square lies on that piece's clear line to him); outside
// one-colour play no square is refused.
bool IsSquareForbiddenForKing(const TChessboard& node, int square);
// 0 when the square is within two king steps of the black king, else the
// number of king steps the black king needs, over empty squares White does not
// attack, to come within two steps of it; 15 when he cannot get there.
uint8_t BlackKingRouteDistance(const TChessboard& node, int file, int rank);
// The square is on a file or rank next to the black king's (one file or one
// rank off) and at most two king steps from him.
bool IsSquareNearBlackKing(const TChessboard& node, int file, int rank);

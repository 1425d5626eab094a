// Square tests of the king walks: which squares the white king may use.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// In one-colour play (bits 0-1 of m_nColorPlay 1 or 2) the white king may not
// stand on a square where he would cut a white bishop, rook or queen off from
// the black king (the square lies on that piece's clear line to him); outside
// one-colour play no square is refused.
bool IsSquareForbiddenForKing(const TChessboard& node, int square);

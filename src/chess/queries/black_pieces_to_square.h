// The black pieces that reach a square: who can go there, in the order the
// special-heuristics tests and the move ordering read them.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// Bit of an entry that stands behind another black attacker on the same line.
constexpr uint8_t XRAY_ENTRY = 0x80;

// The black pieces other than the king that attack (file, rank): pawns (each
// with the bishops and queens behind it on its diagonal), knights, bishops and
// queens along the diagonals, rooks and queens along the file and the rank.
// Pieces pinned against the black king that would leave their line are left
// out but still make the pieces behind them x-ray entries (XRAY_ENTRY added).
// `out` needs room for 15 squares; returns their number.
uint8_t FindBlackPiecesThatCanGoTo(const TChessboard& node, int file, int rank, uint8_t* out);

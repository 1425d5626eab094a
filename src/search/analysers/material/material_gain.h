// Material questions asked before a move is searched: can White win material
// by force within a few plies, and what does a black promotion gain at once.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// Within `plies` plies White wins at least two points more than Black can win
// back at once and reaches a position that the search data's m_pfnGainTest
// accepts; Black's replies must all lose (a reply after which White can no
// longer win on material refutes). `gain` is the running balance, 0 at the top.
// Moves are played on the child slots.
bool CanWhiteWinMaterialForCallback(TChessboard& node, int plies, int16_t gain);

// The best gain of one black promotion next move by that square test: 8 for
// a push, 8 plus the white piece's value for a capture.
uint8_t GetBestBlackPromotionGainSimple(TChessboard& node);

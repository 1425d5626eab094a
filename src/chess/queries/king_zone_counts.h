// Counts around the black king: the white pieces near it and the white
// pieces that can reach the squares next to it.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// Black men on the squares next to the black king.
uint8_t CountBlackMenNextToBlackKing(const TChessboard& node);

// White pieces other than pawns (the white king included) in the square
// window of `radius` around the black king, clipped to the board.
uint8_t CountWhitePiecesNearBlackKing(const TChessboard& node, int radius);

// Distinct white pieces that can go to a square next to the black king (the
// white king only when it stands within two squares of him, and never found
// by the zone scan); pawns count only with `withPawns`.
uint8_t CountWhiteAttackersOfKingZone(const TChessboard& node, bool withPawns);

// Distinct white pieces other than pawns and the king that can go to a square
// next to the black king.
uint8_t CountWhiteGuardsAroundBlackKing(const TChessboard& node);

// Which black replies survive White's quick mates (whether a white move
// leaves a square attacked is the board layer's DoesWhiteMoveAttackSquare).
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// Black to move: keeps the replies of the list that are legal, do not end
// White's chances on material, and after which White has no quick mate (a
// mate within three plies, else the short mate test within the plies left);
// the survivors keep their order at the front. Returns their number.
uint8_t RemoveBlackMovesLosingQuickly(TChessboard& node, TMove* moves, uint8_t count);

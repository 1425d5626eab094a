// What Black wins by taking the white piece that has just moved.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// On the node after a White move (Black to move): what Black wins by taking
// the moved piece, on the piece value scale (an exchange on its square played
// out, pawn and en-passant takers, the black king's own captures), or by
// taking White's single heavy piece elsewhere when that is more. The search
// data's loss square tells which: 255 for the moved piece, else the heavy
// piece's square. With flag set, an even exchange of a minor piece counts
// one less than the piece.
uint8_t GetLossOfLastMovedWhitePiece(TChessboard& child, int flag);

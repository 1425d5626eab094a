// The piece that has just moved: can the other side simply win it, and which
// pawns could take a pawn's double step en passant.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// The man that made the node's last move (not a capture) can be won by the
// side to move: judged by who attacks its square, and with White to move by
// White's check state and the counts of takers and defenders. Not the root.
bool CanLastMovedPieceBeWon(const TChessboard& node);
// The pawns that could take the double step to move.to en passant, left
// first (none when the step uncovers a check on the enemy king): the side to
// move makes the step, so Black's pawns beside the target with White to move
// and White's with Black to move. Writes up to two squares; returns their number.
uint8_t ListEnPassantCapturers(const TChessboard& node, const TMove& move, uint8_t* out);

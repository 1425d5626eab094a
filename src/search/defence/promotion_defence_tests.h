// Pawns about to promote, as the ordering of Black's replies asks about them
// before it scores the replies: may a pawn step or take without uncovering
// its own king, and which black pawn promotes next move (or the move after)
// with the new piece safe. Whether either side can take a piece that arrives
// on a square, and White's own seventh-rank promotions, are the tests of
// promotion_tests.h. Pieces are lifted for a moment and always put back.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// The pawn of the given colour on `from` moving to `to` uncovers its king on
// `king` to an enemy line piece. Only a line through the pawn's square can
// hold a pin; a move along that line keeps it; a pawn on an edge square can
// be pinned only along that edge, with its king on the edge too.
bool IsPawnMovePinned(const TChessboard& node, int from, int to, int king, bool white);

// Black to move: the square of a black pawn that promotes next move with the
// new piece out of White's reach (a second-rank pawn), or that reaches the
// second rank now where White can neither stop nor answer it with a check (a
// third-rank pawn, looked for only with Black out of check and more than one
// ply left); in check the first unstoppable second-rank pawn. 255 when none.
uint8_t FindPromotingBlackPawn(TChessboard& node);

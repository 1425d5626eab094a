// Short answers about Black's replies in a node where Black is to move, for
// the special heuristics: is there exactly one reply that is not mated at
// once, and which.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// 1 with the only defence in `out`: exactly one legal reply (the excluded
// square as destination left out) that is not answered by a mate in one,
// an interposition of another man against a check that is so answered not
// counting; 2 when Black is in check and every legal reply is such an
// interposition, or Black is mated; 0 with more defences, with more than one
// flight square of the black king (two with an excluded square), without a
// legal move out of check, or after a reply that ends White's win on
// material. `out` may be written even when the answer is 0.
uint8_t FindOnlyBlackDefence(TChessboard& node, TMove* out, int8_t excluded);

// Black to move: exactly one legal reply holds, written to `out`: it is not
// met by a mate in one, White finds no mate within three plies after it (a
// look-up of at most five plies), and the piece it moved cannot simply be
// won. False with none or more, and after a reply that ends White's win on
// material.
bool FindOnlyRealBlackDefence(TChessboard& node, TMove* out);

// How many black men other than pawns (the king included) have a move that
// is not met by a mate in one: 0, 1, or 2 for two or more. With White to move
// White passes first, even in check; after such a pass out of check the
// checking man counts at once and any legal move makes a man count.
uint8_t CountBlackPiecesEscapingMateInOne(TChessboard& node);

// Services of the position predicates, the board tests, the mate-search core
// and the solving driver that the White-move analysers call before their
// owners build them. Each is declared under its owner's name and signature.
// interim: every routine here is a stand-in with the least behaviour its
// callers rely on; the owners' routines replace them (and this file).
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// ---- Position predicates (named by the analysers' services only).
// interim: decided on the board alone: the black move is played on the board
// for the test; then the pawn on `pawn` (seventh rank) has a push onto an empty
// square or a capture of a black piece that passes the pin rule, and with the
// pawn lifted no black piece but the king can take on the target, which White
// defends when it is next to the black king.
bool DoesBlackMoveLetWhitePawnPromote(TChessboard& node, const TMove& move, int pawn);


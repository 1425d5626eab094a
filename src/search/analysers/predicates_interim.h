// Services of the position predicates, the board tests, the mate-search core
// and the solving driver that the White-move analysers call before their
// owners build them. Each is declared under its owner's name and signature.
// interim: every routine here is a stand-in with the least behaviour its
// callers rely on; the owners' routines replace them (and this file).
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// ---- Position predicates (pass chains and quiet mate threats).
// interim: the precondition of the single-queen mate is not tested; false, so
// the single-queen heuristic is never switched on by its detector.
bool IsQuietMateThreat(TChessboard& node, int form);

// ---- Position predicates (square, pin and pawn predicates; routes and pawn runs).
// interim: the walk down the file alone: 0 at a piece on the way, at a square
// that a white piece other than the king can take on, or at one next to the
// white king that Black does not defend; 1 otherwise. The captures, the
// verdicts 254 and 255 and the stop mark in `out` are missing.
uint8_t TestBlackPawnRun(TChessboard& node, int file, int rank, uint8_t* out);

// ---- Board tests (forcing-move tests of the quicker-mate search).
// interim: the black moves that approach a square are those of the pieces
// that may move (as the owner chooses them) after which the piece attacks the
// square, played on the board for a moment; the moves that only open another
// black line piece are missing.
uint8_t ListBlackApproachMoves(TChessboard& node, int file, int rank, TMove* out);
// interim: the route is not searched; 255 (no route).
uint8_t FindWhiteKingRouteToBlackKing(TChessboard& node);

// ---- Position predicates (named by the analysers' services only).
// interim: decided on the board alone: the black move is played on the board
// for the test; then the pawn on `pawn` (seventh rank) has a push onto an empty
// square or a capture of a black piece that passes the pin rule, and with the
// pawn lifted no black piece but the king can take on the target, which White
// defends when it is next to the black king.
bool DoesBlackMoveLetWhitePawnPromote(TChessboard& node, const TMove& move, int pawn);

// ---- Solving driver (mobility counts after a pass).
// interim: complete, but owned by the solving driver's mobility counts:
// White's legal moves (one-step king moves only when they open a line onto
// the black king) whose destination Black does not attack with the mover
// lifted; with Black to move after a Black pass (0 when Black is in check).
uint8_t CountSafeWhiteMoves(TChessboard& node, int excluded, int flag);

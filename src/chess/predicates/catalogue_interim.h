// Board tests and position predicates that other parts of the catalogue own,
// as the short forcing searches, the route squares and the window-side tests
// call them, before their owners land.
// interim: each is a stand-in under its owner's name with the least
// behaviour its callers rely on; the owners' routines replace them (and this
// file).
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/square_lists.h"
#include "chess/notation/move.h"

struct SeaSnakeRecord;

// ---- Board tests of the defence ordering.
// interim: complete: sorts the records by the score byte read as a signed
// byte, ascending; equal scores in no set order.
void SortMovesByScore(TMove* begin, TMove* end);

// ---- Material and en-prise tests.
// interim: complete by its rules, but owned by the material tests: after a
// black move, White wins the man that moved (a taking man worth less, or a
// capture Black cannot answer; an even trade never counts).
bool IsMovedBlackPieceEnPrise(TChessboard& node);

// ---- Further position predicates.
// interim: complete by its rules, but owned by the further predicates: with
// the move played on the board bytes alone (castling's rook, a promotion's
// new piece, the pawn taken en passant), Black's men other than the king
// attack the square. The node is restored.
bool IsSquareAttackedByBlackAfterMove(TChessboard& node, int file, int rank, const TMove& move);

// ---- Square, pin and pawn predicates.
// interim: the first white man other than the king that attacks the square,
// found by the shared finder scan (pawns, knights, diagonals, files and
// ranks); its square in `out`, +64 when it is pinned against its king.
bool FindWhiteAttackerExceptKing(const TChessboard& node, int file, int rank, uint8_t& out);

// ---- White moves that attack a square.
// interim: White's legal moves (the man on the square itself left out) after
// which the moved man attacks the square, or after which White attacks it
// and did not before; found by playing each on the board instead of by the
// per-kind rules (castling's rook is not looked at). Room for 248.
uint8_t FindWhiteMovesAttackingSquare(TChessboard& node, int file, int rank, TMove* out);

// ---- White-king placement tests of the sea-snake route.
// interim: the black move is made (a refused one: false; one after which
// White can no longer win: true); after a black move White passes (in check
// White is taken to have no answer: true); then some black bishop, rook,
// queen or knight can give check. The capture of a checking black pawn is
// missing.
bool CanBlackCheckAfterMove(TChessboard& node, const TMove& move);
// interim: White always has an answer to the black move (true); the short
// mates, the deciding captures, the holding-reply test and the collection of
// the king's answering squares in `list` are missing.
bool CanWhiteAnswerBlackMove(TChessboard& node, const TMove& move, SquareList23* list,
                             const SeaSnakeRecord& route);
// interim: the deeper placement forms 2 to 4 answer with the first form's
// test (its answer form) instead of their own answer forms. Mode non-zero:
// 1 goes to `out` when the answer is true and 0 is returned.
template <int Form>
bool TestWhiteKingPlacement(TChessboard& node, int file, int rank, const SeaSnakeRecord& route,
                            SquareList23& list, uint8_t mode, uint8_t* out);

// ---- Small tests of the white-move analysers.
// interim: with the man on `from` lifted, Black can take on the square: the
// black king next to it with White not covering it, or a free black
// capturer.
bool CanBlackCaptureOnSquare(TChessboard& node, int file, int rank, int from);

// ---- Predicates of the special-heuristics test.
// interim: Black has exactly one queen, it stands on a diagonal through the
// from-square of the last move, and a white man other than the king can take
// it.
bool CanWhiteCaptureBlackQueen(const TChessboard& node);

// ---- Pawn-capture tests of the special heuristics.
// interim: a white pawn diagonally below the square (above the second rank)
// can take there without exposing its king.
bool CanWhitePawnTakeOnSquare(const TChessboard& node, int square);

// Routines of other position predicates and board tests that the predicates
// of the special heuristics and of the sea-snake analysis call, before their
// owners build them. Grouped by owner.
// interim: each is a stand-in; the owners' routines replace them (and this file).
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// ---- Position predicates (mating moves, forcing lines, black mobility).

// interim: complete, but owned by the position predicates: Black has exactly
// one queen, its square and the last move's from-square share a diagonal, and
// White can take the queen (CanWhiteCaptureOn).
uint8_t CanWhiteCaptureBlackQueen(TChessboard& node);
// interim: complete, but owned by the position predicates: a white pawn can
// legally capture on the square (in check only the single checker; en passant
// of a pawn that has just made its double step included).
bool CanWhitePawnTakeOnSquare(TChessboard& node, int square);
// interim: complete, but owned by the position predicates: the black piece on
// the square cannot step by the neighbouring squares alone (a knight, a pawn,
// a line piece by its directions; every other code counts as blocked).
bool IsBlackPieceBlocked(const TChessboard& node, int file, int rank);
// interim: only the mate within three plies (FindMateWithinThreePlies); the
// forcing continuations up to nine plies are missing, so a false result says
// only that White has no mate within three plies, as the owner's does.
uint8_t FindForcingMateInFiveCached(TChessboard& node);

// ---- Board tests (captures, en prise, tracing).

// interim: the squares of the white pieces that can legally take on the
// square (the king when next to it and the square is undefended; in check
// from elsewhere, or in double check, only the king). Whether White keeps
// what it took is not asked.
uint8_t FindWhiteCapturesOnSquare(TChessboard& node, int file, int rank, uint8_t* out);
// interim: the black piece that has just moved can be taken by White and is
// either undefended by Black or worth more than White's cheapest taker; the
// longer exchanges are not weighed.
bool IsMovedBlackPieceEnPrise(TChessboard& node);
// interim: complete, but owned by the further position predicates (callers
// name it IsMoveSafeForPiece): with the move played on the board bytes alone
// (castling rook, en passant and promotion included), Black attacks (file,
// rank) without its king; the node is restored.
bool IsSquareAttackedByBlackAfterMove(TChessboard& node, int file, int rank, const TMove& move);
inline bool IsMoveSafeForPiece(TChessboard& node, int file, int rank, const TMove& move) {
    return IsSquareAttackedByBlackAfterMove(node, file, rank, move);
}
// interim: complete, but owned by the small board queries (callers name it
// TraceSquareToRoot): the square follows the moves from the second move after
// the root down to the node; 255 when its piece was taken.
uint8_t TraceSquareAfterFirstMove(const TChessboard& node, int square);
inline uint8_t TraceSquareToRoot(const TChessboard& node, int square) {
    return TraceSquareAfterFirstMove(node, square);
}

// ---- White-move analysers (quick mates).

// interim: the register-backed search of seven plies is missing; the short
// mate test of the node's budget (IsShortMate, at most five plies) answers.
uint8_t FindQuickMateDeep(TChessboard& node);

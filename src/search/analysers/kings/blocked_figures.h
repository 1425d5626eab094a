// The black figures (bishops, rooks, queens, knights) that are blocked: no
// active move, or moves that do not matter for Black's defence. The list is
// the one SH_DONTLETFIGUREUNBLOCK keeps blocked; at the root the search data
// also gets per-kind counts and an extra list for the heuristic's set-up.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/square_lists.h"

// White to move. Writes up to 8 squares to `out` (all 8 cleared first) and
// returns their count; `extend` 1 adds the refutation extension.
uint8_t FindBlockedBlackFigures(TChessboard& node, uint8_t* out, uint8_t extend);
// Black to move: the count of blocked figures after the black move (0 when
// the move is illegal or leaves White unable to win); the figure list of the
// search data is kept.
uint8_t FindBlockedFiguresAfterBlackMove(TChessboard& node, const TMove& move);
// A figure marked in `blocked` stands next to (file, rank) and reaches it in
// one step, or a marked knight a jump away.
bool IsGuardedByBlockedFigure(const TChessboard& node, int file, int rank, const uint8_t* blocked);
// With SH_KEYWHITEFIGURE on: the piece on (file, rank) stands strictly between
// the key square and the black king on the key line (a knight or rook on a
// diagonal line, a knight or bishop on a straight one).
bool IsKeyLineBlocker(const TChessboard& node, int file, int rank);
// No orthogonal neighbour holds a white piece, at most one is empty, and an
// empty one is on the edge or has a black piece beyond it.
bool IsRookBoxedIn(const TChessboard& node, int file, int rank);
// The distinct targets of the legal moves of the black piece on the square
// (after a White pass, or after White's first legal evasion in check).
uint8_t ListBlackPieceTargets(TChessboard& node, TSquareList<64>& targets, int square);
// A White move (recursively through single replies to checks) after which
// Black has at most one escape from a short mate, that one a king move.
bool FindForcingWhiteMove(TChessboard& node, TMove& out);
// Black to move: 1 exactly one reply escapes the short mate tests (in `out`);
// 2 none escapes (Black in check or with a legal move); 0 otherwise.
uint8_t FindOnlyRefutationOfShortMate(TChessboard& node, TMove& out);
// The same, but a reply escapes only when White then has no check that still
// binds Black (HasCheckLeavingOneDefence) either: 1 exactly one reply escapes
// (in `out`); 2 none does and Black is in check or had a legal reply; 0 two
// escapes, a reply that ends White's chances on material, or a stalemate.
uint8_t FindOnlyEscapingReply(TChessboard& node, TMove& out);
// Some legal move of the black piece on the square is not answered by a mate
// in one (with White to move: after a White pass).
bool TestPieceOnSquareMoves(TChessboard& node, int square);
// Root only: the extra figure list of the heuristic's set-up (`list` is the
// result of FindBlockedBlackFigures).
void CollectExtraBlockedFigures(TChessboard& node, const uint8_t* list, uint8_t count);
// A black pawn near the black king (on the first three ranks) that is safe.
bool HasSafeBlackPawnNearKing(TChessboard& node);
// A pawn of either colour stands strictly between the two squares, which lie
// on one line (false when they do not).
bool IsPawnBetween(const TChessboard& node, int fileA, int rankA, int fileB, int rankB);
// The black piece on the square can go to a square no white pawn takes on
// and that Black guards with the piece lifted.
bool HasGuardedSafeSquare(TChessboard& node, int square);

// The root's blocked-figure record: the black officers not found blocked
// there (below 0 when the second listing pass counted figures twice; 0
// without search data), and the blocked figures' squares in scan order with
// their count (at most 8 read) and whether the root list was made at all (a
// list never made reads as empty).
int8_t RootUnlistedBlackOfficers(const TChessboard& node);
uint8_t DefenderSquareCount(const TChessboard& node);
const uint8_t* DefenderSquares(const TChessboard& node);
bool DefenderSquaresConfirmed(const TChessboard& node);

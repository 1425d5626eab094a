// Pawn tests that the heuristics, the move orderings and the searches ask of
// a node: whether a white pawn on the seventh rank promotes whatever Black
// does, how many black pawns stand ahead or near promotion, and whether a
// black pawn can move, capture, come to guard a square or promote with a
// threat. Black pawns move towards rank 0. A black pawn's move passes the pin
// test when it does not leave a line on which it screens the black king.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// The white pawn on (square, rank 6) promotes unstoppably: the black king is
// not within two squares and above its rank - 2, and Black either has no
// officer or attacks neither the promotion square nor the pawn's square.
bool IsWhitePawnUnstoppable(const TChessboard& node, int square);
// Some white pawn on the seventh rank (squares 48-63, in order) is unstoppable.
bool HasUnstoppableWhitePawn(const TChessboard& node);
// Some white pawn on the seventh rank (in square order) can push or take onto
// an eighth-rank square more than one step from the black king that Black
// does not attack once the pawn has left its square.
bool HasSafeWhitePromotion(TChessboard& node);

// Black pawns in front of (file, rank) on the ranks above it up to rank 6: on
// the file itself from the next rank, on the two neighbouring files from the
// rank after.
uint8_t CountBlackPawnsAhead(const TChessboard& node, int file, int rank);
// A black pawn stands on files file - 1 .. file + 1 and ranks rank + 1 .. 6.
bool IsBlackPawnAheadInZone(const TChessboard& node, int file, int rank);
// Black pawns on Black's second rank, and its third with `includeThirdRank`.
uint8_t CountAdvancedBlackPawns(const TChessboard& node, bool includeThirdRank);
// White pawns whose square ahead holds no pawn, plus the rammed ones that can
// take a black man diagonally ahead.
uint8_t CountUnrammedWhitePawns(const TChessboard& node);
// The black pawn on the square has a legal move (push, capture, en passant).
bool CanBlackPawnMoveFrom(const TChessboard& node, int square);
// The black pawn on the square can take a white man other than the king.
bool CanBlackPawnCaptureFrom(const TChessboard& node, int square);
// Some black pawn can take a white man (the king included).
bool CanSomeBlackPawnCapture(const TChessboard& node);
// A black pawn can move in one step to a square from which it guards
// `square` (below the sixth rank).
bool CanBlackPawnCoverSquare(const TChessboard& node, int square);
// With the white king moved to `square`, some black pawn on the second or
// third rank whose step is now guarded could go forward without White
// guarding its next squares, even with one more white move.
bool CanBlackPawnAdvanceAfterKingMove(TChessboard& node, int square);
// Some black pawn promotes onto a square that only the white man on `square`
// guards and that no black man covers, every other promotion square of that
// pawn being guarded by White and out of Black's reach.
bool CanBlackPromoteWithThreat(TChessboard& node, int square);

// ---------------------------------------------------------------- pawn races
// The estimate that the white pawn on `square` promotes in the plies left:
// at once from the seventh rank, in a race Black's pieces cannot join, or
// with White's pieces able to escort it past the black pawns.
bool CanWhitePawnPromoteSafely(TChessboard& node, int square);
// Some white pawn, scanned from a1, cannot be stopped and has enough of
// White's moves left to reach the eighth rank (m_nPlies / 2 + 1 >= 7 - rank).
bool CanWhitePawnPromoteInTime(TChessboard& node);
// A pawn path joins (file, rank) and `target`, walked down from `target`:
// pushes over squares that are empty or hold a black pawn, diagonal steps
// onto squares holding a white piece, and a last diagonal step onto (file,
// rank) whatever stands there. True at once when `target` is (file, rank).
bool CanWhitePawnPathReach(const TChessboard& node, int file, int rank, int target);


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
// White, to move, can promote at once, or a white pawn's step from the sixth
// to the seventh rank (a push or a capture that leaves no pin) makes a pawn
// that Black cannot stop.
bool HasWhitePromotionThreat(TChessboard& node);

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

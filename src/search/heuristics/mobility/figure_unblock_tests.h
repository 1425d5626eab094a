// Board tests of the unblocked-figure branch: whether a black figure that
// left its post can simply be won, and what White's heavy pieces and pawns
// still threaten around it.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// Black has at most one officer, White has an officer and pawns, White
// attacks the square and Black does not defend it, and some white pawn wins
// its race to the eighth rank in the plies left (IsWhitePawnUnstoppableInRace).
bool IsFigureTakeableWithWinningPawn(TChessboard& node, int square);
// A legal white pawn move onto the square after which Black is mated or
// every legal black reply is answered by mate in one.
bool CanWhitePawnTakeWithMate(TChessboard& node, int square);
// The watched figures (current squares other than 255) that are black rooks
// or queens.
uint8_t CountBlockedRooksAndQueens(const TChessboard& node);
// A white rook or queen on the square's rank or file reaches it directly or
// through exactly one piece.
bool IsSquareBackedByWhiteRookLine(const TChessboard& node, int square);
// White queens within two king steps of the black king, or with a free line
// to a square next to him.
uint8_t CountWhiteQueensReachingKingZone(const TChessboard& node);
// Rule: with a white pawn on the seventh rank and more than 2 plies left,
// some legal white capture on the square leaves every black reply (none at
// all only when Black is mated) answered by an unhindered pawn promotion.
bool CanWhiteForcePromotionViaSquare(TChessboard& node, int square);

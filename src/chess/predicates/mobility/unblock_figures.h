// The black figures that SH_DONTLETFIGUREUNBLOCK keeps blocked: installing
// their list on a node, counting how many listed queens, rooks and bishops
// can move and how many listed knights are blocked, and two related mobility
// tests (a pawn move freeing a blocked figure, a free file for a sea-snake piece).
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// Switches SH_DONTLETFIGUREUNBLOCK on at the node: the listed squares of the
// search data (with the extra unblock squares appended, up to eight) become
// the node's figure squares; the minor-piece count, the pawn flag (at the
// root), the origins of the figures on the root board, where and at which
// ply count the list was installed, and the node's sub-problem key follow.
void SetDontLetFigureUnblockSquares(TChessboard* node);

// The listed figures of one kind (as they stood on the root board), followed
// to their current squares, that can still move; a captured one is skipped.
// At the root, or while the root's count of the kind's figures not found
// active is 0, that count is the answer.
uint8_t CountMobileBlackQueens(TChessboard& node);
uint8_t CountMobileBlackRooks(TChessboard& node);
uint8_t CountMobileBlackBishops(TChessboard& node);
// The same scheme for the knights, but counting the blocked ones: every jump
// square is off the board or holds a black man (the king included).
uint8_t CountBlockedBlackKnights(TChessboard& node);

// With a figure list and black pawns: a black pawn that can move stands where
// its move may free a figure of the root's blocked-figure record (a knight's jump away from a knight;
// diagonally next to a bishop, on the file or rank next to a rook, anywhere
// next to a queen).
bool CanBlackPawnMoveFreePiece(const TChessboard& node);

// A piece of the sea-snake pattern (followed from its root square) within one
// file of `square` has a free way up its file: only empty squares and the
// white king above it, and from the second square on no black pawn beside.
bool IsWhitePawnPathFreeNearBlackKing(const TChessboard& node, int square);

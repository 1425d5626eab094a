// Predicates of the special heuristics that the relaxation between passes
// asks, and the count of the relaxation steps a solve can take.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/officer_counts.h"
#include "chess/board/square_lists.h"
#include "chess/notation/move.h"

// Material of a side: queen 9, rook 5, bishop and knight 3, pawn 1.
uint16_t WhiteMaterial(const TChessboard& node);
uint16_t BlackMaterial(const TChessboard& node);
// White's (Black's) queens, rooks, bishops and knights.

// The net around the black king is close enough to exchange
// SH_KEEPKINGONTHEEDGE for SH_ASSERTBLACKKINGSURROUNDED: after the material
// and pattern exceptions, the lifted black king has at most two flight squares.
bool IsBlackKingNearlySurrounded(TChessboard& node);

// The first black rook (in square order) is safe from White's forks and
// attacks: not next to its king, not attacked, not on a diagonal of its king,
// not exposed to a skewer along the kings' diagonal, and out of the knight's
// reach patterns when White has a knight.
bool IsBlackRookSafe(const TChessboard& node);
// A watched black figure (SH_DONTLETFIGUREUNBLOCK) other than the one on the
// square stands next to it in its own direction (or a knight's jump away).
bool IsSquareNextToUnblockFigure(const TChessboard& node, int square);
// Collects in `guards` the white pieces that alone cover the black king's
// squares before the mating move, and the pieces that pin the black men that
// could otherwise take the mating piece after it. False when some square
// next to the king is free of white attackers or its guard is ambiguous.
bool CollectMateGuards(TChessboard& node, SquareList23& guards, const TMove& matingMove);
// A white piece other than the king and pawns that attacks the square
// directly is boxed in by its own men.
bool HasHemmedWhiteAttacker(TChessboard& node, int file, int rank);
// The white pawn diagonally below (left first, then right) whose square is
// not listed; 255 when none, and always on the first rank.
uint8_t FindUnlistedWhitePawnGuard(const TChessboard& node, int file, int rank, const SquareList23& list);
// A white pawn stands in the rectangle (with exactly one white pawn: that
// pawn, found first on the board).
bool HasWhitePawnInArea(const TChessboard& board, int fileFrom, int rankFrom, int fileTo, int rankTo);
// The node at the top of the chain of parents.
const TChessboard* GetRootNode(const TChessboard* node);

// Some white queen (not the one giving check when Black is to move) has a
// legal checking move after which Black cannot take it.
bool CanWhiteQueenGiveCheck(TChessboard& node);

// With SH_DONTLETFIGUREUNBLOCK on: the summed values of the listed black
// figures that stand next to `square` and attack it; 0 otherwise.
int8_t ValueOfBlockedPiecesNextToSquare(const TChessboard& node, int square);

struct THeuristicRelaxations {
    uint8_t m_nSteps;  // relaxation steps a solve can take
    uint8_t m_nMarked; // of which the time-dependent ones (bit 7 of the answer)
};
// Relaxes a copy of the node's setting until nothing is left and counts the
// steps; with stopAtEdge, only while SH_KEEPKINGONTHEEDGE or
// SH_ASSERTBLACKKINGSURROUNDED is on. The node, its search data and the
// problem's relaxation state are left exactly as they were.
THeuristicRelaxations CountHeuristicRelaxations(TChessboard* node, bool stopAtEdge = false);

// Predicates of the special heuristics that the relaxation between passes
// asks, and the count of the relaxation steps a solve can take.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// Material of a side: queen 9, rook 5, bishop and knight 3, pawn 1.
uint16_t WhiteMaterial(const TChessboard& node);
uint16_t BlackMaterial(const TChessboard& node);
// White's (Black's) queens, rooks, bishops and knights.
int WhiteOfficers(const TChessboard& node);
int BlackOfficers(const TChessboard& node);

// The net around the black king is close enough to exchange
// SH_KEEPKINGONTHEEDGE for SH_ASSERTBLACKKINGSURROUNDED: after the material
// and pattern exceptions, the lifted black king has at most two flight squares.
bool IsBlackKingNearlySurrounded(TChessboard& node);

// Some white queen (not the one giving check when Black is to move) has a
// legal move that checks the black king.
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

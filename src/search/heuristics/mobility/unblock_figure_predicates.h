// Predicates of SH_DONTLETFIGUREUNBLOCK's branch of the special-heuristics
// test: the exemptions for positions in which White keeps a decisive
// pattern after a black figure got free or took something, and the counts
// the branch compares. None changes the node.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// A white rook or queen on the file or the rank of (file, rank) with at most
// one man between them.
bool IsSquareOnWhiteMajorLine(const TChessboard& board, int file, int rank);
// With a white pawn on the seventh rank and more than two plies left: some
// legal White capture on the square after which every black recapture there
// still lets White promote at once.
bool CanWhiteCaptureOnSquareKeepingPromotion(TChessboard& node, int square);
// The white queens near the black king: within two squares, or with a free
// file, rank or diagonal walk to its neighbourhood. With the piece squares
// complete only the slot queen is looked at (0 or 1).
uint8_t CountWhiteQueensNearBlackKing(const TChessboard& node);
// The listed watched figures that are black rooks or queens, plus the search
// data's count of further such figures.
uint8_t CountBlackMajorUnblockFigures(const TChessboard& node);
// Black has at most one officer, White has one, White alone covers the
// square, and a white pawn promotes safely in the plies left (the plain
// estimate: a lone officer can stop a race, so none is allowed for).
bool CanWhitePawnBackUpSquare(TChessboard& node, int square);
// A white pawn move onto the square after which every black reply allows a
// mate in one.
bool CanWhitePawnMoveToSquareWin(TChessboard& node, int square);

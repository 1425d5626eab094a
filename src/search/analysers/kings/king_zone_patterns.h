// Board tests of White's move ordering about the squares around the two
// kings, about regions of the board and about the white king's routes. None
// keeps a change to the node: a lifted piece is put back before the return.
// Squares above 63 stand for "none" and are never read.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/square_lists.h"
#include "chess/notation/move.h"
#include "search/heuristics/branches/material_cutoffs.h" // CountBlackOfficersNextToBlackKing

// ---- King zones and regions
// White pieces that can go to each neighbour square of the black king, summed.
uint8_t CountWhiteCoverOfBlackKingZone(const TChessboard& node);
// The same sum over every listed attacker, x-ray and pinned ones included.
uint8_t CountWhiteAttacksOnBlackKingZone(const TChessboard& node);
// Any black piece, pawns included, next to the black king.
bool HasBlackPieceNextToBlackKing(const TChessboard& node);
// The black piece on (file, rank) reaches, in one step, a square next to its
// king that holds no black piece.
bool CanBlackPieceReachKingZone(const TChessboard& node, int file, int rank);
// Some square of files first..last, rank indices 0..lastRank, that no black
// piece but the king attacks, is held by White (next to the black king: two
// attackers, one direct, or the white king beside it and a piece covering it).
bool DoesWhiteControlRegionSquare(const TChessboard& node, int firstFile, int lastFile, int lastRank);
// The same with the piece on `square` lifted.
bool DoesWhiteControlRegionSquareWithout(TChessboard& node, int firstFile, int lastFile, int lastRank, int square);
// With the piece on `square` lifted, White attacks some square of files
// first..last and rank indices 0..lastRank.
bool DoesWhiteAttackRegionWithout(TChessboard& node, int firstFile, int lastFile, int lastRank, int square);
// Black pawns in the 5 x 5 box centred on the square (clipped to the board).
uint8_t CountBlackPawnsAround(const TChessboard& node, int square);

// ---- Single squares and lines
// Two or more white attackers of the square, or one not standing on `other`.
bool IsAttackedByOtherWhitePiece(const TChessboard& node, int square, int other);
// For a black king on an edge line (outside the corner regions): the square's
// rank (king on the a- or h-file) or file (king on the 1st or 8th rank)
// differs from the king's by more than 1 (Away) or 2 (Far); otherwise 255.
uint8_t IsSquareAwayFromKingAlongEdge(const TChessboard& node, int square);
uint8_t IsSquareFarFromKingAlongEdge(const TChessboard& node, int square);
// The white bishop or black piece on the square has a diagonal step onto
// files b-g, ranks 2-7, onto no piece of its own colour, without exposing its king.
bool HasInnerDiagonalStep(const TChessboard& node, int square);
// With the piece on `lifted` removed: the least route distance from a black
// king's neighbour square of the given square's colour (holding no black
// piece) to the square; 255 for none.
uint8_t GetDistanceFromBlackKingZone(TChessboard& node, int square, int lifted);
// Squares from (file, rank) in the direction (first step included) that no
// black piece but the king covers, or that only undefended black pawns cover.
uint8_t CountUnguardedSquaresOnRay(const TChessboard& node, int file, int rank, int fileStep, int rankStep);

// ---- Routes of the white king
// With the piece on the square lifted, the white king's route finder answers that square.
bool IsKingRouteStepOnSquare(TChessboard& node, int square);
// The first move of the white piece on the square after which the white
// king's route finder finds a step; written to `out`.
bool FindMoveOpeningKingRoute(TChessboard& node, int square, TMove& out);
// The white king's route from `from` to `to` with the listed squares barred;
// the 64-byte route record is copied to `route` on success.
bool FindWhiteKingRouteAvoiding(TChessboard& node, int from, int to, uint8_t* route, const SquareList23& avoid);

// ---- Captures and figures
// A legal White capture that Black cannot answer by taking back, ending on
// the key square or securing it (any such capture when the key square is 255).
bool HasSafeWhiteCaptureFor(TChessboard& node, int keySquare);
// Under SH_DONTLETFIGUREUNBLOCK a figure stands on the square both in the
// node and in the search data's figure list.
bool IsFigureStillOnSquare(const TChessboard& node, int square);
// A listed figure within one square of the square, also in the extra figure
// list, on a square Black does not defend.
bool IsUndefendedExtraFigureNear(const TChessboard& node, int square);
// A rook on the square's file (two or more files from the black king) could
// go to the king's rank and there meet a black officer next to the king.
bool HasRookRouteToKingZoneAttack(const TChessboard& node, int square);

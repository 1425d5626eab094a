// Board tests and detectors that the root rules for the special heuristics
// call before their owners build them. Each keeps the least behaviour its
// callers rely on; where the whole meaning is a plain count it is built.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// ---- piece patterns

// interim: the single-queen service is not built; true when one of the
// packed squares (one per byte, 0xFF none) lies more than two squares (king
// distance) from the black king.
bool HasFarSingleQueenSquare(const TChessboard& node, uint32_t packed);
// interim: the sea-snake manoeuvre after a preamble is not searched; false.
bool DetectSeaSnakeAfterPreamble(TChessboard& node);
// interim: the figure-list service is not built; every black officer (queen,
// rook, bishop, knight) is offered to the blocked-figure list.
void ListBlackOfficersAsFigures(TChessboard& node);
// interim: as above, every black pawn.
void ListBlackPawnsAsFigures(TChessboard& node);
// interim: the mate-search core's count is not built; the listed figures of
// the search data that are black pawns.
uint8_t CountListedBlackPawns(const TChessboard& node);
// interim: the key-figure child is not searched; none.
TChessboard* FindKeyFigureChild(TChessboard& node);
// interim: the sweep decision of a key rook is not built; false.
bool KeyRookPrefersSweep(TChessboard& node);
// interim: the black-pawn blockade pattern is not recognised; false.
bool IsBlackPawnBlockade(TChessboard& node);
// interim: the black king, queens, rooks, bishops and knights with a legal
// move after a White pass are not counted; 0.
uint8_t CountMobileBlackNonPawns(TChessboard& node);
// interim: the queen-against-king-pawns rating is not built; 0.
int8_t RateQueenAgainstKingPawns(TChessboard& node);

// ---- edge predicates

// interim: the neighbour count of the chessboard service; of the up to eight
// squares next to (file, rank), those attacked by White.
uint8_t CountAttackedSquaresAround(const TChessboard& node, int file, int rank);
// interim: the chessboard service; bQ + bR + bB + bN minus the search data's
// m_nBlackOfficersRef, modulo 256.
uint8_t CountBlackOfficersOutsideList(const TChessboard& node);
// interim: the edge predicates of the white-move analysers are not built;
// counts answer 0, tests false, unless noted.
uint8_t CountBlackPiecesInWideBox(TChessboard& node);
uint8_t CountFreeOuterRingSquares(TChessboard& node);
// interim: without a key-figure child nothing is known: 8 (never "no flight").
uint8_t CountKingFlightsInKeyChild(TChessboard& node);
uint8_t HasBlackPawnWallNearKing(TChessboard& node);
uint8_t HasBlackPieceSurplus(TChessboard& node, int flag);
bool HasBlackPawnShield(TChessboard& node);
bool HasWhitePawnPairNearKing(TChessboard& node);
bool IsBlackPawnNearLowKing(TChessboard& node);
bool IsCornerApproachOpen(TChessboard& node);
bool IsKingCageClosed(TChessboard& node);
bool IsQueenKnightNet(TChessboard& node);
bool IsSingleRookCheckDefended(TChessboard& node);
bool IsWhiteOfficerAligned(TChessboard& node);
bool PrefersSurroundedKing(TChessboard& node);
bool QueenControlsKingZone(TChessboard& node, int queenSquare);

// Position predicates that the cut rules of the special heuristics ask at the
// attacker level (the black king's room, the piece that just moved, promotion
// and pass tests), and the list test of the abandoned first moves.
#pragma once
#include <cstdint>
#include <vector>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// More than n flight squares, the black king lifted; of the squares on the
// border ring only the first counts.
bool HasMoreBlackKingFlightSquares(TChessboard& node, int n);
// A king step onto c3..f6 (files c-f, ranks 3-6) that White does not attack
// with the black king lifted, whatever stands there: 1, else 0.
uint8_t HasBlackKingStepIntoCentre(TChessboard& node);
// After a White move: Black can simply win the piece that moved.
bool IsMovedWhitePieceEnPrise(const TChessboard& node);
// A move-list record holds the move (same from, to and promotion kind; marks
// and score ignored). The record's second byte counts the moves, which follow
// from its fifth byte on, four bytes each (the form of a solve slot).
bool MoveListContains(const uint8_t* list, const TMove& move);
// The same for a vector of moves and a move given by its bytes.
bool MoveVectorContains(const std::vector<TMove>& moves, int from, int to, uint8_t promo);

// interim: the mobility count of the surrounded-king rule (both forms) is not
// built; it answers 0, so the rule never cuts on it.
uint8_t CountBlackKingMoves(TChessboard& node, int allowed, int mode);
uint8_t CountBlackKingMovesHalvingEdges(TChessboard& node, int allowed, int mode);
// interim: the recapture test next to the black king is not built; false.
bool HasDefendedBlackNeighbour(TChessboard& node);
// interim: the trace of a black piece back to a promotion is not built;
// every piece counts as not promoted.
bool IsPromotedBlackPiece(const TChessboard& node, int square);

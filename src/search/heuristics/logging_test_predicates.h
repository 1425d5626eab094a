// Predicates below the copy of the special-heuristics test that records why
// it cut a position: a black reply that the test cuts or that allows a short
// mate, Black's mobility class, and a mate along single black defences. None
// changes the node; moves are played on child records.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// Black to move: some legal reply ends White's win on material, is cut by
// the special-heuristics test, or allows White a short mate.
bool HasBlackReplyCutOrShortMate(TChessboard& node);
// Black to move: 1 when Black is mated or has a single legal move; 2 when
// Black, its king on the edge without a flight square, has exactly two
// moves, both by pawns; 0 otherwise (also with more than two moves).
uint8_t ClassifyBlackMobility(TChessboard& node);
// White mates within min(plies, budget) by checks (and sacrifices near a
// shut-in black king) each of which leaves Black a single real defence.
bool FindMateWithSingleDefences(TChessboard& node, uint16_t budget);

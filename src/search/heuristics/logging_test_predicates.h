// Predicates of the special-heuristics test in its form that records why it
// cut a position: a black reply that the test cuts or that allows a short
// mate, and Black's mobility class. (Its forced line along single black
// defences is the test's own, FindMateWithSingleDefences, so that both
// forms give the same verdicts.) None changes the node; moves are played on
// child records.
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

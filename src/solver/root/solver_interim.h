// Services of the root drivers that later work builds: the forced-mate root
// searches and a few board tests of the first pass.
// interim: each answers as its callers' plain path needs (no heuristics, no
// forced-mate key).
#pragma once
#include <cstdint>

#include "chess/notation/move.h"

struct TChessboard;

// interim: the forced-mate roots are not built: no first move is proved (0).
int RunFindForcedMate(TChessboard* root);
int RunFindForcedMateLogged(TChessboard* root);

// interim: the black pawn on `pawnSquare` can come to (file, rank) by its
// moves: judged by geometry alone (the square lies below it within the
// widening cone of its pushes and captures); the board is not looked at.
bool CanBlackPawnReachSquare(const TChessboard& node, int file, int rank, int pawnSquare);

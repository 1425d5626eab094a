// Routines the ordering of Black's replies needs before their owners build them.
#pragma once
#include "chess/board/board.h"

// interim: the owner's special-heuristics move test is missing; this form
// generates the piece's moves and keeps the legal ones that leave the line
// given by (fileStep, rankStep) and its reverse. True when one remains.
bool WhitePieceHasMoveExceptDirection(TChessboard& node, int file, int rank, int fileStep, int rankStep);

// The single-queen mate: every white piece but the queen frozen under a black
// pawn, so the lone queen has to mate.
#pragma once
#include "chess/board/board.h"
#include "chess/board/square_lists.h"

// interim: the pattern test (every white piece other than the queen under a
// defended black pawn) is missing; answers false.
bool IsSingleQueenMatePattern(const TChessboard& node);
// interim: the split of the blocked pieces into the fixed and the held list is
// missing; empties both lists.
void SplitPiecesForBlockade(const TChessboard& node, SquareList64& fixed, SquareList64& held);
// interim: the detection of the lone queen's mating squares is missing;
// answers false and switches nothing on.
bool DetectSingleQueenMate(TChessboard& node);

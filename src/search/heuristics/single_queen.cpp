#include "search/heuristics/single_queen.h"

bool IsSingleQueenMatePattern(const TChessboard&) { return false; }

void SplitPiecesForBlockade(const TChessboard&, SquareList64& fixed, SquareList64& held) {
    fixed.Clear();
    held.Clear();
}

bool DetectSingleQueenMate(TChessboard&) { return false; }

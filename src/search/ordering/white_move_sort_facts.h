// The per-call facts of the ordering of White's moves: computed once per call
// by the stages in front of the scorers and read by every scoring stage. A
// local of one call; never shared between threads.
#pragma once
#include <cstdint>

struct WhiteMoveSortFacts {
    // Set by the frame.
    bool bTablebaseScored = false;     // a cached online answer reordered the list; aTablebaseScore is valid
    uint8_t aTablebaseScore[256] = {}; // per move index, byte 3 as the tablebase stage left it
    uint8_t chKeyFigureSquare = 0xFF;  // SH_KEYWHITEFIGURE key figure, 0xFF none
    uint8_t chKeyFigureKind = 0;
    bool bKeyFigureAttacked = false;
    bool bSafeMode = false;  // relaxation stage 2 or more, or the problem's safe mode
    int16_t nMoveNumber = 1; // White's move number in the solution
    bool bSortIndicationsApply = false;
    bool bHintScoring = false;
    bool bHintMatched = false; // a scorer found a move matching a hint
    uint8_t nWhitePieces = 0;  // queens + rooks + bishops + knights
    uint8_t nBlackPieces = 0;
};

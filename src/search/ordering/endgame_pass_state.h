// The working state of the endgame path of the White-move ordering: the facts
// of the path, the facts of its scoring pass and the per-move working values
// that its rules read and change. Locals of one call of the ordering, kept out
// of the general path's frame; never shared between threads.
//
// Each block belongs to one group of rules; a block's owner adds its fields
// there.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/square_lists.h"
#include "chess/notation/move.h"

// The facts of the endgame path, computed before the pass (endgame_facts.cpp).
struct TEndgamePathFacts {
    bool bUnstoppablePromotion = false; // White has a promotion that Black cannot stop
    int8_t chBlackMinorSquare = -1;     // the first black knight's (or bishop's) square, -1 none
    uint8_t chFreeWhitePawn = 0xFF;     // the most advanced free white pawn, 0xFF none
    int8_t chAdvancedBlackPawn = -1;
    SquareList23 aBlackPawnsPassing;
    SquareList23 aBlackPawnsFailing;
    bool bBlackPawnOutruns = false;
    // endgame_facts: further fields
    // The lone queen's ending: the runaway black pawn and the black minor piece.
    uint8_t chBlockSquare = 0xFF;       // the square in front of the runaway black pawn, 0xFF none
    bool bRunnerUndefended = false;     // Black does not defend the runaway pawn
    bool bRunnerWinnable = false;       // White can win the runaway pawn
    bool bBlackMinorUndefended = false; // chBlackMinorSquare holds a man Black does not defend
    bool bBlackKingInCorner = false;
    uint8_t nEdgeBand = 0;              // the black king's distance band from the edge, 0 on the edge
    bool bTwoKnightsMode = false;       // two white knights alone against a bare black army of pawns
    bool bBlackPawnUnstoppable = false; // no white piece reaches the advanced black pawn's path in time
    int8_t chAdvancedPawnFile = 7;      // file and rank of chAdvancedBlackPawn (7 and -1 none)
    int8_t chAdvancedPawnRank = -1;
    SquareList23 aAdvancedPawnStoppers{}; // white men taking on the promotion square of a pawn on the 2nd rank
    bool bAdvancedPawnStoppable = false;
    bool bAdvancedPawnAttacked = false; // White attacks the advanced black pawn
    // The root probe (RunEndgameRootProbe): a short mate it found and its first move.
    bool bRootProbeMove = false;
    TMove mvRootProbe{};
};

// The facts of the scoring pass, computed once per call.
struct TEndgamePassFacts {
    // endgame_pass_facts (first group): further fields

    // endgame_pass_facts2 (second group): further fields
    bool bRescore = false; // the pass restarts once with this flag set
};

// The working values of one move of the pass.
struct TEndgameMoveScore {
    TMove move{};
    int moveIndex = 0;
    TChessboard* pChild = nullptr; // the position after the move
    int8_t nCoarseScore = 0;       // each unit weighs four points
    int8_t nFineScore = 0;         // each unit weighs one point
    uint8_t chMovingPiece = 0;
    uint8_t chToFile = 0, chToRank = 0, chFromFile = 0, chFromRank = 0;
    uint8_t nBlackKingWalk = 255;
    uint8_t nBlackKingToBishopSteps = 255;
    // The capture values.
    uint8_t nLoss = 0;
    int8_t bQueenPromotion = 0; // -1 for a queen promotion
    uint8_t chCapturedPiece = 0;
    uint8_t nGain = 0;
    bool bDeepPawnCapture = false;
    // endgame rules: further per-move fields
};

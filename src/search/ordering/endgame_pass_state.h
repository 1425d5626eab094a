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

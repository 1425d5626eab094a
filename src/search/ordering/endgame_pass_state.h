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
    // A lone black piece away from its king that White may go for.
    bool bGuardSquareRule = false;
    uint8_t chGuardSquare = 0xFF;
    int8_t chGuardSquareFile = -1, chGuardSquareRank = -1;
    uint8_t nGuardSquareDistance = 0;
    bool bGuardSquareBlackAttacked = false;
    bool bGuardSquareWhiteAttacked = false;
    uint8_t chGuardSquarePiece = 0;
    // The piece checking the white king, code 0 when White is not in check.
    uint8_t chWhiteCheckerCode = 0;
    uint8_t chWhiteCheckerFile = 0xFF, chWhiteCheckerRank = 0xFF;
    uint8_t aSquareMarks[64] = {}; // written by the later rule groups
    uint8_t chTargetSquare = 0xFF;  // a white piece Black wins, 0xFF none
    uint8_t nTargetValue = 0;       // its value, 0 when none
    uint8_t nBlackMenNearWhiteKing = 0;
    uint8_t nKingDistance = 0;  // king steps between the kings
    uint8_t nKingManhattan = 0; // file plus rank difference of the kings
    int8_t nKingsSteps = -1;    // the white king's route to the black king, less one; -1 none
    // Attack counts over the black pawns (BlackPawnAttackCounts).
    uint8_t nPawnAttackers = 0;
    uint8_t nAttackedBlackPawns = 0, nTakeableBlackPawns = 0;
    uint8_t nPawnKingDistance = 0, nPawnKingDistance2 = 0;
    uint8_t nAttackedAdvancedPawns = 0, nTakeableAdvancedPawns = 0;
    uint8_t nUnguardedTakeablePawns = 0;
    uint8_t aKnightCatch[64] = {}; // per white-knight square
    // White moves found by short searches: winning by force, winning material
    // and winning a pawn.
    uint8_t nWinningMoves = 0;
    uint8_t nMaterialMoves = 0;
    uint8_t nPawnGainMoves = 0;
    TMove aWinningMoves[248];
    TMove aMaterialMoves[248];
    TMove aPawnGainMoves[248];
    uint8_t nAfterQueenPromotion = 3; // 1 when a fresh queen promotion wins material
    int8_t chPromotionGuard = -1;     // the lone black guard of a promotion square, -1 none
    SquareList23 listLooseBlackPawns;
    uint8_t nShutInWhitePieces = 0;
    uint8_t nBlackKingToBishop = 255;
    uint8_t nKingWalk = 255;
    uint8_t nBlackKingRoom = 0;
    bool bLoneQueenRules = false;
    bool bColourTechnique = false;
    bool bLooseBlackPawnTaken = false;
    bool bWhiteWinsPiece = false;
    bool bSeventhRankPromotion = false;
    bool bColourPlayTest = false; // set only in one-colour play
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
    int8_t nNetLoss = 0; // balance rules: loss less gain, read by the later rules
    // The capture values.
    uint8_t nLoss = 0;
    int8_t bQueenPromotion = 0; // -1 for a queen promotion
    uint8_t chCapturedPiece = 0;
    uint8_t nGain = 0;
    bool bDeepPawnCapture = false;
    // endgame rules: further per-move fields
};

// The base score of a fully scored White move: the analysis terms of the
// move turned into the working score that the later scoring rules adjust.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// The analysis terms that the base score reads (and nDelay, which it writes
// back), with the node facts it needs.
struct TBaseScoreTerms {
    int16_t nValue = 1; // analysis value (1 or more)
    uint8_t nBonus = 0;
    uint8_t bMateSoon = 0;
    uint8_t bPromotionRich = 0;
    uint8_t bPromotionPoor = 0;
    uint8_t nReduction = 0;
    uint8_t nDelay = 0;
    uint8_t nAdjustFrom = 0;
    uint8_t nAdjustTo = 0;
    uint8_t nCap = 0;
    uint8_t nListScore = 0;
    uint8_t nKingTerm = 0;
    uint8_t nWeight = 0;
    uint8_t bGivesCheck = 0;
    // Facts of the node and the move.
    bool bPromotion = false;
    bool bCapture = false;
    bool bSafePromotionPawn = false; // chSafePromotionPawn is a square
    uint8_t nWhitePieces = 0;        // queens + rooks + bishops + knights
    uint8_t nBlackPieces = 0;
    uint8_t nKingZoneScore = 0;
    uint8_t nBlackKingFlights = 0;
};

struct TBaseScore {
    int16_t nScore = 0;
    int16_t nSub = 0;        // the value after the delay correction, read by the later rules
    uint8_t nDelay = 0;      // the analysis term as written back
    bool bSpecialMate = false;
    bool bRich = false;
};

// The base score of the move in `terms` at `node` (child: the position after
// the move, for the special-mate test and the queen-approach rule).
TBaseScore ComputeBaseScore(const TChessboard& node, const TChessboard* child, const TMove& move,
                            TBaseScoreTerms terms);

// Steps 5 and 6 alone (delay correction and the cap), exposed for their
// byte arithmetic: returns {nSub, nDelay}.
struct TSubDelay {
    int16_t nSub;
    uint8_t nDelay;
};
TSubDelay CorrectDelay(int16_t score, const TBaseScoreTerms& terms, bool capApplies);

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
    // Facts of the node.
    bool bSafePromotionPawn = false; // White has a pawn with a safe promotion
    uint8_t nKingZoneScore = 0;
    uint8_t nBlackKingFlights = 0;
};

struct TBaseScore {
    int16_t nScore = 0;
    int16_t nSub = 0;   // the value after the delay correction, read by the later rules
    uint8_t nDelay = 0; // the analysis term as written back
    bool bSpecialMate = false;
    bool bRich = false;
};

// The base score of `move` at `node` from the analysis terms; `child` is the
// position after the move (for the special-mate test and the queen-approach
// rule). Material and piece counts are read from the node.
TBaseScore ComputeBaseScore(TChessboard& node, TChessboard& child, const TMove& move,
                            const TBaseScoreTerms& terms);

// The delay correction and the cap alone, for their byte arithmetic:
// {nSub, nDelay} from the score after the reductions.
struct TSubDelay {
    int16_t nSub;
    uint8_t nDelay;
};
TSubDelay CorrectDelay(int16_t score, const TBaseScoreTerms& terms, bool capApplies);

// The queen-approach factor: a quiet, non-checking queen move that keeps a
// line next to the black king and pins a black piece raises a score by a
// third. Returns the score, raised or not.
int16_t ApplyQueenApproach(TChessboard& node, TChessboard& child, const TMove& move, int16_t score);

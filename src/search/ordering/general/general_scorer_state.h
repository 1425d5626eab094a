// The working state of the general White-move scorer: the facts it computes
// once per call, the analysis terms of one move and the per-move working
// values that the scoring rules read and change. Locals of one call of the
// White-move ordering; never shared between threads.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/square_lists.h"
#include "chess/notation/move.h"

// Facts of the node, computed once on entry to the general scorer.
struct TGeneralScorerFacts {
    // Computed first on entry.
    uint8_t nPinnedWhitePieces = 0;   // white rooks, bishops, knights pinned against the white king
    SquareList23 aPinnedWhitePieces{};  // their squares
    uint8_t chFirstBlackPawn = 0xFF;  // first square in square order with a black pawn
    uint8_t chFirstBlackPawnRank = 8; // its rank, 8 none
    bool bSafeMode = false;           // relaxation stage 2 or more, or the problem's safe mode
    bool bLastMoveTookMarked = false; // Black's last move took on the square of White's 0x40-marked move
    uint8_t chSafePromotionPawn = 0xFF;

    // The remaining facts, in the order they are computed.
    bool bHasSafeCheck = false;
    bool bLastMoverLoose = false;
    bool bLoneWhiteBishop = false;
    uint8_t nKingRingDefence = 0;
    uint8_t chDiagonalSquare = 0xFF; // SH_DONTLEAVEMAINDIAGONAL: the main-diagonal piece
    uint8_t nDiagonalFree = 0;
    uint32_t nRookShuffle = 0;
    int8_t chSweepTarget = -1; // SH_SWEEPINGWHITEROOK target square, -1 none
    bool bWhiteCanWinPiece = false; // SH_SWEEPINGWHITEROOK: White can win a black bishop, rook, queen or knight
    bool bWhiteCaptureInCheck = false;
    int8_t chRouteSteps = -1;         // steps - 1 of the white king's route, -1 none
    uint8_t chRouteFirstStep = 0xFF;  // the route's first step square
    bool bTwoRooksNet = false;        // the two-rooks net is on
    uint8_t chCutRank = 0xFF;
    uint8_t chCutFile = 0xFF;
    int nNetMeasure = 0;
    uint8_t nKingZoneScore = 0;
    uint8_t nBlackKingFlights = 0;
    // Material: 9 x queens, 5 x rooks, then the counts of knights, bishops, pawns.
    uint8_t nWQ9 = 0, nWR5 = 0, nWN = 0, nWB = 0, nWP = 0;
    uint8_t nBQ9 = 0, nBR5 = 0, nBN = 0, nBB = 0, nBP = 0;
    int16_t nKingZoneAttack = 0;
    bool bSlowMateMode = false;
    bool bQueenAgainstRook = false;
    uint8_t nQRLineLength = 0;
    TMove mvQRLine{};

    // Kept over the loop (and over its restart).
    bool bRemembered = false;
    TMove mvRemembered{};
};

// The analysis terms of one move that the scoring rules read, taken from the
// candidate-move analyser's record (see ReadScorerTerms).
struct TGeneralScorerTerms {
    uint8_t bGivesCheck = 0;
    uint8_t bRemember = 0;
    uint8_t bDiscoveredCheck = 0;
    uint8_t bLosesMaterial = 0;
    uint8_t bQuarterScore = 0;
    uint8_t bUseless = 0;
    uint8_t bKeepPromotion = 0;
    uint8_t bForcing = 0;
    TMove mvBestReply{};
    uint8_t bKeep = 0;
    uint8_t nAdjustFrom = 0;
    uint8_t nAdjustTo = 0;
    uint8_t nDelay = 0; // written back by the base score
    uint8_t nCap = 0;
    uint8_t nKingTerm = 0;
    uint8_t bFixed = 0;
    uint8_t nWeight = 0;
    uint8_t nMultiplier = 0;
    uint8_t nBonus = 0;
    uint8_t nReduction = 0;
    uint8_t nLateAdd = 0;
    uint8_t bGrow = 0;
    uint8_t nListScore = 0;
    uint8_t bQuadruple = 0;
    uint8_t bMateSoon = 0;
    uint8_t nPinnedWhiteAfter = 0;
    uint8_t bPromotionRich = 0;
    uint8_t bPromotionPoor = 0;
    uint8_t bDouble = 0;
    int16_t nZoneAfter = 0x7FFF;
    uint8_t bNoMark = 0;
};

// One move under full scoring.
struct TGeneralScoredMove {
    TMove move{};
    TChessboard* pChild = nullptr; // the position after the move
    TGeneralScorerTerms t;
    int16_t nValue = 0;  // the analysis value
    int16_t nScore = 0;  // the working score; lower is tried earlier
    int16_t nSub = 0;    // the base score's value after the delay correction
    bool bSpecialMate = false;
    uint8_t chMover = 0;        // the mover's piece code
    uint8_t chCaptured = 0;     // the captured piece's code, 0 none
    uint8_t nMoverValue = 0;    // K10 P1 B3 R5 Q9 N3
    uint8_t nCaptureValue = 0;  // K5 P1 B2 R3 Q4 N2 (2 becomes 3 with no queen or rook on the board)
    bool bQueenMateMove = false;
    bool bMarked = false;
    bool bValueOne = false;
    bool bPawnRaceOk = true;
};

// How a scoring stage leaves a move.
enum class TScoreOutcome : uint8_t {
    Continue, // the next rule or stage runs
    Ended,    // the stage set byte 3 of the move itself; the move's treatment ends
    Restart,  // the two-rooks net was found: the loop starts again with the net on
};

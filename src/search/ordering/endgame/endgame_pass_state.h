// The working state of the endgame path of the White-move ordering: the facts
// of the path, the facts of its scoring pass and the per-move working values
// that its rules read and change. Locals of one call of the ordering, kept out
// of the general path's frame; never shared between threads.
//
// Each block is filled by one group of facts or rules, named above it.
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
    SquareList23 aBlackPawnsPassing{};
    SquareList23 aBlackPawnsFailing{};
    bool bBlackPawnOutruns = false;
    // The rest of the path's facts (endgame_facts.cpp).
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

// A map from a square to a square, held as a table: no allocation in the
// ordering. 0xFF marks a square without an entry.
struct TSquareStepMap {
    uint8_t m_aTo[64];
    TSquareStepMap() { Clear(); }
    void Clear() {
        for (uint8_t& to : m_aTo)
            to = 0xFF;
    }
    void Set(uint8_t from, uint8_t to) {
        if (from < 64) m_aTo[from] = to;
    }
    // The square stored for `from`, 0xFF none.
    uint8_t Find(uint8_t from) const { return from < 64 ? m_aTo[from] : 0xFF; }
    bool Contains(uint8_t from) const { return Find(from) != 0xFF; }
};

// The facts of the scoring pass, computed once per call.
struct TEndgamePassFacts {
    // endgame_pass_facts (first group): pawns and promotion.
    bool bPromotionRace = false;         // White wins the promotion race
    bool bPromotionRaceOrBishop = false; // the race, or with a lone queen the race without the black bishop
    bool bPawnEnding = false;            // neither side has a piece besides king and pawns
    bool bPawnEndingQueens = false;      // pawn ending where a white pawn queens safely
    int8_t nLooseBlackPawnDistance = 127;     // pawn ending: white-king distance code to the nearest loose black pawn
    int8_t nLooseBlackPawnKingDistance = 127; // the black king's distance code to that pawn
    int8_t nLooseWhitePawnDistance = -1;      // pawn ending: largest white-king distance code to a loose white pawn
    SquareList64 aLooseBlackPawns{};
    SquareList64 aLooseWhitePawns{};
    int8_t chFreePawnRank = -1; // rank and file of the free white pawn, -1 none
    int8_t chFreePawnFile = -1;
    bool bOtherPawnMoves = false;            // another white pawn has a safe move
    bool bPromotionSquareContested = false;  // free pawn on the seventh: Black reaches its promotion square
    uint8_t chPromotionSquareAttacker = 0xFF; // only when contested: the first black attacker's square
    bool bPromotionSquareGuarded = false;    // only when contested: White guards the promotion square
    bool bFreePawnGuarded = false;
    bool bFreePawnAttacked = false;
    bool bFreePawnBlocked = false;           // a white man stands in front of the free pawn
    bool bBlackKingLonely = false;
    bool bRookPatternFound = false;          // one white rook against black pawns: the rook pattern holds
    uint8_t aRookPatternFiles[2] = {0, 0};
    SquareList23 aRunningBlackPawns{};       // the passing and the failing black pawns together
    SquareList23 aDangerousBlackPawns{};
    uint8_t aCatchablePawns[64] = {};        // per square: White's single piece catches the black pawn there
    bool bBlackPawnsFar = false;
    uint8_t chRookMiddleFile = 0;            // middle file of two far-advanced black pawns, 0 none
    SquareList23 aStoppableBlackPawns{};
    SquareList23 aFreeRunningBlackPawns{};
    SquareList23 aGuardedPawnColumns{};
    // Per black-pawn square: the first step of the white king's route to it,
    // and of the route around a black man on that step.
    TSquareStepMap mapKingRouteFirstStep;
    TSquareStepMap mapKingRouteFirstStep2;

    // The second group: pieces and kings (endgame_pass_facts2.cpp).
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
    SquareList23 listLooseBlackPawns{};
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

    // The knight hunt (CollectKnightHuntFacts), defined only when the node
    // hunts a black knight that the search data does not block.
    int8_t chHuntedKnight = -1;          // the first black knight's square, -1 none
    bool bHuntedKnightDefended = false;  // Black defends it
    uint8_t chRookApproachSquare = 0xFF; // where White's first rook goes to hunt it, 0xFF none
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
    // The common rules: the free white pawn is in danger after the move and
    // no other white pawn can move, so the pawn's own move is not weighed
    // again by the pawn rules.
    bool bFreePawnLostAlone = false;
};

// The rules add to the two scores in 8 bits, wrapping as signed bytes.
inline void AddCoarse(TEndgameMoveScore& m, int v) {
    m.nCoarseScore = int8_t(m.nCoarseScore + v);
}
inline void AddFine(TEndgameMoveScore& m, int v) {
    m.nFineScore = int8_t(m.nFineScore + v);
}

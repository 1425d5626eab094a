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

    // Set by the set-up in front of the scorers.
    int8_t chRouteSquare = -1;          // square found by the remote-king route test, -1 none
    bool bRemoteKingMode = false;       // the node's remote-king mode (bit 14 of m_nFlags114)
    uint8_t chRouteMoveFrom = 0;        // the white move after which the route test is decided
    uint8_t chRouteMoveTo = 0;
    uint8_t nWhiteQueens = 0;           // white queens, less one that is endangered in check
    bool bUnblockSwitchedOn = false;    // the set-up switched SH_DONTLETFIGUREUNBLOCK on
    int8_t nLoneQueenMode = 0;          // -1, 0 or 1: the lone white queen's kind of ending
    int8_t nLockedPosition = -1;        // -1 not yet known, else 0 or 1
    int8_t nPawnCatchMode = 0;          // 0 or 1
    bool bPawnRaceBothSides = false;    // both sides race their pawns
    bool bPinnedBishopPattern = false;  // queen against a bishop pinned on the rook file
    bool bCaptureLeadsToRace = false;   // a white capture leads to a pawn race
    uint32_t bTwoPawnCatch = 0;         // the endgame path: king and piece can take two black pawns
    bool bNoMoveTableSwitch = false;    // a rook against split pawns in a two-sided race
};

// What the rules that choose the special heuristics at the root share during
// one preparation: the survey of the root position, the trial cache and the
// per-call bytes that one rule leaves for a later one.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "search/analysers/forced_mate/heuristic_trials.h"

struct TRootRulesState {
    THeuristicTrialCache* pCache = nullptr; // handed to every heuristic trial

    // Piece counts of the root (kings not counted).
    uint8_t wQ = 0, wR = 0, wB = 0, wN = 0, wP = 0;
    uint8_t bQ = 0, bR = 0, bB = 0, bN = 0, bP = 0;
    // White's officers, queens and majors, each one less while the single
    // white queen is endangered.
    uint8_t nO = 0, nQc = 0, nMc = 0;
    uint8_t nF = 0;  // flights of the lifted black king
    uint8_t nE = 0;  // black king's distance from the edge, 0 on the edge
    uint8_t nD = 0;  // king distance between the two kings
    uint8_t bK = 0;  // corner flag of the small-position probe
    uint8_t bS = 0;  // the small-position probe ran
    uint16_t nWm = 0, nBm = 0; // material: 9 Q, 5 R, 3 B/N, 1 P
    uint16_t nP = 0;           // plies of the root

    // Probe memo bytes, 0xFF until the probe ran.
    uint8_t nMemo10 = 0xFF, nMemo11 = 0xFF, nMemo00 = 0xFF, nMemoW = 0xFF;

    uint8_t nA = 1;                  // the surround candidate of the edge rules
    uint8_t bCageClosed = 0;         // the cage test, evaluated before edge block 2
    uint8_t bDontLoseFired = 0;      // the loop's SH_DONTLOSEANYFIGURES rule fired in this iteration
    uint8_t bOneMobileBlackMan = 0;  // the main-diagonal count found exactly one mobile black man
    uint8_t nOneMobileBlackSquare = NO_SQUARE; // that man's square
    uint8_t bSeaSnakeProbeFound = 0; // the sea-snake probe after White's moves found it
    uint8_t bSingleQueenFlag = 0;    // the single-queen flag of the survey
    uint8_t nEdgeLoopIterations = 0; // iterations the edge loop ran (at most 2)
};

// Fills the counts, O/Qc/Mc, E, d, Wm, Bm and p of the state from the node.
// `queenEndangered` lowers O, Qc and Mc by one. F, K and S are left to the
// caller (they need the survey's own tests).
void FillRootRulesCounts(const TChessboard& node, bool queenEndangered, TRootRulesState& state);

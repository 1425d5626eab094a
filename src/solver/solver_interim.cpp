#include "solver/solver_interim.h"

#include "chess/board.h"
#include "chess/mate_in_one.h"
#include "chess/predicates_mate_in_two.h"
#include "search/search_interim.h"

uint8_t PreanalyseRootMoves(TChessboard*, uint8_t count, TMove*, int* knownMates) {
    if (knownMates) *knownMates = 0;
    return count;
}

int TryRelaxSpecialHeuristics(TChessboard* root) {
    root->m_nHeuristics = 0;
    root->m_nSubproblemKey = GetSubproblemKey(root);
    return 0;
}

void CountHeuristicRelaxations(TChessboard*, uint8_t out[2]) { out[0] = out[1] = 0; }

int RunFindForcedMate(TChessboard*) { return 0; }
int RunFindForcedMateLogged(TChessboard*) { return 0; }

bool SolveSingleQueenMate(TChessboard*, TMoveList&) { return false; }

void LookupMateInRegisters(TChessboard*, TMove& out) { out = TMove{0, 0, 0, 0}; }

bool IsShortMate(TChessboard* node) {
    if (node->m_nPlies <= 2) return IsMateInOne(*node) != 0;
    if (node->m_nPlies <= 4) return FindMateInTwoCached(*node) != 0;
    return false;
}

bool IsSeaSnakeActivationMove(TChessboard*, const TMove&) { return true; }

void PutSuggestedMovesFirst(TChessboard*, int, TMove*) {}

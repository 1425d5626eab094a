#include "solver/solver_interim.h"

#include "chess/board.h"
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

bool IsSeaSnakeActivationMove(TChessboard*, const TMove&) { return true; }

void PutSuggestedMovesFirst(TChessboard*, int, TMove*) {}

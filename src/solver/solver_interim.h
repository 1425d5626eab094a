// Services of the root drivers that later work builds: the pre-analysis of
// the root moves, the relaxation of the special heuristics, the forced-mate
// and single-queen root searches and a few board tests of the first pass.
// interim: each answers as its callers' plain path needs (no heuristics, no
// forced-mate or single-queen key, no register hint).
#pragma once
#include <cstdint>

#include "chess/move.h"

struct TChessboard;
struct TMoveList;

// interim: the pre-analysis (ordering, marks, the heuristics chooser) is not
// built: the list stays as it is, no move is known to mate (k = 0) and the
// root's heuristics word stays as it was.
uint8_t PreanalyseRootMoves(TChessboard* root, uint8_t count, TMove* moves, int* knownMates);

// interim: nothing is relaxed: the word and key become 0 (a pass without
// heuristics follows) and the answer is 0.
int TryRelaxSpecialHeuristics(TChessboard* root);

// interim: no relaxation steps: out = {0, 0}.
void CountHeuristicRelaxations(TChessboard* root, uint8_t out[2]);

// interim: the forced-mate roots are not built: no first move is proved (0).
int RunFindForcedMate(TChessboard* root);
int RunFindForcedMateLogged(TChessboard* root);

// interim: the single-queen root search is not built: false, nothing appended.
bool SolveSingleQueenMate(TChessboard* root, TMoveList& keys);

// interim: the registers' hint of a mating White move is not asked: `out`
// gets four zero bytes.
void LookupMateInRegisters(TChessboard* node, TMove& out);

// interim: the short mate tests without the pawn-move shortcuts: a mate in
// one with one ply left, the cached mate in two with three or four.
bool IsShortMate(TChessboard* node);

// interim: the problem's set of sea-snake activation moves is not kept yet:
// every move counts as one.
bool IsSeaSnakeActivationMove(TChessboard* node, const TMove& move);

// interim: the suggested queen moves of the zugzwang triangle are never found,
// so nothing is moved to the front.
void PutSuggestedMovesFirst(TChessboard* node, int count, TMove* moves);

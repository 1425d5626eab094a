#include "solver/root/solver_interim.h"

#include "chess/board/board.h"
#include "chess/predicates/heuristic_tests/subproblem_key.h"

int RunFindForcedMate(TChessboard*) { return 0; }
int RunFindForcedMateLogged(TChessboard*) { return 0; }

#include "solver/root/solver_interim.h"

#include "chess/board/board.h"
#include "chess/predicates/heuristic_tests/subproblem_key.h"

int RunFindForcedMate(TChessboard*) { return 0; }
int RunFindForcedMateLogged(TChessboard*) { return 0; }

bool CanBlackPawnReachSquare(const TChessboard&, int file, int rank, int pawnSquare) {
    const int pf = pawnSquare & 7, pr = pawnSquare >> 3;
    const int df = pf > file ? pf - file : file - pf;
    return pr > rank && df <= pr - rank;
}

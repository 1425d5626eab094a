#include "solver/root_move_solver.h"

#include "problems/problem.h"

TRootMoveSolver* GetRootMoveSolver(const TChessProblem& problem) {
    if (problem.m_nBoardThreads < 2 || !problem.m_pBoard) return nullptr;
    return reinterpret_cast<TRootMoveSolver*>(problem.m_pBoard);
}

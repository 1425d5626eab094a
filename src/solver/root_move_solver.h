// The root object of a problem solved by root-move worker threads.
#pragma once
#include <cstdint>

#include "chess/board.h"

class TChessProblem;

// interim: the root-move solver comes with the root-move worker threads; only
// the members the thread numbering reads are here.
struct TRootMoveSolver {
    TChessboard m_Root;                // first: the problem's root pointer points here
    int32_t m_nPrevThreadCount = 0;    // caps the threads of one multithreading level
};

// The problem's root-move solver, or null when it is solved without root-move threads.
TRootMoveSolver* GetRootMoveSolver(const TChessProblem& problem);

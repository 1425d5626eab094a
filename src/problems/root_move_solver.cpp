#include "problems/problem.h"
#include "problems/root_move_solver.h"

#include "chess/board/search_data.h"

TRootMoveSolver::TRootMoveSolver(int threads, int processors) : TChessboard{} {
    InitNewBoardFields(*this);
    m_pSearchData = new TSearchData(this);
    m_pSearchData->m_pOwnerNode = this;
    m_pSearchData->m_pRootBoard = this;
    m_shThreadCount = int16_t(threads);
    m_shProcessorCount = int16_t(processors);
}

TRootMoveSolver::~TRootMoveSolver() {
    for (TRootMoveWorker* w : m_Workers)
        delete w;
    FreeSearchData(*this);
}

void TRootMoveSolver::AddRootMove(const TMove& move) {
    m_RootMoves.push_back(move);
    m_aMoveResult.push_back(254);
    m_aMoveBusy.push_back(0);
    m_aMoveTaken.push_back(0);
    m_aMoveCost.push_back(0);
}

void TRootMoveSolver::ReleaseRootMoves() {
    std::lock_guard lock(m_csQueue);
    // Emptied and given back, not only cleared: many small blocks left after
    // each solve would keep the freed memory around them from the system.
    std::vector<TMove>().swap(m_RootMoves.m_vMoves);
    std::vector<uint8_t>().swap(m_aMoveResult);
    std::vector<uint8_t>().swap(m_aMoveBusy);
    std::vector<uint8_t>().swap(m_aMoveTaken);
    std::vector<uint32_t>().swap(m_aMoveCost);
    std::vector<void*>().swap(m_Handles);
    if (m_Workers.empty()) std::vector<TRootMoveWorker*>().swap(m_Workers);
    m_nNextMove = m_nMoveCount = 0;
}

TRootMoveWorker::TRootMoveWorker(TRootMoveSolver* solver, uint8_t index)
    : m_pSolver(solver), m_nIndex(index) {
    m_pBoard = new TChessboard{};
    InitNewBoardFields(*m_pBoard);
    *m_pBoard = static_cast<const TChessboard&>(*solver);
    m_pBoard->m_pSearchData = solver->m_pSearchData ? solver->m_pSearchData->Clone(m_pBoard) : nullptr;
}

TRootMoveWorker::~TRootMoveWorker() {
    FreeSearchData(*m_pBoard);
    delete m_pBoard;
}

TRootMoveSolver* GetRootMoveSolver(const TChessProblem& problem) {
    if (problem.m_nBoardThreads < 2 || !problem.m_pBoard) return nullptr;
    return static_cast<TRootMoveSolver*>(problem.m_pBoard);
}

// The root object of a problem solved with root-move threads: the root node
// followed by the queue of root moves the worker threads take from.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "chess/board/board.h"
#include "chess/board/square_lists.h"

struct TRootMoveWorker;

// Its first part is the root TChessboard, so the problem and every node use
// it as the root board.
struct TRootMoveSolver : TChessboard {
    int16_t m_shProcessorCount = 0; // physical cores when built
    int16_t m_shThreadCount = 0;    // worker threads
    TMoveList m_RootMoves;
    std::vector<uint8_t> m_aMoveResult;      // per root move; 254 = no result yet
    std::vector<uint8_t> m_aMoveBusy;        // workers searching it now
    std::vector<uint8_t> m_aMoveTaken;       // times a worker took it
    std::vector<uint32_t> m_aMoveCost;       // milliseconds its latest search took
    std::vector<TRootMoveWorker*> m_Workers; // workers still listed are deleted with the solver
    std::vector<void*> m_Handles;            // the workers' thread handles while they run
    uint64_t m_nNextMove = 0;
    uint64_t m_nMoveCount = 0;
    std::mutex m_csQueue;            // guards the hand-out and the per-move vectors
    // The worker count before the driver last changed it; the window reads it
    // while a solve changes it.
    std::atomic<uint32_t> m_nPrevThreadCount{0};
    uint8_t m_bTimeLimitHit = 0;     // the last run stopped its workers at the solve's time limit

    // An empty root: a fresh board with a search data of its own.
    TRootMoveSolver(int threads, int processors);
    ~TRootMoveSolver();
    TRootMoveSolver(const TRootMoveSolver&) = delete;
    TRootMoveSolver& operator=(const TRootMoveSolver&) = delete;

    // Appends a root move with its entries of the per-move vectors.
    void AddRootMove(const TMove& move);
    // Gives back the root moves and the per-move vectors of the last solve
    // (the next solve fills them anew): an idle problem keeps none of them.
    void ReleaseRootMoves();
};

// One per root-move worker thread: its own copy of the root node with a
// clone of the root's search data.
struct TRootMoveWorker {
    TChessboard* m_pBoard = nullptr;
    TRootMoveSolver* m_pSolver = nullptr;
    uint8_t m_nIndex = 0;   // thread ordinal, compared with m_shControlThreadNo
    int32_t m_nOutcome = 0; // 0 running, 1 proved a mate, 2 did not
    TMoveList m_KeyMoves;

    TRootMoveWorker(TRootMoveSolver* solver, uint8_t index);
    ~TRootMoveWorker();
    TRootMoveWorker(const TRootMoveWorker&) = delete;
    TRootMoveWorker& operator=(const TRootMoveWorker&) = delete;
};

class TChessProblem;
// The problem's root-move solver, or null when it is solved without root-move threads.
TRootMoveSolver* GetRootMoveSolver(const TChessProblem& problem);

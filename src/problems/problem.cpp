#include "problems/problem.h"

#include <algorithm>
#include <cstring>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/board/setup.h"
#include "problems/root_move_solver.h"
#include "services/options.h"
#include "services/process_services.h"
#include "solver/root/root_driver.h" // Calls up: the heuristics probe solves a copy of the problem from its root.

namespace {
std::atomic<unsigned> g_nProcessorCountOverride{0};
}

unsigned ProblemProcessorCount() {
    unsigned pinned = g_nProcessorCountOverride.load(std::memory_order_relaxed);
    if (pinned) return pinned;
    return unsigned(std::min<uint64_t>(GetProcessorCount(false, true), 0xFFFF));
}

void OverrideProblemProcessorCount(unsigned count) {
    g_nProcessorCountOverride.store(count, std::memory_order_relaxed);
}

TChessProblem::TChessProblem() {
    m_TempRegister.m_pOwnerProblem = this;
    m_TempRegister.m_bOwnedByProblem = 1;

    const unsigned processors = ProblemProcessorCount();
    const uint64_t defaultThreads = EngineThreadCount.load(std::memory_order_relaxed);
    if (defaultThreads > 1 || (defaultThreads == 0 && processors > 1)) {
        uint64_t t = defaultThreads != 0 ? defaultThreads : processors;
        m_nThreads = uint8_t(std::min<uint64_t>(t, 255));
        BuildRootObject(m_nThreads, processors);
        m_nSolveMode = 5;
    } else {
        m_nThreads = 1;
        BuildRootObject(1, processors);
        m_nSolveMode = 1;
    }
    m_nMultithreadingLevels = MultithreadingLevels.load(std::memory_order_relaxed);
    m_pBoard->m_nRootPlies = m_pBoard->m_nPlies = 5;
    m_pCurrentNode = m_pBoard;

    m_bSafeMode.store(QuickMode.load(std::memory_order_relaxed) == 0 ? 1 : 0, std::memory_order_relaxed);
    int16_t schedulerLevels = SchedulerLevels.load(std::memory_order_relaxed);
    if (m_shSchedulerLevelsOption >= 0) schedulerLevels = m_shSchedulerLevelsOption;
    m_nSchedulerLevels = uint8_t(schedulerLevels);
    m_bCustomScheduler = CustomScheduler.load(std::memory_order_relaxed);
    if (m_shSchedulerLevelsOption == 0) m_bCustomScheduler = 0;
    m_bUseMainVariantAsSortIndications = UseMainVariantAsSortIndications.load(std::memory_order_relaxed);
}

TChessProblem::TChessProblem(const TChessProblem& s)
    : m_nType(s.m_nType), m_nPlies(s.m_nPlies), m_nId(s.m_nId), m_nThreads(s.m_nThreads),
      m_nMultithreadingLevels(s.m_nMultithreadingLevels), m_nBoardThreads(1),
      m_nFinishedWorkers(s.m_nFinishedWorkers.load()), m_vAnswer(s.m_vAnswer),
      m_vExpectedSortWhiteMoves(s.m_vExpectedSortWhiteMoves), m_bMirrored(s.m_bMirrored),
      m_bMirrorRun(s.m_bMirrorRun), m_nOptions(s.m_nOptions), m_chThreadsOption(s.m_chThreadsOption),
      m_chLevelsOption(s.m_chLevelsOption), m_shSchedulerLevelsOption(int16_t(s.m_nSchedulerLevels)),
      m_shLichessLevels(s.m_shLichessLevels), m_nGlobRegMB(s.m_nGlobRegMB),
      m_bStopRelaxOnFirstSolution(s.m_bStopRelaxOnFirstSolution), m_nRequestedThreads(s.m_nRequestedThreads),
      m_bStopRelaxing(s.m_bStopRelaxing.load()), m_fProgressPercent(s.m_fProgressPercent.load()),
      m_shGuiCheckDepth(s.m_shGuiCheckDepth), m_nProgressFactor(s.m_nProgressFactor),
      m_vKeyMoves(s.m_vKeyMoves), m_KeySnapshot(s.m_KeySnapshot),
      m_mapPreloadPositions(s.m_mapPreloadPositions), m_mapSpecialHeuristics(s.m_mapSpecialHeuristics),
      m_setRequires(s.m_setRequires), m_setAllSolutionsRequires(s.m_setAllSolutionsRequires),
      m_bCoreMarker(s.m_bCoreMarker.load()), m_pSolveSlot(s.m_pSolveSlot),
      m_nAnalysedMoves(s.m_nAnalysedMoves.load()), m_nProgressMoves(s.m_nProgressMoves.load()),
      m_bStopRequested(s.m_bStopRequested.load()), m_chControlLock(0), m_nControl(s.m_nControl.load()),
      m_shControlThreadNo(s.m_shControlThreadNo.load()), m_bIdle(1),
      m_shSkipPlyBound(s.m_shSkipPlyBound.load()), m_nNodes(0), m_nNodes2(0), m_nSolveMode(s.m_nSolveMode),
      m_chKeyLineFile(s.m_chKeyLineFile), m_shKeyDiagonal(s.m_shKeyDiagonal),
      m_nThreadPriority(s.m_nThreadPriority), m_nRequiredHeuristics(s.m_nRequiredHeuristics),
      m_bSafeMode(s.m_bSafeMode.load()), m_nSchedulerLevels(s.m_nSchedulerLevels),
      m_bCustomScheduler(s.m_bCustomScheduler), m_bUseAnalysedPositions(s.m_bUseAnalysedPositions),
      m_bFromPlayedPosition(s.m_bFromPlayedPosition), m_bNoProgressWhilePlayed(s.m_bNoProgressWhilePlayed),
      m_nPliesCopy(s.m_nPliesCopy), m_bUseMainVariantAsSortIndications(s.m_bUseMainVariantAsSortIndications),
      m_PositionCache(s.m_PositionCache), m_SeaSnakeGuardMap(s.m_SeaSnakeGuardMap),
      m_SeaSnakeOnlyAfter(s.m_SeaSnakeOnlyAfter), m_SeaSnakeSecondMoves(s.m_SeaSnakeSecondMoves),
      m_mapTags(s.m_mapTags), m_mapSortIndications(s.m_mapSortIndications),
      m_mapMainVariantSortIndications(s.m_mapMainVariantSortIndications),
      m_nSolveStartTick(s.m_nSolveStartTick.load()), m_nPassStartTick(s.m_nPassStartTick.load()),
      m_pRelaxationState(s.m_pRelaxationState), m_pfnOnFoundSoFar(s.m_pfnOnFoundSoFar),
      m_pfnOnPreanalysis(s.m_pfnOnPreanalysis), m_pfnOnBoardRebuilt(s.m_pfnOnBoardRebuilt) {
    m_TempRegister.m_pOwnerProblem = this;
    m_TempRegister.m_bOwnedByProblem = 1;
    std::memcpy(m_aStartMaterial, s.m_aStartMaterial, sizeof m_aStartMaterial);
    if (const TBestDefenceRecord* source = s.BestDefencesIfMade();
        source && !source->m_mapDefenceNodeCounts.empty())
        BestDefences().m_mapDefenceNodeCounts = source->m_mapDefenceNodeCounts;
    if (s.m_pPreferredMoves) m_pPreferredMoves = std::make_unique<TPreferredMoves>(*s.m_pPreferredMoves);
    m_nSavedControl = s.m_nSavedControl;
    m_shSavedControlThreadNo = s.m_shSavedControlThreadNo;
    m_nSkipParam.store(s.m_nSkipParam.load());
    m_nSkipEpoch.store(s.m_nSkipEpoch.load());
    m_bFirstMoveLeftOpen.store(s.m_bFirstMoveLeftOpen.load());
    if (s.m_pFirstMoveMap) m_pFirstMoveMap = std::make_unique<TFirstMoveMap>(*s.m_pFirstMoveMap);
    if (TSolveTables* source = s.m_pSolveTables.load(std::memory_order_acquire)) {
        std::lock_guard lock(source->m_csRelaxedHeuristicSettings);
        if (!source->m_setRelaxedHeuristicSettings.empty())
            SolveTables().m_setRelaxedHeuristicSettings = source->m_setRelaxedHeuristicSettings;
    }

    // A copy always solves on a plain board: never a root-move solver.
    auto* board = new TChessboard{};
    CopyNodeWithSearchData(*board, *s.m_pBoard);
    board->m_pProblem = this;
    board->m_pPrev = nullptr;
    m_pBoard = m_pCurrentNode = board;
    EnsureSearchData(); // the source may have given its own back while idle
    m_TempRegister.SetCapacity(TemporaryRegisterCapacity(board->m_nRootPlies));
}

TChessProblem::~TChessProblem() {
    DeleteRootObject();
    delete m_pSolveTables.load(std::memory_order_relaxed);
    delete m_pAnalysedPositions.load(std::memory_order_relaxed);
    delete m_pBestDefences.load(std::memory_order_relaxed);
    if (m_pLogFile) std::fclose(m_pLogFile);
}

TRootMoveSolver* TChessProblem::RootSolver() const {
    return m_nBoardThreads > 1 && m_pBoard ? static_cast<TRootMoveSolver*>(m_pBoard) : nullptr;
}

void TChessProblem::BuildRootObject(uint8_t threads, unsigned processors) {
    m_nBoardThreads = threads;
    if (threads < 2) {
        auto* board = new TChessboard{};
        InitStandaloneNode(*board, true);
        m_pBoard = board;
    } else {
        m_pBoard = new TRootMoveSolver(threads, int(std::min<unsigned>(processors, 32767)));
    }
    m_pBoard->m_pProblem = this;
}

void TChessProblem::EnsureSearchData() {
    if (!m_pBoard || m_pBoard->m_pSearchData) return;
    m_pBoard->m_pSearchData = new TSearchData(m_pBoard);
    m_pBoard->m_pSearchData->m_pOwnerNode = m_pBoard;
    m_pBoard->m_pSearchData->m_pRootBoard = m_pBoard;
}

bool TChessProblem::ReleaseSearchData() {
    if (!m_pBoard || !m_bIdle.load(std::memory_order_relaxed) || m_pCurrentNode != m_pBoard) return false;
    if (const TRootMoveSolver* solver = RootSolver(); solver && !solver->m_Workers.empty()) return false;
    // What else a finished solve leaves: the node counters' shards and what
    // the emptied position store still holds; a long run keeps none of it.
    m_nNodes.ReleaseShards();
    m_nNodes2.ReleaseShards();
    m_TempRegister.ReleaseIdleParts();
    delete m_pSolveTables.exchange(nullptr, std::memory_order_acq_rel);
    if (TRootMoveSolver* solver = RootSolver()) solver->ReleaseRootMoves();
    if (!m_pBoard->m_pSearchData) return false;
    FreeSearchData(*m_pBoard);
    m_pKeyMoveNode = nullptr;
    return true;
}

TPreferredMoves& TChessProblem::PreferredMoves() {
    if (!m_pPreferredMoves) m_pPreferredMoves = std::make_unique<TPreferredMoves>();
    return *m_pPreferredMoves;
}

TBestDefenceRecord& TChessProblem::BestDefences() { return MadeOnFirstUse(m_pBestDefences); }

TSolveTables& TChessProblem::SolveTables() { return MadeOnFirstUse(m_pSolveTables); }

void TChessProblem::DeleteRootObject() {
    if (!m_pBoard) return;
    if (TRootMoveSolver* solver = RootSolver()) {
        delete solver; // frees its own search data
    } else {
        FreeSearchData(*m_pBoard);
        delete m_pBoard;
    }
    m_pBoard = nullptr;
}

namespace {
TRootRebuildBegin g_pfnRootRebuildBegin = nullptr;
TRootRebuildEnd g_pfnRootRebuildEnd = nullptr;
} // namespace

void SetRootRebuildHooks(TRootRebuildBegin begin, TRootRebuildEnd end) {
    g_pfnRootRebuildBegin = begin;
    g_pfnRootRebuildEnd = end;
}

void TChessProblem::SetThreadCount(uint8_t requested) {
    const unsigned processors = ProblemProcessorCount();
    unsigned n = m_chThreadsOption >= 0 ? unsigned(m_chThreadsOption) : requested;
    if (n == 0) n = std::min(processors, 255u);
    const TRootMoveSolver* solver = RootSolver();
    if (n == m_nThreads && n == m_nBoardThreads && m_pBoard &&
        (n == 1 || (solver && solver->m_shThreadCount == int(n))))
        return;
    m_nThreads = uint8_t(n);
    uint8_t squares[64] = {};
    uint8_t savedMode = 0;
    if (m_pBoard) {
        std::memcpy(squares, m_pBoard->m_aBoard, 64);
        savedMode = m_nSolveMode;
    }
    const bool wasShown = g_pfnRootRebuildBegin && g_pfnRootRebuildBegin(*this);
    DeleteRootObject();
    BuildRootObject(uint8_t(n), processors);
    m_pCurrentNode = m_pBoard;
    std::memcpy(m_pBoard->m_aBoard, squares, 64);
    m_nSolveMode = savedMode;
    if (g_pfnRootRebuildEnd) g_pfnRootRebuildEnd(*this, wasShown);
}

uint32_t TChessProblem::GetRootMoveThreadCount() const {
    const TRootMoveSolver* solver = RootSolver();
    return solver ? solver->m_nPrevThreadCount.load(std::memory_order_relaxed) : 0;
}

uint16_t TChessProblem::ChangeMoveLimit(int moves) {
    int plies = int(m_nPlies) + 2 * moves;
    plies = std::clamp(plies, 1, 599);
    m_nPlies = m_nPliesCopy = uint16_t(plies);
    if (m_pBoard) m_pBoard->m_nRootPlies = m_pBoard->m_nPlies = uint16_t(plies);
    return uint16_t(plies);
}

void TChessProblem::SetMoveCount(int moves) {
    m_nPlies = m_nPliesCopy = uint16_t(2 * moves - 1);
}

void TChessProblem::SetThreadsOption(int threads) {
    // A signed byte: values above 127 would read back negative, i.e. as "absent".
    m_chThreadsOption = int8_t(threads < 0 ? -1 : std::min(threads, 127));
}

uint32_t ProbeHeuristicsOnCopy(const TChessProblem& problem, TSearchData* target) {
    try {
        TChessProblem copy(problem);
        TChessboard* root = copy.m_pBoard;
        SetStartPosition(*root, root->m_nRootPlies, false, nullptr);
        TMoveList keys;
        StartSolving(root, root->m_nRootPlies, &keys, 0, false, false, true, false, 1);
        uint32_t heuristics = root->m_nHeuristics;
        if (target && (heuristics & SH_KEYWHITEFIGURE) && target->m_nKeyWhiteFigureSquare == 255 &&
            root->m_pSearchData) {
            target->m_nKeyWhiteFigureSquare = root->m_pSearchData->m_nKeyWhiteFigureSquare;
            target->m_nKeyWhiteFigureSquare2 = root->m_pSearchData->m_nKeyWhiteFigureSquare2;
            target->m_nKeyWhiteFigureSquare3 = root->m_pSearchData->m_nKeyWhiteFigureSquare3;
        }
        return heuristics;
    } catch (...) {
        return 0;
    }
}

uint8_t GetSingleQueenMateSquare(const TSearchData& searchData, int i) {
    return i >= 0 && i < 4 ? searchData.m_aSingleQueenSquares[i] : uint8_t(255);
}

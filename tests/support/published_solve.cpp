#include "support/published_solve.h"

#include <chrono>

#include "chess/board/board.h"
#include "chess/board/fen.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/predicates/heuristic_tests/subproblem_key.h"
#include "problems/problem.h"
#include "services/options.h"
#include "solver/root/preanalysis.h"
#include "solver/solve_entry.h"
#include "solver/threads/watchdog.h"
#include "support/search_fixture.h"

namespace {

// The request of the solve under way (one solve at a time).
int g_nForcedMode = kOwnForcedMateChoice;
bool g_bForcedMateOn = false;

int WatchOrForceForcedMate(TChessboard* node, int, TMove*) {
    g_bForcedMateOn = (node->m_nHeuristics & SH_FINDFORCEDMATE) != 0;
    if (g_nForcedMode == kOwnForcedMateChoice) return 1;
    TSearchData& d = *node->m_pSearchData;
    node->m_nHeuristics |= SH_FINDFORCEDMATE;
    d.m_nFFMMode = d.m_nFFMInitialMode = uint8_t(g_nForcedMode);
    d.m_bFFMCustom = 0;
    d.m_bFFMPreliminary = 0;
    node->m_nSubproblemKey = GetSubproblemKey(*node);
    return 1;
}

} // namespace

TPublishedSolve SolvePublished(const PublishedProblem& published, int threads, unsigned limitSeconds,
                               int forcedMateMode) {
    TPublishedSolve result;
    TChessProblem problem;
    problem.m_nId = 1;
    problem.m_ResultRegister.m_bNoFiles = 1;
    bool castling = false, enPassant = false;
    if (!SetFromFEN(*problem.m_pBoard, published.fen, castling, enPassant)) return result;
    problem.m_nPlies = problem.m_nPliesCopy = uint16_t(2 * published.moves - 1);
    problem.m_nOptions |= OPT_ALLSOLUTIONS;
    problem.m_chThreadsOption = int8_t(threads);
    problem.m_pfnOnPreanalysis = &WatchOrForceForcedMate;
    g_nForcedMode = forcedMateMode;
    g_bForcedMateOn = false;
    g_bAskForHeuristicsOnce.store(1);
    const uint32_t savedLimit = g_nSolveTimeLimit.exchange(limitSeconds);
    uint8_t timedOut = 0;
    const auto start = std::chrono::steady_clock::now();
    SetResultLineSink([](const std::string&) {}); // the verdict is the caller's
    const TMoveList keys = SolveProblem(&problem, nullptr, nullptr, 0, nullptr, nullptr, 0, 0, nullptr, &timedOut);
    SetResultLineSink(nullptr);
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    g_nSolveTimeLimit.store(savedLimit);
    g_bAskForHeuristicsOnce.store(0);
    for (const TMove& key : keys) result.keys.insert(TSearchFixture::MoveText(key));
    result.cutShort = timedOut != 0 || problem.m_bFirstMoveLeftOpen.load() != 0;
    result.forcedMateOn = g_bForcedMateOn;
    result.nodes = problem.m_nNodes.load();
    problem.ReleaseSearchData();
    return result;
}

std::string KeyVerdict(const PublishedProblem& problem, const TPublishedSolve& solve) {
    const std::set<std::string> listed = SplitUciList(problem.keys);
    std::string outside, missing;
    for (const std::string& key : solve.keys)
        if (!listed.count(key)) outside += " " + key;
    for (const std::string& key : listed)
        if (!solve.keys.count(key)) missing += " " + key;
    if (!outside.empty()) return "OUTSIDE:" + outside;
    if (missing.empty()) return "exact";
    return solve.cutShort ? "subset" : "MISSING:" + missing;
}

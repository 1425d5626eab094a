// The node-count signature: solves the directmates of a collection (the sample
// collection by default) up to a number of moves on one thread, all key moves,
// and prints the nodes each solve counted and their total. The count is the
// same from run to run for the same search; a change that claims not to alter
// the search leaves it unchanged. Then one long problem on which the root turns
// the forced-mate pre-search on (cheron:26, a published #8), so that every
// change to the forced-mate code shows too: the sample's total stays on its
// own line, the total with the long problem follows. The forced-mate step
// that depends on the passes' time is fixed as on a fast machine, so the
// figures do not depend on the machine's speed or load.
// Usage: signature [max moves, default 4] [collection, default sample_problems.cp] [-v] [-s: no long problem]
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "chess/board/board.h"
#include "chess/board/fen.h"
#include "chess/board/texts.h"
#include "chess/notation/move.h"
#include "problems/collection_file.h"
#include "problems/problem.h"
#include "problems/problem_collection.h"
#include "services/options.h"
#include "solver/regression.h"
#include "solver/relaxation/relaxation.h"
#include "solver/solve_entry.h"
#include "solver/threads/watchdog.h"

int main(int argc, char** argv) {
    int maxMoves = 4;
    std::string path = BRENVOLT_SOURCE_DIR "/sample_problems.cp";
    bool verbose = false;
    bool withLong = true;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "-v")
            verbose = true;
        else if (a == "-s")
            withLong = false;
        else if (!a.empty() && a.find_first_not_of("0123456789") == std::string::npos)
            maxMoves = std::atoi(a.c_str());
        else
            path = a;
    }
    SetLanguageId(1);
    EngineThreadCount.store(1);
    SchedulerLevels.store(0);
    MultithreadingLevels.store(0);
    g_nSolveTimeLimit.store(kNoSolveTimeLimit);
    SetTimeStepOutcome(TTimeStepOutcome::Quick);
    SetResultLineSink([](const std::string&) {});

    TProblemCollection collection;
    try {
        LoadProblemFile(path, collection, false);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    uint64_t total = 0;
    int solved = 0;
    for (auto& [id, owned] : collection.m_mapProblems) {
        TChessProblem* problem = owned.get();
        if (problem->m_nType != 1 || problem->m_bHasMovesSection ||
            (problem->GetOptionFlags() & OPT_MIRRORONLY) || problem->m_nPlies > 2 * maxMoves - 1)
            continue;
        problem->m_nOptions |= OPT_ALLSOLUTIONS;
        problem->m_chThreadsOption = 1;
        SolveProblem(problem, nullptr, nullptr, 0, nullptr, nullptr, 0, 1, nullptr, nullptr);
        const uint64_t nodes = problem->m_nNodes.load();
        if (verbose) std::printf("%u %llu\n", id, (unsigned long long)nodes);
        total += nodes;
        ++solved;
        problem->ReleaseSearchData();
    }
    std::printf("Problems: %d\nNodes searched: %llu\n", solved, (unsigned long long)total);
    if (!withLong) return 0;

    // cheron:26 (Journal de Genève), #8, key b7-b8N: the pre-search proves it in its first pass.
    TChessProblem problem;
    problem.m_nId = 1;
    problem.m_ResultRegister.m_bNoFiles = 1;
    bool castling = false, enPassant = false;
    if (!SetFromFEN(*problem.m_pBoard, "N7/PPPPPPPP/K1k3rB/b1pnnb1p/8/1r6/8/8 w - - 0 1", castling, enPassant))
        return 2;
    problem.m_nPlies = problem.m_nPliesCopy = 15;
    problem.m_nOptions |= OPT_ALLSOLUTIONS;
    problem.m_chThreadsOption = 1;
    const TMoveList keys = SolveProblem(&problem, nullptr, nullptr, 0, nullptr, nullptr, 0, 1, nullptr, nullptr);
    const uint64_t nodes = problem.m_nNodes.load();
    std::string found;
    const TChessboard& board = *problem.m_pBoard;
    for (const TMove& key : keys)
        found += (found.empty() ? "" : " ") + MoveToString(key, board.m_aBoard[key.from], board.m_aBoard[key.to] != EMPTY);
    std::printf("Long problem cheron:26 (#8): %llu nodes, keys: %s\n", (unsigned long long)nodes,
                found.empty() ? "none" : found.c_str());
    std::printf("Problems with the long one: %d\nNodes searched with the long one: %llu\n", solved + 1,
                (unsigned long long)(total + nodes));
    problem.ReleaseSearchData();
    return 0;
}

// The node-count signature: solves the directmates of a collection (the sample
// collection by default) up to a number of moves on one thread, all key moves,
// and prints the nodes each solve counted and their total. The count is the
// same from run to run for the same search; a change that claims not to alter
// the search leaves it unchanged.
// Usage: signature [max moves, default 4] [collection, default sample_problems.cp] [-v]
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "chess/board/texts.h"
#include "problems/collection_file.h"
#include "problems/problem.h"
#include "problems/problem_collection.h"
#include "solver/options.h"
#include "solver/regression.h"
#include "solver/solve_entry.h"
#include "solver/threads/watchdog.h"

int main(int argc, char** argv) {
    int maxMoves = 4;
    std::string path = BRENVOLT_SOURCE_DIR "/sample_problems.cp";
    bool verbose = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "-v")
            verbose = true;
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
    return 0;
}

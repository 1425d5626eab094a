// node_counts [collection.cp] [max moves] [time limit s]: solves every
// directmate of the collection up to `max moves` (default 4) on one thread
// with all key moves and prints one line per problem: its id, the verdict of
// the result line (ok, failed, cut short) and the problem's node counter
// after the solve. Two builds that prune alike print the same counts, so a
// change that should leave the search alone can be checked line by line.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "problems/collection_file.h"
#include "problems/problem.h"
#include "problems/problem_collection.h"
#include "solver/options.h"
#include "solver/regression.h"
#include "solver/solve_entry.h"
#include "solver/watchdog.h"

namespace {

std::string g_sLine;
void KeepLine(const std::string& line) {
    g_sLine = line;
}

} // namespace

int main(int argc, char** argv) {
    const std::string path = argc > 1 ? argv[1] : "sample_problems.cp";
    const int maxMoves = argc > 2 ? std::atoi(argv[2]) : 4;
    const int limit = argc > 3 ? std::atoi(argv[3]) : 20;
    TProblemCollection collection;
    try {
        LoadProblemFile(path, collection, false);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    EngineThreadCount.store(1);
    g_nSolveTimeLimit.store(limit > 0 ? uint32_t(limit) : kNoSolveTimeLimit);
    SetResultLineSink(KeepLine);
    uint64_t total = 0;
    for (auto& [id, owned] : collection.m_mapProblems) {
        TChessProblem* problem = owned.get();
        if (problem->m_bHasMovesSection || problem->m_nType != 1 || problem->m_nPlies > 2 * maxMoves - 1)
            continue;
        problem->m_nOptions |= OPT_ALLSOLUTIONS;
        problem->m_bMirrorRun = 0;
        g_sLine.clear();
        uint8_t timedOut = 0;
        try {
            SolveProblem(problem, nullptr, nullptr, 0, nullptr, nullptr, 0, 1, nullptr, &timedOut);
        } catch (const std::exception& e) {
            std::printf("%u error %s\n", unsigned(id), e.what());
            continue;
        }
        const char* verdict = timedOut || IsCutShortResultLine(g_sLine) ? "cut-short"
                              : IsFailedResultLine(g_sLine)             ? "failed"
                                                                        : "ok";
        const uint64_t nodes = problem->m_nNodes.load();
        total += nodes;
        std::printf("%u %s %llu\n", unsigned(id), verdict, (unsigned long long)nodes);
        problem->ReleaseSearchData();
    }
    std::printf("total %llu\n", (unsigned long long)total);
    SetResultLineSink(nullptr);
    return 0;
}

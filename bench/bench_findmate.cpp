// The FindMate search on one thread with the heuristics word 0 (the pass
// without heuristics): time and node count to prove the published three-,
// four- and five-movers of shared/testdata/directmates.tsv. The five-movers
// reach the ordering of White's moves, which runs from nine plies left.
// Rows with "ordered" 0 search Black's replies in generated order.
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "chess/board/fen.h"
#include "chess/board/search_data.h"
#include "chess/board/setup.h"
#include "problems/problem.h"
#include "search/findmate/findmate_levels.h"
#include "support/shared_data.h"

namespace {

// The published problems of n moves.
std::vector<PublishedProblem> ReadRows(int moves) {
    std::vector<PublishedProblem> rows;
    for (PublishedProblem& row : ReadPublishedDirectmates())
        if (row.moves == moves) rows.push_back(std::move(row));
    return rows;
}

// Proves every row of n moves; the nodes are the leaves the levels count.
// The second argument 0 leaves Black's replies in generated order, to show
// what the reply ordering saves.
void ProveDirectmates(benchmark::State& state) {
    const int moves = int(state.range(0));
    SetPlainDefenceOrder(state.range(1) == 0);
    const std::vector<PublishedProblem> rows = ReadRows(moves);
    uint64_t nodes = 0, proved = 0;
    for (auto _ : state) {
        nodes = proved = 0;
        for (const PublishedProblem& row : rows) {
            TChessProblem problem;
            problem.m_nMultithreadingLevels = 0;
            problem.m_nSchedulerLevels = 0;
            TChessboard* root = problem.m_pBoard;
            root->m_pProblem = &problem;
            bool castling = false, enPassant = false;
            if (!SetFromFEN(*root, row.fen, castling, enPassant)) {
                state.SkipWithError(("FEN refused: " + row.id).c_str());
                return;
            }
            const uint16_t plies = uint16_t(2 * moves - 1);
            SetStartPosition(*root, plies, true, nullptr);
            problem.m_nPlies = problem.m_nPliesCopy = plies;
            root->m_nRelaxStage = 2;
            root->m_pSearchData->m_pRootBoard = root;
            root->m_pSearchData->m_pOwnerNode = root;
            proved += FindMateLevel<0, false>(root, true) == 1;
            nodes += problem.m_nNodes.load();
        }
    }
    SetPlainDefenceOrder(false);
    state.counters["problems"] = double(rows.size());
    state.counters["proved"] = double(proved);
    state.counters["nodes"] = double(nodes);
    state.counters["nodes/s"] =
        benchmark::Counter(double(nodes), benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(ProveDirectmates)
    ->ArgNames({"moves", "ordered"})
    ->Args({3, 1})
    ->Args({3, 0})
    ->Args({4, 1})
    ->Args({4, 0})
    ->Args({5, 1})
    ->Args({5, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

BENCHMARK_MAIN();

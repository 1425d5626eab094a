// Contention on the lock of the sea-snake route cache: every search thread
// of a sea-snake solve looks the white king's route up at its attacker
// nodes, and all of them share one cache and one lock. The benchmark runs
// the same lookups (one cached route, the white king on squares the route
// already covers, so no lookup extends the entry) from 1, 2, 4 and 8
// threads; with a free lock the lookups per second grow with the threads.
#include <atomic>
#include <mutex>
#include <thread>

#include <benchmark/benchmark.h>

#include "chess/board/fen.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/position_cache.h"
#include "chess/board/search_data.h"
#include "chess/board/setup.h"
#include "chess/predicates/kings/king_route.h"
#include "problems/problem.h"

namespace {

// A sea-snake position: a black bishop swinging between b2 and c3, the white
// king on its way from h1.
constexpr const char* kFen = "k7/8/8/8/8/8/1b6/7K w - - 0 1";

struct TSharedSetup {
    TChessProblem problem;
    uint8_t square2 = 0, square1 = 0;
};

TSharedSetup& Shared() {
    static TSharedSetup setup;
    static std::once_flag once;
    std::call_once(once, [] {
        TChessProblem& problem = setup.problem;
        problem.m_nMultithreadingLevels = 0;
        problem.m_nSchedulerLevels = 0;
        TChessboard* root = problem.m_pBoard;
        root->m_pProblem = &problem;
        bool castling = false, enPassant = false;
        SetFromFEN(*root, kFen, castling, enPassant);
        SetStartPosition(*root, 21, true, nullptr);
        problem.m_nPlies = problem.m_nPliesCopy = 21;
        root->m_nHeuristics = SH_SEASNAKE;
        TSearchData& sd = *root->m_pSearchData;
        sd.m_pRootBoard = root;
        SeaSnakeRecord& r = sd.m_SeaSnake;
        ClearSeaSnakeRecord(r);
        r.m_chPendulumSquare2 = uint8_t(SquareOf(1, 1));
        r.m_chPendulumSquare1 = uint8_t(SquareOf(2, 2));
        r.m_chApproachSquare = uint8_t(SquareOf(3, 3));
        r.m_chPendulumPiece = BB;
        setup.square2 = r.m_chPendulumSquare2;
        setup.square1 = r.m_chPendulumSquare1;
        TKingRouteRecord route;
        KingRouteOutputMap opened;
        FindKingRouteTimed(3, *root, &route, &r, nullptr, &opened);
        FindInPositionCache(problem.m_PositionCache, root, setup.square2, setup.square1);
    });
    return setup;
}

void RouteCacheLookups(benchmark::State& state) {
    TSharedSetup& shared = Shared();
    // Each thread searches its own copy of the root with its own search data.
    TChessboard node;
    CopyNodeWithSearchData(node, *shared.problem.m_pBoard);
    uint64_t found = 0;
    for (auto _ : state) {
        TPositionCacheEntryPtr entry =
            FindInPositionCache(shared.problem.m_PositionCache, &node, shared.square2, shared.square1);
        found += entry != nullptr;
        benchmark::DoNotOptimize(entry);
    }
    state.counters["found"] = double(found);
    state.SetItemsProcessed(state.iterations());
    FreeSearchData(node);
}

BENCHMARK(RouteCacheLookups)->Threads(1)->Threads(2)->Threads(4)->Threads(8)->UseRealTime();

// The same lookups while a thread of another problem keeps missing in its
// cache and running the timed route search each time: lookups must not wait
// for it.
void RouteCacheLookupsBesideSearches(benchmark::State& state) {
    TSharedSetup& shared = Shared();
    static std::atomic<bool> stop{false};
    static std::thread searcher;
    if (state.thread_index() == 0) {
        stop = false;
        searcher = std::thread([&shared] {
            TChessProblem searching;
            searching.m_nMultithreadingLevels = 0;
            searching.m_nSchedulerLevels = 0;
            TChessboard searchNode;
            CopyNodeWithSearchData(searchNode, *shared.problem.m_pBoard);
            searchNode.m_pProblem = &searching;
            while (!stop.load()) {
                searching.m_PositionCache.Clear();
                searching.m_PositionCache.FindOrInsert(&searchNode, shared.square2, shared.square1);
            }
            FreeSearchData(searchNode);
        });
    }
    TChessboard node;
    CopyNodeWithSearchData(node, *shared.problem.m_pBoard);
    uint64_t found = 0;
    for (auto _ : state) {
        TPositionCacheEntryPtr entry =
            FindInPositionCache(shared.problem.m_PositionCache, &node, shared.square2, shared.square1);
        found += entry != nullptr;
        benchmark::DoNotOptimize(entry);
    }
    state.counters["found"] = double(found);
    state.SetItemsProcessed(state.iterations());
    FreeSearchData(node);
    if (state.thread_index() == 0) {
        stop = true;
        searcher.join();
    }
}

BENCHMARK(RouteCacheLookupsBesideSearches)->Threads(1)->Threads(2)->Threads(4)->Threads(8)->UseRealTime();

} // namespace

BENCHMARK_MAIN();

// Speed of the generators and the replay form of the move-makers: perft of a
// middle-game position rich in captures, castling and promotions.
#include <benchmark/benchmark.h>

#include "chess/board/fen.h"
#include "chess/board/search_data.h"
#include "chess/movegen/perft.h"

namespace {

void BM_PerftKiwipete(benchmark::State& state) {
    TStandaloneBoard root;
    bool castlingDiffers = false, enPassantGiven = false;
    if (!SetFromFEN(root, "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", castlingDiffers,
                    enPassantGiven)) {
        state.SkipWithError("bad FEN");
        return;
    }
    const int depth = int(state.range(0));
    root.m_nPlies = root.m_nRootPlies = uint16_t(2 * depth + 1);
    uint64_t nodes = 0;
    for (auto _ : state) {
        uint64_t leaves = Perft(root, depth);
        benchmark::DoNotOptimize(leaves);
        nodes += leaves;
    }
    state.counters["nodes/s"] = benchmark::Counter(double(nodes), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PerftKiwipete)->Arg(5)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

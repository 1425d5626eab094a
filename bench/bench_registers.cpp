// Look-ups and insertions of the temporary register on one and on all cores,
// and the block compressor's and decoders' throughput.
#include <atomic>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "chess/board/board.h"
#include "globalreg/files/lzw_buffer.h"
#include "platform/system.h"
#include "registers/aggregated_register.h"
#include "registers/block_compressor.h"

namespace {

constexpr uint32_t STORED = 1 << 20;

// A position per seed like those of a search: the two kings and ten men on
// squares drawn from the seed (different seeds rarely give the same board).
TChessboard Board(uint32_t seed) {
    static const uint8_t men[10] = {WQ, WR, WB, WN, WP, BQ, BR, BB, BN, BP};
    TChessboard node{};
    uint64_t x = seed * 0x9E3779B97F4A7C15ull + 1;
    auto draw = [&x](uint32_t n) {
        x ^= x >> 31;
        x *= 0xBF58476D1CE4E5B9ull;
        x ^= x >> 29;
        return uint32_t(x % n);
    };
    node.m_aBoard[draw(64)] = WK;
    for (int k = 0; k < 11; ++k) {
        uint32_t square = draw(64);
        while (node.m_aBoard[square]) square = (square + 1) % 64;
        node.m_aBoard[square] = k == 10 ? uint8_t(BK) : men[draw(10)];
    }
    return node;
}

TAggregatedTemporaryChessboardRegister& FilledRegister() {
    static TAggregatedTemporaryChessboardRegister* reg = [] {
        auto* r = new TAggregatedTemporaryChessboardRegister;
        r->SetCapacity(524288, true);
        r->m_nCapacity = 64u << 20;
        for (uint32_t k = 0; k < STORED; ++k) r->Add(uint16_t(1 + 2 * (k % 8)), Board(k * 2), k % 3 != 0);
        return r;
    }();
    return *reg;
}

// Half the boards asked are stored, half are not.
void BM_RegisterFind(benchmark::State& state) {
    auto& reg = FilledRegister();
    uint32_t k = uint32_t(state.thread_index()) * 7919u;
    for (auto _ : state) {
        TChessboard b = Board((k * 2654435761u) % (2 * STORED));
        uint32_t hash = GetChessboardHash(b.m_aBoard);
        benchmark::DoNotOptimize(reg.Find(9, b.m_aBoard, 0, 0, hash));
        ++k;
    }
    state.SetItemsProcessed(state.iterations());
}

// What the two loops above spend outside the register: making the board and
// its hash.
void BM_BoardAndHash(benchmark::State& state) {
    uint32_t k = 0;
    for (auto _ : state) {
        TChessboard b = Board((k * 2654435761u) % (2 * STORED));
        benchmark::DoNotOptimize(GetChessboardHash(b.m_aBoard));
        ++k;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_RegisterAdd(benchmark::State& state) {
    static TAggregatedTemporaryChessboardRegister* reg = nullptr;
    static std::atomic<uint32_t> next{0};
    if (state.thread_index() == 0) {
        reg = new TAggregatedTemporaryChessboardRegister;
        reg->SetCapacity(524288, true);
        reg->m_nCapacity = 256u << 20;
        next = 0;
    }
    // Every thread waits for the register at the start of the timed loop.
    for (auto _ : state) {
        uint32_t k = next.fetch_add(1, std::memory_order_relaxed);
        TChessboard b = Board(k);
        reg->Add(uint16_t(5 + 2 * (k % 4)), b, true, GetChessboardHash(b.m_aBoard));
    }
    state.SetItemsProcessed(state.iterations());
    if (state.thread_index() == 0) {
        delete reg;
        reg = nullptr;
    }
}

const std::vector<uint8_t>& SampleData() {
    // Register-like data: long runs of small values with scattered noise.
    static std::vector<uint8_t> data = [] {
        std::vector<uint8_t> d(16 << 20);
        std::mt19937 rng(1);
        uint8_t value = 0;
        for (size_t k = 0; k < d.size(); ++k) {
            if (rng() % 64 == 0) value = uint8_t(rng() % 12);
            d[k] = rng() % 16 == 0 ? uint8_t(rng()) : value;
        }
        return d;
    }();
    return data;
}

void BM_Compress(benchmark::State& state) {
    const auto& data = SampleData();
    std::vector<uint8_t> out;
    for (auto _ : state) {
        bool ok = state.range(0) == 0   ? CompressLZ4(data.data(), data.size(), out)
                  : state.range(0) == 1 ? CompressLZ4e(data.data(), data.size(), out)
                                        : CompressLZ4Parallel(data.data(), data.size(), out);
        benchmark::DoNotOptimize(ok);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
    state.counters["ratio%"] = 100.0 * double(out.size()) / double(data.size());
}

void BM_Decompress(benchmark::State& state) {
    const auto& data = SampleData();
    std::vector<uint8_t> packed, out;
    if (state.range(0) == 0) CompressLZ4(data.data(), data.size(), packed);
    if (state.range(0) == 1) CompressLZ4e(data.data(), data.size(), packed);
    if (state.range(0) == 2) CompressLZ4Parallel(data.data(), data.size(), packed);
    for (auto _ : state) benchmark::DoNotOptimize(DecompressLZ4(packed.data(), packed.size(), out));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}

// Random single-entry reads of an 8-bit LZW table, and unpacking it whole.
void BM_LZWGet(benchmark::State& state) {
    static RandomAccessLZWBuffer::CLZWBuffer8x16384 buffer(true);
    static bool packed = [] {
        std::vector<uint8_t> table(8 << 20);
        std::mt19937 rng(3);
        for (auto& v : table) v = uint8_t(rng() % 8 == 0 ? rng() % 16 : 0);
        return buffer.Pack(table.size(), table.data(), false, 0, 0, 1);
    }();
    if (!packed) state.SkipWithError("table did not pack");
    uint64_t k = uint64_t(state.thread_index()) * 104729;
    for (auto _ : state) {
        benchmark::DoNotOptimize(buffer.Get((k * 2654435761u) % (8 << 20), false));
        ++k;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_LZWUnpackAll(benchmark::State& state) {
    RandomAccessLZWBuffer::CLZWWriter8 buffer;
    std::vector<uint8_t> table(8 << 20);
    std::mt19937 rng(3);
    for (auto& v : table) v = uint8_t(rng() % 8 == 0 ? rng() % 16 : 0);
    buffer.Pack(table.size(), table.data(), false, 0, 0, 1);
    for (auto _ : state) benchmark::DoNotOptimize(buffer.UnpackAll());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(table.size()));
}

const int CORES = int(platform::LogicalProcessorCount());

BENCHMARK(BM_RegisterFind)->Threads(1)->Threads(8)->Threads(CORES)->UseRealTime();
BENCHMARK(BM_BoardAndHash);
BENCHMARK(BM_RegisterAdd)->Threads(1)->Threads(CORES)->UseRealTime()->Iterations(1 << 20);
BENCHMARK(BM_Compress)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Decompress)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LZWGet)->Threads(1)->Threads(CORES)->UseRealTime();
BENCHMARK(BM_LZWUnpackAll)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

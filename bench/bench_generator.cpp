// The generator's throughput: indexes per second over the first levels of
// the four-man type KQ against KR, on one core and on all physical cores.
// The queen's three-man table it needs for captures is generated first in a
// temporary folder.
#include <atomic>
#include <filesystem>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "chess/board/fen.h"
#include "chess/board/search_data.h"
#include "chess/board/setup.h"
#include "globalreg/files/register_files.h"
#include "globalreg/generator/generator_driver.h"
#include "globalreg/generator/generator_loop.h"
#include "globalreg/store/global_register.h"
#include "globalreg/store/register_list.h"
#include "globalreg/store/register_loading.h"
#include "platform/prompt.h"
#include "platform/system.h"
#include "platform/threads.h"
#include "problems/problem.h"
#include "services/options.h"

namespace {

constexpr uint64_t kQueenAgainstRookKey = (uint64_t(0x17) << 1); // "Qr"
constexpr uint16_t kLevels = 4;

void SetUpProblem(TChessProblem& problem, const char* fen) {
    TChessboard& root = *problem.m_pBoard;
    bool castling = false, enPassant = false;
    root.m_pProblem = &problem;
    root.m_pPrev = nullptr;
    SetFromFEN(root, fen, castling, enPassant);
    SetStartPosition(root, 3, true, nullptr);
    problem.m_nPlies = problem.m_nPliesCopy = 3;
}

// The queen's table, once per process.
bool PrepareQueenTable() {
    static const bool ready = [] {
        const std::filesystem::path dir = std::filesystem::temp_directory_path() / "brenvolt_bench_generator";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "Precalc");
        SetRegisterStartupFolder(dir.string());
        UseDataPackedForRandomAccess = 0;
        GlobalRegisterForceDiskAccess = 0;
        AskForGlobalRegisterRecompression = 0;
        TChessProblem problem;
        SetUpProblem(problem, "4k3/8/8/8/8/8/8/3QK3 w - - 0 1");
        return GenerateGlobalRegister(problem, nullptr, platform::PhysicalProcessorCount()) == 1;
    }();
    return ready;
}

struct TBenchWorker {
    TChessboard node{};
    TChessboard noCastling{};
    TGeneratorThreadParams params;
    ~TBenchWorker() { FreeSearchData(node); }
};

uint32_t BenchWorkerProc(void* arg) {
    return GeneratorThreadProc(arg);
}

void BM_GeneratorLevels(benchmark::State& state) {
    if (!PrepareQueenTable()) {
        state.SkipWithError("the queen's table could not be generated");
        return;
    }
    const uint64_t threads = uint64_t(state.range(0));
    TChessProblem problem;
    SetUpProblem(problem, "4k3/8/8/8/8/8/r7/3QK3 w - - 0 1");
    SetGenerationInProgress(true, "Qr");
    TGlobalRegister reg(kQueenAgainstRookKey);
    const uint64_t n = reg.CountPositionsOfType();
    for (auto _ : state) {
        std::unique_ptr<uint8_t[]> table(new uint8_t[n]);
        std::fill_n(table.get(), n, uint8_t(0x7F));
        reg.AttachPlainData(std::move(table), n);
        std::atomic<uint64_t> last{0}, decided{0};
        std::atomic<uint8_t> allDecided{1}, failed{0};
        SetUpIndexPartition(n);
        for (uint16_t h = 1; h <= kLevels; ++h) {
            std::vector<std::unique_ptr<TBenchWorker>> workers;
            std::vector<platform::Thread> handles;
            for (uint64_t k = 0; k < threads; ++k) {
                auto w = std::make_unique<TBenchWorker>();
                w->node.m_pProblem = &problem;
                w->node.m_pSearchData = new TSearchData(&w->node);
                w->node.m_pSearchData->m_pRootBoard = &w->noCastling;
                TGeneratorThreadParams& p = w->params;
                p.m_pTarget = p.m_pWorking = &reg;
                p.m_pProblem = &problem;
                p.m_pNode = &w->node;
                p.m_nLevel = h;
                p.m_pLastProgress = &last;
                p.m_pAllDecided = &allDecided;
                p.m_pDecided = &decided;
                p.m_pFailed = &failed;
                p.m_nThreads = threads;
                p.m_nOrdinal = k;
                workers.push_back(std::move(w));
            }
            for (auto& w : workers)
                handles.push_back(platform::Thread::Start(BenchWorkerProc, &w->params, size_t(1) << 20));
            platform::WaitAll(handles, platform::kWaitInfinite);
            if (failed.load()) {
                state.SkipWithError("a level failed");
                break;
            }
        }
    }
    SetGenerationInProgress(false, "Qr");
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(n) * kLevels);
}

BENCHMARK(BM_GeneratorLevels)
    ->Arg(1)
    ->Arg(int64_t(platform::PhysicalProcessorCount()))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

} // namespace

BENCHMARK_MAIN();

// Generates the global register of the position type of a FEN into a
// folder (its "Precalc" subfolder), on the given number of worker threads,
// answering every question with Yes. Prints the result (1 success, 0
// failure, -1 cancelled) and the time taken.
// Usage: generate <folder> "<FEN>" [threads]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "chess/board/fen.h"
#include "chess/board/setup.h"
#include "globalreg/files/register_files.h"
#include "globalreg/generator/generator_driver.h"
#include "platform/prompt.h"
#include "problems/problem.h"
#include "services/options.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <folder> \"<FEN>\" [threads]\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    std::filesystem::create_directories(std::filesystem::path(folder) / "Precalc");
    SetRegisterStartupFolder(folder);
    platform::SetConsoleDefaultAnswer(true);
    UseDataPackedForRandomAccess = 0;
    GlobalRegisterForceDiskAccess = 0;
    AskForGlobalRegisterRecompression = 0;
    TChessProblem problem;
    TChessboard& root = *problem.m_pBoard;
    root.m_pProblem = &problem;
    root.m_pPrev = nullptr;
    bool castling = false, enPassant = false;
    if (!SetFromFEN(root, argv[2], castling, enPassant)) {
        std::fprintf(stderr, "not a FEN: %s\n", argv[2]);
        return 2;
    }
    SetStartPosition(root, 3, true, nullptr);
    problem.m_nPlies = problem.m_nPliesCopy = 3;
    const uint64_t threads = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1;
    const auto start = std::chrono::steady_clock::now();
    const int result = GenerateGlobalRegister(problem, nullptr, threads);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("result %d in %.2f s\n", result, seconds);
    return result == 1 ? 0 : 1;
}

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/live_threads.h"
#include "support/temp_dir.h"

extern char** environ;

namespace solver_threads_live_threads_slowtest {

namespace {

// A published #10 (cheron:109) set as a mate in 14: far beyond what a solve
// proves in seconds, so every search thread works until the limit.
constexpr const char* kLongProblem = "UTF-8\n\n\n1 #14\n{\n\tFEN: 3Q4/kr6/2K5/8/8/8/8/8\n}\n";
// The scheduler levels of that solve: six by default, below the cap of its 27 plies.
constexpr int kSchedulerLevels = 6;


struct TRun {
    int m_nMostThreads = 0;
    std::string m_strOutput;
};

// Runs the console solver on the long problem with `threads` search threads
// and the time limit, sampling its live threads every 10 ms.
TRun SolveLongProblem(int threads, int limitSeconds) {
    char cwd[4096];
    EXPECT_NE(getcwd(cwd, sizeof cwd), nullptr);
    TempDir dir;
    // The folder's own settings: no online lookup leaves the machine.
    WriteWholeFile(dir.File("options.ini"), "[chess]\nLichessLevels=-1\n");
    WriteWholeFile(dir.File("long.cp"), kLongProblem);
    const std::string command = "cd '" + dir.Path() + "' && exec '" + cwd + "/brenvolt' --all --threads " +
                                std::to_string(threads) + " --time-limit " + std::to_string(limitSeconds) +
                                " long.cp > out.txt 2>&1";
    const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    pid_t pid = 0;
    TRun run;
    if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
        ADD_FAILURE() << "cannot start the console solver";
        return run;
    }
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds + 120);
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (std::chrono::steady_clock::now() > giveUp) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            ADD_FAILURE() << "the solve did not end two minutes after its limit";
            break;
        }
        run.m_nMostThreads = std::max(run.m_nMostThreads, LiveThreadsOf(std::to_string(pid)));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    run.m_strOutput = ReadWholeFile(dir.File("out.txt"));
    return run;
}

// How long past its limit the solve ran, by its own clock in the result line;
// -1 when the line does not say the limit was hit.
long OverrunMs(const std::string& output, int limitSeconds) {
    const std::string mark = "time limit hit (";
    const size_t at = output.find(mark);
    if (at == std::string::npos) return -1;
    return std::atol(output.c_str() + at + mark.size()) - long(limitSeconds) * 1000;
}

} // namespace

// A long solve on more search threads than the machine has cores: the threads
// that ended are gone, so the live ones stay within what the settings allow
// (per search thread a chain of one waiting thread per scheduler level above
// the one that searches, and a few more of the process), and the stop of the
// time limit reaches every thread within 50 ms, at 20 s as at 10 s.
TEST(LiveThreadsSlow, LongSolveOnMoreThreadsThanCoresStaysBoundedAndHearsItsLimit) {
    const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    const int threads = std::clamp(2 * cores, 16, 64);
    const int bound = threads * (kSchedulerLevels + 2) + 16;
    for (int limit : {20, 10}) {
        SCOPED_TRACE("limit " + std::to_string(limit) + " s, " + std::to_string(threads) + " threads");
        const TRun run = SolveLongProblem(threads, limit);
        EXPECT_GT(run.m_nMostThreads, threads) << run.m_strOutput; // the solve did run on its threads
        EXPECT_LE(run.m_nMostThreads, bound) << run.m_strOutput;
        const long overrun = OverrunMs(run.m_strOutput, limit);
        std::printf("limit %d s, %d threads: at most %d live threads (bound %d), limit heard %ld ms late\n", limit,
                    threads, run.m_nMostThreads, bound, overrun);
        EXPECT_GE(overrun, 0) << run.m_strOutput;
        EXPECT_LE(overrun, 50) << run.m_strOutput;
    }
}

}  // namespace solver_threads_live_threads_slowtest

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "app/shell/command_dispatch.h"
#include "app/shell/commands/file_commands.h"
#include "app/shell/commands/solve_services.h"
#include "app/shell/problem_file.h"
#include "app/shell/problem_view.h"
#include "app/shell/window_state.h"
#include "app/solve/full_solve.h"
#include "app/solve/regression_thread.h"
#include "app/solve/result_texts.h"
#include "app/solve/solve_control.h"
#include "chess/board/search_data.h"
#include "chess/board/texts.h"
#include "chess/movegen/make_move.h"
#include "problems/problem.h"
#include "services/options.h"
#include "solver/regression.h"
#include "solver/threads/watchdog.h"
#include "support/problem_test_helpers.h"
#include "support/solve_window_fixture.h"
#include "support/temp_dir.h"
#include "support/thread_state.h"

namespace app_solve_regression_thread_test {

using namespace solve;

// Sample mates in one and two, all solutions; 3 is never mirrored, 11 only mirrored.
const char* kRegressionCollection =
    "UTF-8\n"
    "2 #1 AllSolutions\n{\n\tFEN: k7/p2nRQ2/4P1P1/2b5/8/4P1B1/r1p1pPP1/6Kn\n\tAnswer:  Qf7-f3\n}\n"
    "3 #1 AllSolutions NoMirror\n{\n\tFEN: 8/pRK5/p7/kP6/2R5/PP6/8/8\n\tAnswer:  Rc4-a4\n}\n"
    "9 #2 AllSolutions\n{\n\tFEN: 2K3Qb/4P2r/4Nk2/8/8/5NB1/8/8\n\tAnswer:  Ne6-f4\n}\n"
    "10 #2 AllSolutions\n{\n\tFEN: 6B1/2p1ppN1/8/3k1b1R/Q2p4/5P2/K6B/8\n\tAnswer:  Ng7-e6\n}\n"
    "11 #2 AllSolutions MirrorOnly\n{\n\tFEN: Q7/2N5/8/1rP5/1k2K3/1q1B4/2PN4/1R6\n\tAnswer:  Nd2-c4\n}\n";

// The lines of a log without their times.
std::vector<std::string> LinesWithoutTimes(const std::string& log, const std::string& pass) {
    std::vector<std::string> lines;
    std::istringstream in(log);
    const std::regex time(R"(\([0-9]+ msec\))");
    for (std::string line; std::getline(in, line);)
        if (line.find(pass) != std::string::npos) lines.push_back(std::regex_replace(line, time, "(t)"));
    return lines;
}

struct RegressionThread : SolveWindowTest {
    void SetUp() override {
        SolveWindowTest::SetUp();
        SetRegressionLogDirectory(dir.Path() + "/window");
        std::system(("mkdir -p '" + dir.Path() + "/window' '" + dir.Path() + "/console'").c_str());
    }
    void TearDown() override {
        shell::g_bRegressionRunning = false;
        WaitForRegressionThread();
        SolveWindowTest::TearDown();
        SetRegressionLogDirectory("");
    }
};

TEST_F(RegressionThread, EmptyCollectionEndsAtOnce) {
    ASSERT_TRUE(shell::OpenCollection().m_mapProblems.empty());
    shell::g_bRegressionRunning = true;
    const uint32_t limit = g_nSolveTimeLimit.load();
    RegressionTestThreadProc(true, true);
    EXPECT_FALSE(shell::g_bRegressionRunning.load());
    EXPECT_FALSE(shell::g_bRegressionThreadActive.load());
    EXPECT_EQ(g_nSolveTimeLimit.load(), limit); // the quick test's limit is put back
}

TEST_F(RegressionThread, SameLinesAsTheConsoleRunnerAndAMirroredPass) {
    WriteWholeFile(dir.File("regression.cp"), kRegressionCollection);
    // The console runner's regression mode (it runs beside the tests).
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    // The folder's own settings: no online lookup leaves the machine.
    WriteWholeFile(dir.Path() + "/console/options.ini", "[chess]\nLichessLevels=-1\n");
    const std::string command = "cd '" + dir.Path() + "/console' && '" + cwd +
                                "/brenvolt' --regression --all --threads 1 '" + dir.File("regression.cp") +
                                "' > out.txt 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << ReadWholeFile(dir.Path() + "/console/out.txt");
    const std::string consoleLog = ReadWholeFile(dir.Path() + "/console/RegressionTest.log");

    shell::OpenProblemFile(dir.File("regression.cp"), false);
    ASSERT_EQ(shell::OpenCollection().m_mapProblems.size(), 5u);
    shell::g_bRegressionRunning = true;
    ASSERT_TRUE(StartRegressionTestThread(true, false));
    WaitForRegressionThread();
    EXPECT_FALSE(shell::g_bRegressionRunning.load());
    const std::string windowLog = ReadWholeFile(dir.Path() + "/window/RegressionTest.log");

    const std::vector<std::string> console = LinesWithoutTimes(consoleLog, " M0 ");
    ASSERT_EQ(console.size(), 4u) << consoleLog; // MirrorOnly is not solved unmirrored
    EXPECT_EQ(LinesWithoutTimes(windowLog, " M0 "), console) << windowLog;
    // The mirrored pass: every problem without NoMirror once more, as M1, passing.
    const std::vector<std::string> mirrored = LinesWithoutTimes(windowLog, " M1 ");
    ASSERT_EQ(mirrored.size(), 4u) << windowLog;
    EXPECT_NE(windowLog.find("Test #11 M1 ok"), std::string::npos) << windowLog;
    for (const std::string& line : mirrored) EXPECT_NE(line.find(" M1 ok "), std::string::npos) << line;
    // Each problem is back as it was: start position, description, answer.
    TChessProblem& nine = *shell::OpenCollection().m_mapProblems.at(9);
    EXPECT_EQ(nine.m_bMirrored, 0);
    EXPECT_EQ(nine.m_sDescription, L"");
    ASSERT_EQ(nine.m_vAnswer.size(), 1u);
    EXPECT_EQ(nine.m_vAnswer[0].from, 44); // e6
    EXPECT_EQ(nine.GetStartBoard()->m_aBoard[44], WN);
}

TEST_F(RegressionThread, UnmetRequirementIsLoggedAndSkipped) {
    WriteWholeFile(dir.File("requires.cp"), kRegressionCollection);
    shell::OpenProblemFile(dir.File("requires.cp"), false);
    auto& problems = shell::OpenCollection().m_mapProblems;
    // Only problem 2 stays, asking for a register type that is not on disk.
    for (uint32_t id : {3u, 9u, 10u, 11u}) problems.erase(id);
    problems.at(2)->m_setRequires.Make().insert("KQRK");
    shell::g_bRegressionRunning = true;
    RegressionTestThreadProc(false, false);
    const std::string log = ReadWholeFile(dir.Path() + "/window/RegressionTest.log");
    EXPECT_EQ(log, "Requires clause not satisfied\n");
}

// The window may change the collection while the test walks it (a new
// problem, under the collection's lock): the test looks its next problem up
// under that lock too, and so finds the one just entered.
TEST_F(RegressionThread, TheNextProblemIsLookedUpUnderTheCollectionLock) {
    const std::string entry = " #1\n{\n\tFEN: k7/p2nRQ2/4P1P1/2b5/8/4P1B1/r1p1pPP1/6Kn\n}\n";
    WriteWholeFile(dir.File("walk.cp"), "UTF-8\n2" + entry + "5" + entry);
    shell::OpenProblemFile(dir.File("walk.cp"), false);
    shell::GoToProblem(5, true, true, true);
    TProblemCollection& collection = shell::OpenCollection();
    std::atomic<long> tid{0};
    std::atomic<bool> done{false};
    shell::g_bRegressionRunning = true;
    std::thread regression;
    {
        std::lock_guard<std::mutex> lock(collection.m_csLock);
        regression = std::thread([&] {
            tid = CurrentThreadId();
            RegressionTestThreadProc(false, false);
            done = true;
        });
        while (tid.load() == 0)
            std::this_thread::yield();
        WaitUntilSleepingOr(tid.load(), [&] { return done.load(); });
        EXPECT_EQ(shell::CurrentProblemId.load(), 5u) << "the walk went on while the collection was changed";
        // A copy of problem 2 under the next id, as a new problem enters.
        auto problem = std::make_unique<TChessProblem>(*collection.m_mapProblems.at(2));
        problem->m_nId = 3;
        collection.m_mapProblems[3] = std::move(problem);
    }
    regression.join();
    const std::string log = ReadWholeFile(dir.Path() + "/window/RegressionTest.log");
    EXPECT_NE(log.find("Prob.#2 M0"), std::string::npos) << log;
    EXPECT_NE(log.find("Prob.#3 M0"), std::string::npos) << log;
}

// The window operations the test drives run on its own thread, as do the
// solving threads' questions about the problem shown: each reads the
// collection under its lock, and so waits while the window enters a problem.
TEST_F(RegressionThread, TheWindowOperationsItDrivesReadTheCollectionUnderItsLock) {
    const std::string entry = " #1\n{\n\tFEN: k7/p2nRQ2/4P1P1/2b5/8/4P1B1/r1p1pPP1/6Kn\n}\n";
    WriteWholeFile(dir.File("readers.cp"), "UTF-8\n2" + entry + "5" + entry);
    shell::OpenProblemFile(dir.File("readers.cp"), false);
    struct Case {
        const char* name;
        void (*read)();
    } cases[] = {
        {"navigation", [] { shell::GoToProblem(5, true, true, true); }},
        {"the problem shown", [] { (void)IsShownProblem(2); }},
        {"any problem solving", [] { (void)shell::IsAnyProblemSolving(); }},
    };
    TProblemCollection& collection = shell::OpenCollection();
    for (const Case& c : cases) {
        shell::GoToProblem(2, true, true, true);
        std::atomic<long> tid{0};
        std::atomic<bool> done{false};
        std::thread reader;
        {
            std::lock_guard<std::mutex> lock(collection.m_csLock);
            reader = std::thread([&] {
                tid = CurrentThreadId();
                c.read();
                done = true;
            });
            while (tid.load() == 0)
                std::this_thread::yield();
            WaitUntilSleepingOr(tid.load(), [&] { return done.load(); });
            EXPECT_FALSE(done.load()) << c.name << " read the collection while the window held its lock";
        }
        reader.join();
        EXPECT_TRUE(done.load()) << c.name;
    }
}

TEST_F(RegressionThread, TablebaseRequirementOnlyWithOnlineLookups) {
    WriteWholeFile(dir.File("syzygy.cp"), kRegressionCollection);
    shell::OpenProblemFile(dir.File("syzygy.cp"), false);
    TChessProblem& two = *shell::OpenCollection().m_mapProblems.at(2);
    two.m_nOptions |= OPT_REQUIRESSYZYGY;
    const int16_t saved = LichessLevels.load();
    LichessLevels = 0;
    two.m_shLichessLevels = 0;
    EXPECT_TRUE(TablebaseRequirementMet(two)); // never checked without online look-ups
    LichessLevels = 1;
    // More than seven men and not answered locally: the check passes as well.
    EXPECT_TRUE(TablebaseRequirementMet(two));
    LichessLevels = saved;
}

// A Black step stands in for the best-defence analysis by playing the main
// variant's move; White's steps run the real solve from the played position.
void PlayVariantOrSolve(bool allSolutions) {
    TChessProblem* problem = shell::CurrentProblem();
    TChessboard* shown = shell::GetShownBoard();
    if (!problem || !shown) return;
    if (shown->m_nPlies & 1) {
        StartSolvingThread(allSolutions);
        return;
    }
    size_t ply = 0;
    for (const TChessboard* n = shown; n->m_pPrev; n = n->m_pPrev)
        ++ply;
    const TProblemVariant* main = problem->FindMainVariant();
    if (!main || ply >= main->m_vMoves.size()) return;
    TChessboard& child = ChildOnNextRecord(*shown);
    TMove move = main->m_vMoves[ply].m_Move;
    if (MakeBlackMove(child, move, 0) == 1) shell::ShowProblemPosition(&child, false, true);
}

// GUICHECK 1 on a #2: Black's first defence and White's mate are checked
// against the main variant (the defence tested here by playing the variant's
// move); a variant whose mate the engine does not play is logged.
TEST_F(RegressionThread, MainVariantIsCheckedAgainstTheContinuation) {
    const char* collection =
        "UTF-8\n"
        "30 #2 GUICHECK 1\n//!VARIANTS\n//!{Main variant} Ne6-f4 Rh7-h6 Qg8-f8\n//!ENDVARIANTS\n"
        "{\n\tFEN: 2K3Qb/4P2r/4Nk2/8/8/5NB1/8/8\n\tAnswer:  Ne6-f4\n}\n"
        "31 #2 GUICHECK 1\n//!VARIANTS\n//!{Main variant} Ne6-f4 Rh7-h6 Qg8-g7\n//!ENDVARIANTS\n"
        "{\n\tFEN: 2K3Qb/4P2r/4Nk2/8/8/5NB1/8/8\n\tAnswer:  Ne6-f4\n}\n";
    WriteWholeFile(dir.File("guicheck.cp"), collection);
    shell::OpenProblemFile(dir.File("guicheck.cp"), false);
    ASSERT_NE(shell::OpenCollection().m_mapProblems.at(31)->FindMainVariant(), nullptr);
    SetVariantStepStarter(&PlayVariantOrSolve);
    shell::g_bRegressionRunning = true;
    RegressionTestThreadProc(false, false);
    SetVariantStepStarter(nullptr);
    const std::string log = ReadWholeFile(dir.Path() + "/window/RegressionTest.log");
    EXPECT_NE(log.find("Test #30 M0 ok"), std::string::npos) << log;
    const std::string failed = "Failed: Error in auxMate:\n\nexpected Qg8-g7\nfound Qg8-f8\n";
    ASSERT_NE(log.find(failed), std::string::npos) << log;
    EXPECT_EQ(log.find("Failed:"), log.find(failed)) << log; // the only failure
    // Each problem is back at its start when the test ends.
    EXPECT_EQ(SolvingProblemCount(), 0u);
    EXPECT_EQ(g_nPlayedPositionSolves.load(), 0);
}

// GUICHECKBESTDEFENCE 1 on loyd:517, a #3: the real best-defence analysis
// answers Rd4 with ...e5:d4, the one reply after which White has no mate in
// one (the plain search's count), and the step after it starts the solve
// from the played position, whose only mate in two is Qc5. A variant that
// agrees passes; one that names ...e4 is logged with the move found. The
// highlight pauses are the regression's own, 100 ms, as in the window.
TEST_F(RegressionThread, MainVariantIsCheckedAgainstTheBestDefence) {
    const char* fen = "4brrb/8/2pR3P/4p2Q/5kpP/3P1pN1/5K2/8";
    const std::string tail = std::string("{\n\tFEN: ") + fen + "\n\tAnswer:  Rd6-d4\n}\n";
    const std::string collection =
        "UTF-8\n"
        "40 #3 GUICHECKBESTDEFENCE 1\n//!VARIANTS\n//!{Main variant} Rd6-d4 e5:d4 Qh5-c5\n//!ENDVARIANTS\n" +
        tail + "41 #3 GUICHECKBESTDEFENCE 1\n//!VARIANTS\n//!{Main variant} Rd6-d4 e5-e4\n//!ENDVARIANTS\n" +
        tail;
    WriteWholeFile(dir.File("bestdefence.cp"), collection);
    shell::OpenProblemFile(dir.File("bestdefence.cp"), false);
    ASSERT_EQ(shell::OpenCollection().m_mapProblems.at(40)->FindMainVariant()->m_vMoves.size(), 3u);
    ASSERT_EQ(shell::OpenCollection().m_mapProblems.at(41)->FindMainVariant()->m_vMoves.size(), 2u);
    g_nRegressionAnimationDelayMs = 100;
    shell::g_bRegressionRunning = true;
    RegressionTestThreadProc(false, false);
    const std::string log = ReadWholeFile(dir.Path() + "/window/RegressionTest.log");
    EXPECT_NE(log.find("Test #40 M0 ok"), std::string::npos) << log;
    EXPECT_NE(log.find("Test #41 M0 ok"), std::string::npos) << log;
    const std::string failed = "Failed: Error in best defence:\n\nexpected e5-e4\nfound e5:d4\n";
    ASSERT_NE(log.find(failed), std::string::npos) << log;
    EXPECT_EQ(log.find("Failed:"), log.find(failed)) << log; // the only failure
    EXPECT_EQ(SolvingProblemCount(), 0u);
    EXPECT_EQ(g_nBestDefenceAnalyses.load(), 0);
    EXPECT_EQ(g_nPlayedPositionSolves.load(), 0);
    // The test took every move back.
    EXPECT_EQ(shell::GetShownBoard(), shell::OpenCollection().m_mapProblems.at(41)->GetStartBoard());
}

}  // namespace app_solve_regression_thread_test

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "support/temp_dir.h"

namespace {

// Runs the program (built beside the tests) in `folder`; its exit code and output.
int RunProgram(const std::string& folder, const std::string& args, std::string& out) {
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) return -1;
    const std::string command = "cd '" + folder + "' && '" + std::string(cwd) + "/brenvolt' " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

const std::string kSample = std::string(BRENVOLT_SOURCE_DIR) + "/sample_problems.cp";

// The run over the sample's mates in one, two and three is in the slow tests.
TEST(ConsoleRunner, RegressionModeOverTheSampleMatesInTwo) {
    TempDir dir;
    WriteWholeFile(dir.File("RegressionTest.log"), "old run\n");
    WriteWholeFile(dir.File("RegressionTest.log.BAK"), "older run\n");
    std::string out;
    EXPECT_EQ(RunProgram(dir.Path(), "--regression --all --threads 1 --max-moves 2 '" + kSample + "'", out), 0)
        << out;
    const std::string log = ReadWholeFile(dir.File("RegressionTest.log"));
    EXPECT_EQ(Count(log, "[AllSolutions, 1thrd(s)] Test #"), 47u) << log; // 8 mates in one, 39 in two
    EXPECT_EQ(Count(log, " M0 ok ("), 47u) << log;
    EXPECT_EQ(Count(log, "failed"), 0u);
    EXPECT_EQ(ReadWholeFile(dir.File("RegressionTest.log.BAK")), "old run\n");
}

TEST(ConsoleRunner, WrongAnswerFailsTheRun) {
    TempDir dir;
    WriteWholeFile(dir.File("wrong.cp"), "3 #1\n{\n\tFEN: 8/pRK5/p7/kP6/2R5/PP6/8/8\n\tAnswer:  Rb7-b8\n}\n\n"
                                         "4 #1 MIRRORONLY\n{\n\tFEN: 8/pRK5/p7/kP6/2R5/PP6/8/8\n\tAnswer:  Rc4-a4\n}\n");
    std::string out;
    EXPECT_EQ(RunProgram(dir.Path(), "--regression wrong.cp", out), 1) << out;
    const std::string log = ReadWholeFile(dir.File("RegressionTest.log"));
    EXPECT_NE(log.find("Test #3 M0 failed:\n\tfound:\n\n1. c4-a4\n\tshould be:\n\n1. b7-b8\n"), std::string::npos)
        << log;
    EXPECT_EQ(log.find("Test #4"), std::string::npos) << "MirrorOnly problems are skipped";
}

TEST(ConsoleRunner, PlainSolveOfOneProblemPrintsItsLine) {
    TempDir dir;
    std::string out;
    EXPECT_EQ(RunProgram(dir.Path(), "--id 3 --first '" + kSample + "'", out), 0) << out;
    EXPECT_NE(out.find("[SnglSolution, 1thrd(s)] Test #3 M0 ok ("), std::string::npos) << out;
    EXPECT_NE(out.find('\r'), std::string::npos) << "the progress lines";
    EXPECT_FALSE(std::ifstream(dir.File("RegressionTest.log")).good());
}

TEST(ConsoleRunner, BadCommandLinesAreRefused) {
    TempDir dir;
    std::string out;
    EXPECT_EQ(RunProgram(dir.Path(), "--threads 0 x.cp", out), 2);
    EXPECT_NE(out.find("--threads"), std::string::npos);
    out.clear();
    EXPECT_EQ(RunProgram(dir.Path(), "--id 9999 '" + kSample + "'", out), 2);
    out.clear();
    EXPECT_EQ(RunProgram(dir.Path(), "missing.cp", out), 2);
}

} // namespace

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "support/temp_dir.h"

namespace app_console_runner_slowtest {

namespace {

// Every mate in one, two and three of the sample collection, in regression
// mode for all solutions on one thread: every line reports "ok".
TEST(ConsoleRunnerSlow, SampleCollectionUpToThreeMoves) {
    TempDir dir;
    // The folder's own settings: no online lookup leaves the machine.
    WriteWholeFile(dir.File("options.ini"), "[chess]\nLichessLevels=-1\n");
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    const std::string command = "cd '" + dir.Path() + "' && '" + cwd + "/brenvolt' --regression --all --threads 1 " +
                                "--max-moves 3 '" + BRENVOLT_SOURCE_DIR + "/sample_problems.cp' > out.txt 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << ReadWholeFile(dir.File("out.txt"));
    const std::string log = ReadWholeFile(dir.File("RegressionTest.log"));
    size_t ok = 0;
    for (size_t at = log.find(" M0 ok ("); at != std::string::npos; at = log.find(" M0 ok (", at + 1)) ++ok;
    EXPECT_EQ(ok, 86u) << log; // 8 mates in one, 39 in two, 39 in three
    EXPECT_EQ(log.find("failed"), std::string::npos) << log;
}

} // namespace

}  // namespace app_console_runner_slowtest

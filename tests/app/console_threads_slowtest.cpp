#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "support/temp_dir.h"

namespace app_console_threads_slowtest {

namespace {

// The verdict of each problem in a regression log: id -> "ok" or the line.
std::map<int, std::string> Verdicts(const std::string& log, const std::string& threadText) {
    std::map<int, std::string> verdicts;
    size_t at = 0;
    while ((at = log.find("] Test #", at)) != std::string::npos) {
        const size_t open = log.rfind('[', at);
        const int id = std::atoi(log.c_str() + at + 8);
        const size_t end = log.find('\n', at);
        const std::string line = log.substr(open, end - open);
        const bool ok =
            line.find(" M0 ok (") != std::string::npos && line.find(threadText) != std::string::npos;
        verdicts[id] = ok ? "ok" : line;
        at = end;
    }
    return verdicts;
}

// The sample collection up to four moves, all key moves, on one thread (the
// single-thread driver) and on two and four (the root-move workers): every
// problem gets the key moves of its stored answer each time.
TEST(ConsoleThreadsSlow, SameKeysOnOneTwoAndFourThreads) {
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    std::map<int, std::string> first;
    for (int threads : {1, 2, 4}) {
        SCOPED_TRACE(threads);
        TempDir dir;
        // The folder's own settings: no online lookup leaves the machine.
        WriteWholeFile(dir.File("options.ini"), "[chess]\nLichessLevels=-1\n");
        const std::string command = "cd '" + dir.Path() + "' && '" + cwd +
                                    "/brenvolt' --regression --all --threads " + std::to_string(threads) +
                                    " --max-moves 4 '" + BRENVOLT_SOURCE_DIR +
                                    "/sample_problems.cp' > out.txt 2>&1";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << ReadWholeFile(dir.File("out.txt"));
        const std::string threadText = std::to_string(threads) + "thrd(s)]";
        const std::map<int, std::string> verdicts =
            Verdicts(ReadWholeFile(dir.File("RegressionTest.log")), threadText);
        EXPECT_EQ(verdicts.size(), 114u); // 8 mates in one, 39 in two, 39 in three, 28 in four
        for (const auto& [id, verdict] : verdicts)
            EXPECT_EQ(verdict, "ok") << "problem " << id;
        if (threads == 1)
            first = verdicts;
        else
            EXPECT_EQ(verdicts, first);
    }
}

} // namespace

}  // namespace app_console_threads_slowtest

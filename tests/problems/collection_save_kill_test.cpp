// A collection save killed at any moment (SIGKILL, here by the save_kill tool
// built beside the tests) leaves a whole file at the collection's path, the
// old or the new, and the next save removes the temporaries the kills left.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "support/temp_dir.h"

namespace problems_collection_save_kill_test {

namespace {

TEST(CollectionSaveKill, EveryKilledSaveLeavesAWholeFile) {
    TempDir dir;
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    const std::string command = "'" + std::string(cwd) + "/bench/save_kill' 40 2000 '" BRENVOLT_SOURCE_DIR
                                "/sample_problems.cp' '" + dir.Path() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    const int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status)) << out;
    EXPECT_EQ(WEXITSTATUS(status), 0) << out;
    EXPECT_NE(out.find("kills:                         40 "), std::string::npos) << out;
    EXPECT_NE(out.find("no file at the path:           0\n"), std::string::npos) << out;
    EXPECT_NE(out.find("a file of neither text:        0\n"), std::string::npos) << out;
    EXPECT_NE(out.find("left after the next save:      0\n"), std::string::npos) << out;
}

} // namespace

} // namespace problems_collection_save_kill_test

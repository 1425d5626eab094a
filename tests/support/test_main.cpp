#include <gtest/gtest.h>

#include "online/tablebase_cache.h"
#include "platform/program_log.h"
#include "solver/moves_log.h"
#include "solver/relaxation/relaxation_log.h"
#include "support/log_folder.h"
#include "support/temp_dir.h"

namespace {

// Tests that show a position start tablebase lookup threads; they must end
// before the process does, or a thread still setting up TLS meets the exit.
class JoinLookupThreads : public ::testing::Environment {
public:
    void TearDown() override { ShutdownLiChessLookups(); }
};

TempDir* g_pLogFolder = nullptr;

} // namespace

const std::string& TestLogFolder() { return g_pLogFolder->Path(); }

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // The logs the engine writes while tests run go to a folder of the run,
    // removed at its end, never to the folder the tests are started from.
    TempDir logs;
    g_pLogFolder = &logs;
    SetMovesLogDirectory(logs.Path());
    platform::SetProgramLogDirectory(logs.Path());
    SetRelaxationLogDirectory(logs.Path());
    ::testing::AddGlobalTestEnvironment(new JoinLookupThreads);
    return RUN_ALL_TESTS();
}

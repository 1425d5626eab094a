#include <gtest/gtest.h>

#include "online/tablebase_cache.h"
#include "platform/program_log.h"
#include "services/moves_log.h"
#include "services/options.h"
#include "solver/relaxation/relaxation.h"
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
// No test talks to an outside server: a test that read the options (and
// with them the public tablebase host) leaves no host behind it. The lookup
// threads a test started (by showing a position) end with it: one still
// running holds the single lookup slot into whichever test comes next.
class ForgetServers : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override {
        JoinLiChessLookupThreads();
        SetTablebaseServer(TServerSetting{});
        SetMessageServer(TServerSetting{});
    }
};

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
    // The solves of the tests take the same tree on a fast machine and under
    // the sanitizers: the forced-mate step that depends on the passes' time
    // goes as on a fast machine. The relaxation tests measure it themselves.
    SetTimeStepOutcome(TTimeStepOutcome::Quick);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ForgetServers);
    return RUN_ALL_TESTS();
}

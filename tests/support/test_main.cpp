#include <gtest/gtest.h>

#include "online/tablebase_cache.h"
#include "solver/relaxation/relaxation.h"

namespace {

// Tests that show a position start tablebase lookup threads; they must end
// before the process does, or a thread still setting up TLS meets the exit.
class JoinLookupThreads : public ::testing::Environment {
public:
    void TearDown() override { ShutdownLiChessLookups(); }
};

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new JoinLookupThreads);
    // The solves of the tests take the same tree on a fast machine and under
    // the sanitizers: the forced-mate step that depends on the passes' time
    // goes as on a fast machine. The relaxation tests measure it themselves.
    SetTimeStepOutcome(TTimeStepOutcome::Quick);
    return RUN_ALL_TESTS();
}

#include <gtest/gtest.h>

#include "online/tablebase_cache.h"
#include "solver/options.h"

namespace {

// Tests that show a position start tablebase lookup threads; they must end
// before the process does, or a thread still setting up TLS meets the exit.
class JoinLookupThreads : public ::testing::Environment {
public:
    void TearDown() override { ShutdownLiChessLookups(); }
};

// No test talks to an outside server: a test that read the options (and
// with them the public tablebase host) leaves no host behind it.
class ForgetServers : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override {
        SetTablebaseServer(TServerSetting{});
        SetMessageServer(TServerSetting{});
    }
};

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new JoinLookupThreads);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ForgetServers);
    return RUN_ALL_TESTS();
}

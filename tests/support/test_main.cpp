#include <gtest/gtest.h>

#include "online/tablebase_cache.h"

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
    return RUN_ALL_TESTS();
}

#include <gtest/gtest.h>

#include "services/process_services.h"

namespace services_process_services_test {

namespace {

TEST(ProcessServices, ProcessorCountsAreAskedOnFirstUse) {
    uint64_t logical = GetProcessorCount(true, true);
    uint64_t physical = GetProcessorCount(false, true);
    EXPECT_GE(logical, 1u);
    EXPECT_GE(physical, 1u);
    EXPECT_LE(physical, logical);
    EXPECT_EQ(GetProcessorCount(true, false), logical);
}

TEST(ProcessServices, SpinCountGuardReleasesOnce) {
    std::atomic<uint32_t> counter{2};
    {
        TSpinCountGuard guard{&counter, true};
        ReleaseSpinCount(guard);
        EXPECT_EQ(counter.load(), 1u);
    }
    EXPECT_EQ(counter.load(), 1u);
    {
        TSpinCountGuard guard{&counter, true};
    }
    EXPECT_EQ(counter.load(), 0u);
}

} // namespace

}  // namespace services_process_services_test

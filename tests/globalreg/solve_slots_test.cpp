#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "chess/board/board.h"
#include "globalreg/solve_slots.h"

namespace globalreg_solve_slots_test {

namespace {

TEST(SolveSlots, FourAtATimeAndReleasedSlotsAreReused) {
    TSolveSlotPool pool{};
    uint8_t* fields[5] = {};
    std::vector<std::unique_ptr<TSolveSlotHolder>> holders;
    for (int k = 0; k < 5; ++k) {
        holders.push_back(std::make_unique<TSolveSlotHolder>(pool));
        AcquireSolveSlot(*holders[k], &fields[k]);
    }
    for (int k = 0; k < 4; ++k) EXPECT_NE(fields[k], nullptr);
    EXPECT_EQ(fields[4], nullptr) << "a fifth solve gets no slot";
    EXPECT_EQ(pool.m_nInUse.load(), 4u);
    fields[1][0] = 42;
    fields[1][7] = 9;
    uint8_t* second = fields[1];
    holders[1].reset();
    EXPECT_EQ(fields[1], nullptr) << "the release clears the caller's field";
    AcquireSolveSlot(*holders[4], &fields[4]);
    EXPECT_EQ(fields[4], second);
    EXPECT_EQ(second[0], 0) << "bytes 0 and 1 are cleared for the new holder";
    EXPECT_EQ(second[7], 9) << "the rest belongs to the user";
    holders.clear();
    EXPECT_EQ(pool.m_nInUse.load(), 0u);
}

TEST(SolveSlots, NoSlotIsHeldTwiceUnderContention) {
    TSolveSlotPool pool{};
    std::atomic<int> holdersOf[SOLVE_SLOT_COUNT] = {};
    std::atomic<int> clash{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                uint8_t* field = nullptr;
                TSolveSlotHolder holder(pool);
                AcquireSolveSlot(holder, &field);
                if (!field) continue;
                int index = int((field - &pool.m_aSlots[0][0]) / SOLVE_SLOT_BYTES);
                if (holdersOf[index].fetch_add(1) != 0) ++clash;
                holdersOf[index].fetch_sub(1);
            }
        });
    for (auto& th : threads) th.join();
    EXPECT_EQ(clash.load(), 0);
    EXPECT_EQ(pool.m_nInUse.load(), 0u);
}

} // namespace

}  // namespace globalreg_solve_slots_test

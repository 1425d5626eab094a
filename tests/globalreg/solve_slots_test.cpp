#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "chess/board.h"
#include "globalreg/solve_slots.h"
#include "globalreg/square_set_text.h"

namespace {

TEST(SolveSlots, FourAtATimeAndReleasedSlotsAreReused) {
    TSolveSlotPool pool{};
    TSolveSlot* fields[5] = {};
    std::vector<std::unique_ptr<TSolveSlotHolder>> holders;
    for (int k = 0; k < 5; ++k) {
        holders.push_back(std::make_unique<TSolveSlotHolder>(pool));
        AcquireSolveSlot(*holders[k], &fields[k]);
    }
    for (int k = 0; k < 4; ++k) EXPECT_NE(fields[k], nullptr);
    EXPECT_EQ(fields[4], nullptr) << "a fifth solve gets no slot";
    EXPECT_EQ(pool.m_nInUse.load(), 4u);
    fields[1]->m_aData[0] = 42;
    TSolveSlot* second = fields[1];
    holders[1].reset();
    EXPECT_EQ(fields[1], nullptr) << "the release clears the caller's field";
    AcquireSolveSlot(*holders[4], &fields[4]);
    EXPECT_EQ(fields[4], second);
    EXPECT_EQ(second->m_aCleared[0].load(), 0);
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
                TSolveSlot* field = nullptr;
                TSolveSlotHolder holder(pool);
                AcquireSolveSlot(holder, &field);
                if (!field) continue;
                int index = int(field - pool.m_aSlots);
                if (holdersOf[index].fetch_add(1) != 0) ++clash;
                holdersOf[index].fetch_sub(1);
            }
        });
    for (auto& th : threads) th.join();
    EXPECT_EQ(clash.load(), 0);
    EXPECT_EQ(pool.m_nInUse.load(), 0u);
}

TEST(SquareSetText, ParsesSquaresBetweenSeparators) {
    SquareList64 list;
    ParseSetOfSquares(list, "a1, b2,c3");
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list[0], 0);
    EXPECT_EQ(list[1], 9);
    EXPECT_EQ(list[2], 18);
    EXPECT_EQ(ParseSetOfSquares(list, "A1 a1\tH8\r\nd4\xA0" "e5\xC2\xA0" "f6").Count(), 5);
    EXPECT_EQ(ParseSetOfSquares(list, "").Count(), 0);
    for (const char* bad : {"a1,", "a1 ", "a10", "a", "i1", "a9", "1a", "a1-b2", ","}) {
        try {
            ParseSetOfSquares(list, bad);
            ADD_FAILURE() << bad;
        } catch (const NotationError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Error in ParseSetOfSquares: ") + bad);
        }
    }
}

} // namespace

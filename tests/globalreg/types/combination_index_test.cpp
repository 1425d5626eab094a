#include "globalreg/types/combination_index.h"

#include <gtest/gtest.h>

#include "support/board_builder.h"

namespace globalreg_types_combination_index_test {

namespace {

TEST(CombinationIndex, PairsAtTheEndsOfTheRange) {
    CMappingCombinationIndexIntoSet<64, 2, uint8_t, 0> pairs;
    const uint8_t a1b1[2] = {uint8_t(Sq("a1")), uint8_t(Sq("b1"))};
    const uint8_t g8h8[2] = {uint8_t(Sq("g8")), uint8_t(Sq("h8"))};
    EXPECT_EQ(pairs.GetCount(), 2016u);
    EXPECT_EQ(pairs.GetIndex(a1b1), 0u);
    EXPECT_EQ(pairs.GetIndex(g8h8), 2015u);
    CMappingCombinationIndexIntoSet<48, 2, uint8_t, 8> pawns;
    const uint8_t a2b2[2] = {uint8_t(Sq("a2")), uint8_t(Sq("b2"))};
    EXPECT_EQ(pawns.GetIndex(a2b2), 0u);
    EXPECT_EQ(pawns.GetCount(), 1128u);
}

// Every rank of every instance maps to its set and back, and the sets come
// in lexicographic order.
TEST(CombinationIndex, EveryRankOfEveryInstanceRoundTrips) {
    const struct {
        uint32_t size;
        bool pawns;
        uint64_t count;
    } kInstances[] = {{2, false, 2016}, {3, false, 41664}, {4, false, 635376}, {5, false, 7624512},
                      {2, true, 1128},  {3, true, 17296},  {4, true, 194580},  {5, true, 1712304}};
    for (const auto& instance : kInstances) {
        SCOPED_TRACE(testing::Message() << instance.size << (instance.pawns ? " pawns" : " pieces"));
        auto mapping = CreateCombinationMapping(instance.size, instance.pawns);
        ASSERT_TRUE(mapping);
        ASSERT_EQ(mapping->GetCount(), instance.count);
        const uint32_t offset = instance.pawns ? 8 : 0, k = instance.size;
        uint8_t previous[5] = {};
        for (uint64_t rank = 0; rank < mapping->GetCount(); ++rank) {
            const uint8_t* elements = mapping->GetCombination(rank);
            uint8_t squares[5];
            for (uint32_t i = 0; i < k; ++i)
                squares[i] = uint8_t(elements[i] + offset);
            if (mapping->GetIndex(squares) != rank) FAIL() << "rank " << rank;
            if (rank && !std::lexicographical_compare(previous, previous + k, elements, elements + k))
                FAIL() << "order at rank " << rank;
            std::copy(elements, elements + k, previous);
        }
    }
}

TEST(CombinationIndex, SquaresOutOfOrderOrOutOfRangeHaveNoRank) {
    CMappingCombinationIndexIntoSet<64, 3, uint8_t, 0> triples;
    const uint8_t unsorted[3] = {5, 3, 9}, twice[3] = {3, 3, 9}, missing[3] = {3, 9, 255};
    EXPECT_EQ(triples.GetIndex(unsorted), triples.GetCount());
    EXPECT_EQ(triples.GetIndex(twice), triples.GetCount());
    EXPECT_EQ(triples.GetIndex(missing), triples.GetCount());
    CMappingCombinationIndexIntoSet<48, 2, uint8_t, 8> pawns;
    const uint8_t firstRank[2] = {uint8_t(Sq("a1")), uint8_t(Sq("b2"))};
    EXPECT_EQ(pawns.GetIndex(firstRank), pawns.GetCount());
}

} // namespace

}  // namespace globalreg_types_combination_index_test

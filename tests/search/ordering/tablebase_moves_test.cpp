// The online tablebase answer as the move ordering reads it: the value map
// built from the answer's entries, and the lookup of a position through the
// single lookup slot.
#include <gtest/gtest.h>

#include <chrono>

#include "online/lookup_slot.h"
#include "search/ordering/tablebase_moves.h"
#include "services/options.h"
#include "support/search_fixture.h"

namespace search_ordering_tablebase_moves_test {

namespace {

TLiChessMove Entry(uint8_t from, uint8_t to, int8_t wdl, int16_t dtm, uint8_t dtz = 0, uint8_t promo = 0) {
    TLiChessMove e{};
    e.from = from;
    e.to = to;
    e.promotion = promo;
    e.spare = 0xAA;
    e.wdl = wdl;
    e.dtm = dtm;
    e.dtz = dtz;
    return e;
}

TLiChessResult Answer(std::initializer_list<TLiChessMove> entries) {
    TLiChessResult r;
    r.m_vMoves = entries;
    r.m_nMoveCount = int16_t(r.m_vMoves.size());
    return r;
}

// The value under which the single entry is stored, or 12345 when not stored once.
int ValueOf(const TTablebaseValueMap& map) {
    if (map.size() != 1 || map.begin()->second.size() != 1) return 12345;
    return map.begin()->first;
}

TEST(MapTablebaseMovesByValue, ValuesFromEitherSide) {
    struct Case {
        int8_t wdl;
        int16_t dtm;
        bool whiteToMove;
        int value;
    } cases[] = {
        // White to move: Black mated 4 or 5 plies after the move: White's 5th ply.
        {-1, -4, true, 5},
        {-1, -5, true, 5},
        {0, int16_t(0x8000), true, 0},
        {0, 0, true, 0},
        {-1, int16_t(0x8000), true, TB_WON_UNKNOWN},
        {1, int16_t(0x8000), true, TB_LOST},
        {-2, int16_t(0x8000), true, TB_UNDECIDED},
        {-1, 0, true, TB_WON_UNKNOWN},
        {1, 0, true, TB_LOST},
        {-3, 0, true, 0},
        {1, 6, true, -6}, // White is mated: not rounded
        // Black to move: the distance as it stands.
        {1, 4, false, 4},
        {-1, -7, false, -7},
        {1, int16_t(0x8000), false, TB_WON_UNKNOWN},
        {-1, int16_t(0x8000), false, TB_LOST},
        {0, int16_t(0x8000), false, 0},
        {-5, int16_t(0x8000), false, TB_UNDECIDED},
        {1, 0, false, TB_WON_UNKNOWN},
    };
    TSearchFixture f;
    TChessboard& node = f.SetRoot("7k/8/6K1/8/8/8/8/R7 w - - 0 1", 5);
    for (const Case& c : cases) {
        node.m_nPlies = c.whiteToMove ? 5 : 4;
        TLiChessResult answer = Answer({Entry(0, 56, c.wdl, c.dtm, 9)});
        TTablebaseValueMap map;
        ASSERT_TRUE(MapTablebaseMovesByValue(&answer, map, node));
        EXPECT_EQ(ValueOf(map), c.value) << int(c.wdl) << " " << c.dtm << " " << c.whiteToMove;
        const TMove stored = map.begin()->second.front();
        EXPECT_EQ(stored.from, 0);
        EXPECT_EQ(stored.to, 56);
        EXPECT_EQ(stored.score, 9); // the distance to zeroing, not the spare byte
    }
}

TEST(MapTablebaseMovesByValue, AddsToTheMapAndNeverTwiceUnderOneValue) {
    TSearchFixture f;
    TChessboard& node = f.SetRoot("7k/8/6K1/8/8/8/8/R7 w - - 0 1", 5);
    TTablebaseValueMap map;
    map[0].push_back(MakeMove4(1, 2));
    TLiChessResult answer = Answer({Entry(0, 56, -1, -4, 3), Entry(0, 56, -1, -4, 7), Entry(0, 48, -1, -3),
                                    Entry(54, 62, -1, -6, 0, 12), Entry(54, 62, -1, -6, 0, 8)});
    ASSERT_TRUE(MapTablebaseMovesByValue(&answer, map, node));
    ASSERT_TRUE(MapTablebaseMovesByValue(&answer, map, node)); // the same answer again adds nothing
    ASSERT_EQ(map.size(), 4u);
    EXPECT_EQ(map[0].size(), 1u); // the entry that was there stays
    ASSERT_EQ(map[5].size(), 1u); // a1a8 listed twice: the first entry stays
    EXPECT_EQ(map[5][0].score, 3);
    EXPECT_EQ(map[3].size(), 1u);
    ASSERT_EQ(map[7].size(), 2u); // two promotion kinds are two moves
    EXPECT_EQ(map[7][0].promo, 12);
    EXPECT_EQ(map[7][1].promo, 8);
}

TEST(MapTablebaseMovesByValue, NoAnswerOrNoMoveListLeavesTheMap) {
    TSearchFixture f;
    TChessboard& node = f.SetRoot("7k/8/6K1/8/8/8/8/R7 w - - 0 1", 5);
    TTablebaseValueMap map;
    map[7].push_back(MakeMove4(1, 2));
    EXPECT_FALSE(MapTablebaseMovesByValue(nullptr, map, node));
    TLiChessResult noList = Answer({Entry(0, 56, -1, -4)});
    noList.m_nMoveCount = -1;
    EXPECT_FALSE(MapTablebaseMovesByValue(&noList, map, node));
    ASSERT_EQ(map.size(), 1u);
    ASSERT_EQ(map[7].size(), 1u);
    EXPECT_EQ(map[7][0].AsU32(), MakeMove4(1, 2).AsU32());
}

class LookUpPositionOnlineTest : public ::testing::Test {
  protected:
    void TearDown() override {
        LichessLevels.store(saved);
        g_nLiChessLookupSlot.store(0);
    }
    const int16_t saved = LichessLevels.load();
};

using Clock = std::chrono::steady_clock;

TEST_F(LookUpPositionOnlineTest, TakesAndReleasesTheSlot) {
    TSearchFixture f;
    TChessboard& node = f.SetRoot("7k/8/6K1/8/8/8/8/R7 w - - 0 1", 5);
    LichessLevels.store(1);
    EXPECT_EQ(LookUpPositionOnline(node), 0);
    EXPECT_EQ(g_nLiChessLookupSlot.load(), 0u); // released once by the query
    EXPECT_TRUE(TryTakeLiChessLookupSlot());
    EXPECT_FALSE(TryTakeLiChessLookupSlot()); // one lookup at a time
}

// With the slot held, a position that is not to be asked answers 0 at once,
// and one that is to be asked waits about 1.5 s and gives up (255).
TEST_F(LookUpPositionOnlineTest, AsksOnlyAllowedSmallPositions) {
    TSearchFixture f;
    ASSERT_TRUE(TryTakeLiChessLookupSlot());
    const uint64_t givenUp = g_nLiChessLookupsGivenUp.load();
    auto quick = [&](TChessboard& node) {
        const auto start = Clock::now();
        EXPECT_EQ(LookUpPositionOnline(node), 0);
        EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(500));
    };
    LichessLevels.store(1);
    TChessboard& eight = f.SetRoot("7k/pppppp2/8/8/8/8/8/K7 w - - 0 1", 5);
    quick(eight);
    TChessboard& seven = f.SetRoot("7k/ppppp3/8/8/8/8/8/K7 w - - 0 1", 5);
    LichessLevels.store(-1);
    f.problem.m_shLichessLevels = -1;
    quick(seven);
    f.problem.m_shLichessLevels = 0;
    quick(seven);
    EXPECT_EQ(g_nLiChessLookupsGivenUp.load(), givenUp);

    f.problem.m_shLichessLevels = 2; // the problem's own levels allow it
    const auto start = Clock::now();
    EXPECT_EQ(LookUpPositionOnline(seven), 255);
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(1400));
    EXPECT_EQ(g_nLiChessLookupsGivenUp.load(), givenUp + 1);
    EXPECT_EQ(g_nLiChessLookupSlot.load(), 1u); // still the holder's
}

} // namespace

}  // namespace search_ordering_tablebase_moves_test

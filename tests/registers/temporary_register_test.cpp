#include <algorithm>
#include <map>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "problems/problem.h"
#include "registers/register_boards.h"
#include "registers/temporary_register.h"
#include "services/options.h"
#include "support/recording_prompt.h"

namespace registers_temporary_register_test {

namespace {

struct MainStore : ::testing::Test {
    MainStore() { store.Resize(64, false); }
    uint8_t Find(const TChessboard& b, uint16_t plies) { return store.Find(plies, b.m_aBoard, GetChessboardHash(b.m_aBoard)); }
    uint8_t Bounded(const TChessboard& b, uint16_t plies, uint16_t bound) {
        return store.FindBounded(plies, bound, b.m_aBoard, GetChessboardHash(b.m_aBoard));
    }
    TMateCounts Counts(const TChessboard& b) {
        TMateCounts c{0xFFFF, 0xFFFF};
        store.GetCounts(b.m_aBoard, c);
        return c;
    }
    TTemporaryChessboardRegister<0> store;
};

TEST(ChessboardHash, IsTheWeightedSumOfTheSquares) {
    uint8_t board[64] = {};
    EXPECT_EQ(GetChessboardHash(board), 0u);
    board[0] = 1;
    board[63] = 0x81;
    EXPECT_EQ(GetChessboardHash(board), 1u + 0x81u * 64 * 64);
}

// Boards that differ only in where the officers stand (codes that are
// multiples of four) agree in the hash's two low bits; their shards must
// still spread over most of the shard locks, or the search's look-ups would
// queue behind a few of them.
TEST(HashBucketStore, BoardsThatDifferInOfficersSpreadOverTheShards) {
    using TStore = TTemporaryChessboardRegister<0>;
    constexpr uint32_t BUCKETS = 16384;
    const uint8_t officers[4] = {WQ, WR, BB, BN};
    std::vector<bool> used(TStore::STORE_SHARDS);
    uint32_t x = 12345;
    for (int k = 0; k < 4000; ++k) {
        uint8_t board[64] = {};
        board[4] = WK;
        board[60] = BK;
        board[12] = WP;
        board[52] = BP;
        for (uint8_t man : officers) {
            x = x * 1103515245u + 12345u;
            uint32_t sq = (x >> 16) % 64;
            if (!board[sq]) board[sq] = man;
        }
        uint32_t shard = TStore::ShardOfBucket(GetChessboardHash(board) & (BUCKETS - 1));
        ASSERT_LT(shard, TStore::STORE_SHARDS);
        used[shard] = true;
    }
    EXPECT_GE(std::count(used.begin(), used.end(), true), int(TStore::STORE_SHARDS * 3 / 4));
}

// Crowded buckets against a plain map of every board: random merges,
// removals and look-ups on a store of four buckets, with several hundred
// boards a bucket so that blocks grow and boards share tags.
TEST(HashBucketStore, CrowdedBucketsAgreeWithAPlainMap) {
    TTemporaryChessboardRegister<1> store;
    store.Resize(4, false);
    std::map<TChessboardRegisterItem, TMateCounts> plain;
    constexpr uint32_t BOARDS = 3000;
    std::mt19937 random(81);
    auto check = [&](uint32_t seed) {
        TChessboard b = RegisterBoard(seed);
        TMateCounts got{};
        auto it = plain.find(TChessboardRegisterItem::FromBoard(b.m_aBoard));
        ASSERT_EQ(store.GetCounts(b.m_aBoard, got), it != plain.end()) << seed;
        if (it == plain.end()) return;
        EXPECT_EQ(got.m_nMate, it->second.m_nMate) << seed;
        EXPECT_EQ(got.m_nNoMate, it->second.m_nNoMate) << seed;
    };
    for (int round = 0; round < 3; ++round) {
        for (int k = 0; k < 12000; ++k) {
            const uint32_t seed = random() % BOARDS;
            const uint16_t plies = uint16_t(5 + 2 * (random() % 6));
            const bool mate = random() % 2 == 0;
            TChessboard b = RegisterBoard(seed);
            store.InsertBoard(plies, b.m_aBoard, mate);
            TMateCounts& c = plain[TChessboardRegisterItem::FromBoard(b.m_aBoard)];
            uint16_t& count = mate ? c.m_nMate : c.m_nNoMate;
            count = std::max(count, plies);
        }
        ASSERT_EQ(store.GetElementsIn(), plain.size());
        size_t held = 0;
        for (uint32_t b = 0; b < store.m_Store.m_nBucketCount; ++b) {
            ASSERT_TRUE(TRegisterCombinedMap::IsMap(store.m_Store.m_pBuckets[b].m_nWord));
            held += TRegisterCombinedMap::BucketSize(store.m_Store.m_pBuckets[b].m_nWord);
        }
        EXPECT_EQ(held, plain.size());
        for (uint32_t seed = 0; seed < BOARDS + 50; ++seed) check(seed);
        // Removal keeps the others, and what it removes is gone.
        const uint16_t maxMate = uint16_t(7 + 2 * round), maxNoMate = 9;
        size_t doomed = 0;
        for (auto it = plain.begin(); it != plain.end();) {
            if (it->second.m_nMate <= maxMate && it->second.m_nNoMate <= maxNoMate) {
                it = plain.erase(it);
                ++doomed;
            } else {
                ++it;
            }
        }
        EXPECT_EQ(store.RemoveNMovers(maxMate, maxNoMate), doomed);
        store.m_nItems -= uint32_t(doomed);
        for (uint32_t seed = 0; seed < BOARDS; ++seed) check(seed);
    }
}

// The filter beside each bucket word: after insertions and removals in
// buckets of both forms it holds exactly the bits of the boards held, so a
// look-up that trusts it misses no board and, after a removal, skips the
// bucket again for the boards that went.
TEST(HashBucketStore, BucketFiltersHoldTheBitsOfTheBoardsHeld) {
    TTemporaryChessboardRegister<0> store;
    store.Resize(512, false);
    std::map<TChessboardRegisterItem, TMateCounts> plain;
    constexpr uint32_t BOARDS = 2500;
    std::mt19937 random(88);
    auto filtersExact = [&] {
        size_t arrays = 0, maps = 0;
        for (uint32_t b = 0; b < store.m_Store.m_nBucketCount; ++b) {
            const auto& slot = store.m_Store.m_pBuckets[b];
            ASSERT_EQ(slot.m_nFilter, TRegisterCombinedMap::FilterOf(slot.m_nWord)) << b;
            if (slot.m_nWord) (TRegisterCombinedMap::IsMap(slot.m_nWord) ? maps : arrays) += 1;
        }
        EXPECT_GT(arrays, 0u);
        EXPECT_GT(maps, 0u);
    };
    for (int round = 0; round < 3; ++round) {
        for (int k = 0; k < 6000; ++k) {
            const uint32_t seed = random() % BOARDS;
            const uint16_t plies = uint16_t(5 + 2 * (random() % 5));
            TChessboard b = RegisterBoard(seed);
            store.InsertBoard(plies, b.m_aBoard, false);
            TMateCounts& c = plain[TChessboardRegisterItem::FromBoard(b.m_aBoard)];
            c.m_nNoMate = std::max(c.m_nNoMate, plies);
        }
        filtersExact();
        const uint16_t maxNoMate = uint16_t(7 + 2 * round);
        size_t doomed = 0;
        for (auto it = plain.begin(); it != plain.end();) {
            if (it->second.m_nNoMate <= maxNoMate) {
                it = plain.erase(it);
                ++doomed;
            } else {
                ++it;
            }
        }
        EXPECT_EQ(store.RemoveNMovers(0, maxNoMate), doomed);
        store.m_nItems -= uint32_t(doomed);
        filtersExact();
        for (uint32_t seed = 0; seed < BOARDS; ++seed) {
            TChessboard b = RegisterBoard(seed);
            auto it = plain.find(TChessboardRegisterItem::FromBoard(b.m_aBoard));
            const uint8_t want = it == plain.end() ? REG_UNKNOWN : REG_NO_MATE;
            EXPECT_EQ(store.Find(5, b.m_aBoard, GetChessboardHash(b.m_aBoard)), want) << seed;
        }
    }
    store.ClearStore(true);
    for (uint32_t b = 0; b < store.m_Store.m_nBucketCount; ++b) EXPECT_EQ(store.m_Store.m_pBuckets[b].m_nFilter, 0u);
}

TEST_F(MainStore, MateAnswersForLongerCountsAndBoundedForShorter) {
    TChessboard b = RegisterBoard(1);
    store.Insert(5, b, true);
    EXPECT_EQ(Find(b, 5), REG_MATE);
    EXPECT_EQ(Find(b, 7), REG_MATE);
    EXPECT_EQ(Find(b, 9), REG_MATE);
    EXPECT_EQ(Find(b, 3), REG_UNKNOWN);
    EXPECT_EQ(Bounded(b, 3, 3), REG_MATE_LONGER);
    EXPECT_EQ(Bounded(b, 1, 3), REG_UNKNOWN);
    EXPECT_EQ(Bounded(b, 7, 3), REG_MATE);
    EXPECT_EQ(Find(RegisterBoard(2), 5), REG_UNKNOWN);
}

TEST_F(MainStore, NoMateAnswersForShorterCounts) {
    TChessboard b = RegisterBoard(3);
    store.Insert(7, b, false);
    EXPECT_EQ(Find(b, 7), REG_NO_MATE);
    EXPECT_EQ(Find(b, 1), REG_NO_MATE);
    EXPECT_EQ(Find(b, 9), REG_UNKNOWN);
    store.Insert(11, b, true);
    EXPECT_EQ(Find(b, 11), REG_MATE);
    EXPECT_EQ(Find(b, 9), REG_UNKNOWN);
}

TEST_F(MainStore, CoherenceIsRepairedOrReported) {
    // Mate in 3 stored, then "no mate within 5" at stage 0 outside safe mode.
    TChessboard b = RegisterBoard(4);
    store.Insert(3, b, true);
    store.Insert(5, b, false);
    EXPECT_EQ(Counts(b).m_nMate, 3);
    EXPECT_EQ(Counts(b).m_nNoMate, 1);

    TChessboard c = RegisterBoard(5);
    store.Insert(7, c, true);
    store.Insert(9, c, false);
    EXPECT_EQ(Counts(c).m_nMate, 7);
    EXPECT_EQ(Counts(c).m_nNoMate, 5);

    // At relaxation stage 2 the contradiction is kept and shown.
    RecordingPrompt prompt;
    TChessboard d = RegisterBoard(6, 2);
    store.Insert(7, d, true);
    store.Insert(9, d, false);
    EXPECT_EQ(Counts(d).m_nMate, 7);
    EXPECT_EQ(Counts(d).m_nNoMate, 9);
    ASSERT_EQ(prompt.m_Texts.size(), 1u);
    EXPECT_EQ(prompt.m_Captions[0], "Error");
    EXPECT_NE(prompt.m_Texts[0].find("\n\nnMoves=9, bThereIsMate=0\nMovesMate=7, MovesNoMate=9"), std::string::npos)
        << prompt.m_Texts[0];
    EXPECT_EQ(prompt.m_Texts[0].rfind("4k3/", 0), 0u) << "the text starts with the piece placement";
    // An incoherent entry answers "no mate".
    EXPECT_EQ(Find(d, 9), REG_NO_MATE);
    EXPECT_EQ(Find(d, 7), REG_NO_MATE);

    // In safe mode even stage 0 keeps and shows the contradiction.
    TChessProblem problem;
    problem.m_bSafeMode = 1;
    TChessboard g = RegisterBoard(9);
    g.m_pProblem = &problem;
    store.Insert(3, g, true);
    store.Insert(5, g, false);
    EXPECT_EQ(Counts(g).m_nNoMate, 5);
    EXPECT_EQ(prompt.m_Texts.size(), 2u);

    // With the check switched off nothing is shown.
    CheckTempRegCoherency = 0;
    TChessboard e = RegisterBoard(7, 2);
    store.Insert(3, e, true);
    store.Insert(5, e, false);
    CheckTempRegCoherency = 1;
    EXPECT_EQ(Counts(e).m_nNoMate, 5);
    EXPECT_EQ(prompt.m_Texts.size(), 2u);

    // The loader's insertion always repairs.
    TChessboard f = RegisterBoard(8);
    store.InsertBoard(5, f.m_aBoard, true);
    store.InsertBoard(5, f.m_aBoard, false);
    EXPECT_EQ(Counts(f).m_nNoMate, 3);
}

TEST(HashBucketStore, NinthBoardTurnsTheBucketIntoAMap) {
    TTemporaryChessboardRegister<0> store;
    store.Resize(1, false);
    for (uint32_t k = 0; k < 10; ++k) {
        TChessboard b = RegisterBoard(100 + k);
        store.Insert(uint16_t(5 + 2 * (k % 3)), b, true);
        bool map = TRegisterCombinedMap::IsMap(store.m_Store.m_pBuckets[0].m_nWord);
        EXPECT_EQ(map, k >= 8) << "after board " << k + 1;
    }
    EXPECT_EQ(store.GetElementsIn(), 10u);
    for (uint32_t k = 0; k < 10; ++k) {
        TChessboard b = RegisterBoard(100 + k);
        EXPECT_EQ(store.Find(9, b.m_aBoard, GetChessboardHash(b.m_aBoard)), REG_MATE) << k;
    }
}

// A bucket's block grows with its boards and turns into a map at the ninth:
// after every insertion, merge and removal the walk (the order the files are
// written in) gives the boards in insertion order with their counts.
TEST(HashBucketStore, GrowingBucketsKeepTheirBoardsInInsertionOrder) {
    TTemporaryChessboardRegister<0> store;
    store.Resize(1, false);
    std::vector<std::pair<uint32_t, TMateCounts>> held;  // seed, counts
    auto walkAgrees = [&](const char* when) {
        std::vector<std::pair<TChessboardRegisterItem, TMateCounts>> walked;
        TRegisterCombinedMap::ForEachInBucket(store.m_Store.m_pBuckets[0].m_nWord,
                                              [&](const uint8_t* board, const TMateCounts& c) {
                                                  walked.emplace_back(TChessboardRegisterItem::FromBoard(board), c);
                                              });
        ASSERT_EQ(walked.size(), held.size()) << when;
        for (size_t i = 0; i < held.size(); ++i) {
            EXPECT_TRUE(walked[i].first == TChessboardRegisterItem::FromBoard(RegisterBoard(held[i].first).m_aBoard))
                << when << ", entry " << i;
            EXPECT_EQ(walked[i].second.m_nMate, held[i].second.m_nMate) << when << ", entry " << i;
            EXPECT_EQ(walked[i].second.m_nNoMate, held[i].second.m_nNoMate) << when << ", entry " << i;
        }
        EXPECT_EQ(store.GetElementsIn(), held.size()) << when;
    };
    for (uint32_t k = 0; k < 6; ++k) {
        const uint16_t plies = uint16_t(5 + 2 * k);
        store.Insert(plies, RegisterBoard(300 + k), true);
        held.push_back({300 + k, {plies, 0}});
        walkAgrees("insertion");
        // The boards moved by a growth are found and merged in place.
        for (auto& [seed, c] : held) store.Insert(3, RegisterBoard(seed), false);
        for (auto& [seed, c] : held) c.m_nNoMate = 3;
        walkAgrees("merge");
    }
    // Removal leaves the block's room; new boards fill it and grow it again.
    store.m_bStoreShortResults = 1;
    EXPECT_EQ(store.RemoveNMovers(7, 3), 2u);
    store.m_nItems -= 2;
    held.erase(held.begin(), held.begin() + 2);
    walkAgrees("removal");
    for (uint32_t k = 0; k < 8; ++k) {
        store.Insert(9, RegisterBoard(400 + k), false);
        held.push_back({400 + k, {0, 9}});
        EXPECT_EQ(TRegisterCombinedMap::IsMap(store.m_Store.m_pBuckets[0].m_nWord), held.size() > 8) << held.size();
        walkAgrees("refill");
    }
}

// In a map bucket a repeated board merges into its entry (the least mate, the
// greatest no-mate) and never adds one, whichever order the boards come in.
TEST(HashBucketStore, MapBucketMergesRepeatedBoards) {
    TTemporaryChessboardRegister<0> store;
    store.Resize(1, false);
    constexpr uint32_t BOARDS = 14;
    auto seed = [](uint32_t k) { return 7000 + (k * 5) % BOARDS; };  // a shuffled order
    for (uint32_t k = 0; k < BOARDS; ++k) store.Insert(9, RegisterBoard(seed(k)), true);
    ASSERT_TRUE(TRegisterCombinedMap::IsMap(store.m_Store.m_pBuckets[0].m_nWord));
    for (uint32_t k = 0; k < BOARDS; ++k) {
        store.Insert(7, RegisterBoard(seed(BOARDS - 1 - k)), true);
        store.Insert(11, RegisterBoard(seed(k)), true);
        store.Insert(3, RegisterBoard(seed(k)), false);
    }
    EXPECT_EQ(store.GetElementsIn(), BOARDS);
    for (uint32_t k = 0; k < BOARDS; ++k) {
        TMateCounts c{};
        ASSERT_TRUE(store.GetCounts(RegisterBoard(seed(k)).m_aBoard, c)) << k;
        EXPECT_EQ(c.m_nMate, 7) << k;
        EXPECT_EQ(c.m_nNoMate, 3) << k;
    }
    EXPECT_EQ(TRegisterCombinedMap::BucketSize(store.m_Store.m_pBuckets[0].m_nWord), BOARDS);
}

TEST(HashBucketStore, ShortResultsOffIgnoresThreePliesAndFewer) {
    TTemporaryChessboardRegister<0> store;
    store.Resize(16, false);
    store.m_bStoreShortResults = 0;
    for (uint16_t plies = 1; plies <= 5; ++plies) store.Insert(plies, RegisterBoard(plies), plies % 2 == 1);
    store.InsertBoard(3, RegisterBoard(20).m_aBoard, true);
    EXPECT_EQ(store.GetElementsIn(), 2u);
}

TEST(HashBucketStore, RemoveNMoversTakesNeighboursInOneArray) {
    TTemporaryChessboardRegister<0> store;
    store.Resize(1, false);
    store.Insert(3, RegisterBoard(1), true);
    store.Insert(1, RegisterBoard(2), true);
    store.Insert(5, RegisterBoard(3), true);
    store.Insert(3, RegisterBoard(4), false);
    store.Insert(7, RegisterBoard(5), false);
    EXPECT_EQ(store.RemoveNMovers(3, 3), 3u);
    auto* array = TRegisterCombinedMap::AsArray(store.m_Store.m_pBuckets[0].m_nWord);
    ASSERT_EQ(array->m_nCount, 2u);
    EXPECT_EQ(array->Entries()[0].m_Counts.m_nMate, 5);
    EXPECT_EQ(array->Entries()[1].m_Counts.m_nNoMate, 7);
}

TEST(HashBucketStore, SubregisterKeepsTheGreatestMateAndIgnoresItInFind) {
    TTemporaryChessboardRegister<1> sub;
    sub.Resize(16, false);
    TChessboard b = RegisterBoard(9);
    uint32_t hash = GetChessboardHash(b.m_aBoard);
    sub.InsertBoard(5, b.m_aBoard, true);
    sub.InsertBoard(9, b.m_aBoard, true);
    TMateCounts c{};
    ASSERT_TRUE(sub.GetCounts(b.m_aBoard, c));
    EXPECT_EQ(c.m_nMate, 9);
    EXPECT_EQ(sub.Find(9, b.m_aBoard, hash), REG_UNKNOWN);
    EXPECT_EQ(sub.FindBounded(5, 9, b.m_aBoard, hash), REG_MATE);
    EXPECT_EQ(sub.FindBounded(5, 11, b.m_aBoard, hash), REG_NO_MATE);
    sub.InsertBoard(7, b.m_aBoard, false);
    EXPECT_EQ(sub.Find(7, b.m_aBoard, hash), REG_NO_MATE);
}

TEST(HashBucketStore, ResizeDropsEntriesOnlyWhenAsked) {
    TTemporaryChessboardRegister<0> store;
    store.Resize(16, false);
    store.Insert(5, RegisterBoard(1), true);
    store.Resize(16, true);
    EXPECT_EQ(store.GetElementsIn(), 1u);
    store.Resize(16, false);
    EXPECT_EQ(store.GetElementsIn(), 0u);
    store.Insert(5, RegisterBoard(1), true);
    store.Resize(32, true);
    EXPECT_EQ(store.GetElementsIn(), 0u);
    store.ClearStore(false);
    EXPECT_EQ(store.m_Store.m_pBuckets, nullptr);
    // A store without buckets answers and stores nothing.
    store.Insert(5, RegisterBoard(1), true);
    EXPECT_EQ(store.Find(5, RegisterBoard(1).m_aBoard, GetChessboardHash(RegisterBoard(1).m_aBoard)), REG_UNKNOWN);
}

} // namespace

}  // namespace registers_temporary_register_test

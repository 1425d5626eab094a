#include <atomic>
#include <cstring>
#include <map>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/system.h"
#include "registers/aggregated_register.h"
#include "registers/register_boards.h"

namespace registers_aggregated_register_test {

namespace {

constexpr uint32_t LO = 0x1234, HI = 7;

struct Aggregated : ::testing::Test {
    Aggregated() {
        reg.SetCapacity(64, true);
        reg.m_nCapacity = 1000000;
    }
    // Lets the next clean-up run at once.
    void AllowCleanup() { reg.m_nLastCleanupTick = 0; }
    TAggregatedTemporaryChessboardRegister reg;
};

TEST_F(Aggregated, DoubtfulResultsHoldOnlyForTheirSetting) {
    TChessboard b = RegisterBoard(1);
    reg.AddToSubregister(5, b.m_aBoard, LO, HI);
    EXPECT_EQ(reg.Find(5, b.m_aBoard, LO, HI), REG_DOUBTFUL);
    EXPECT_EQ(reg.Find(3, b.m_aBoard, LO, HI), REG_DOUBTFUL);
    EXPECT_EQ(reg.Find(7, b.m_aBoard, LO, HI), REG_UNKNOWN);
    EXPECT_EQ(reg.Find(5, b.m_aBoard, LO + 1, HI), REG_UNKNOWN);
    EXPECT_EQ(reg.FindInSubregister(5, 5, b.m_aBoard, LO, HI), REG_NO_MATE);
    EXPECT_EQ(reg.FindInSubregister(5, 5, b.m_aBoard, LO, HI + 1), REG_DOUBTFUL);
    EXPECT_EQ(reg.GetDoubtfulElementsIn(), 1u);
    EXPECT_EQ(reg.GetElementsIn(), 1u);
    // Once the main store knows the position, every setting answers from it.
    reg.Add(5, b, true);
    EXPECT_EQ(reg.Find(5, b.m_aBoard, LO, HI), REG_MATE);
    EXPECT_EQ(reg.Find(5, b.m_aBoard, 99, 99), REG_MATE);
    EXPECT_EQ(reg.FindBounded(3, 3, b.m_aBoard, 99, 99), REG_MATE_LONGER);
    EXPECT_EQ(reg.FindBounded(3, 5, b.m_aBoard, LO, HI), REG_DOUBTFUL);
}

TEST_F(Aggregated, ReferencesKeepASubregisterUntilTheLastRemoval) {
    reg.AddToSubregister(5, RegisterBoard(1).m_aBoard, LO, HI);
    reg.AddToSubregister(7, RegisterBoard(2).m_aBoard, LO, HI);
    reg.AddDoubtfulReference(LO, HI);
    reg.AddDoubtfulReference(LO, HI);
    EXPECT_EQ(reg.RemoveDoubtful(LO, HI), 0u);
    EXPECT_EQ(reg.RemoveDoubtful(LO, HI), 0u);
    EXPECT_EQ(reg.GetDoubtfulElementsIn(), 2u);
    EXPECT_EQ(reg.RemoveDoubtful(LO, HI), 2u);
    EXPECT_EQ(reg.GetDoubtfulElementsIn(), 0u);
    ASSERT_NE(reg.Subregister(SubregisterKey(LO, HI)), nullptr) << "the emptied sub-register stays";
    EXPECT_EQ(reg.Subregister(SubregisterKey(LO, HI))->GetElementsIn(), 0u);
    EXPECT_EQ(reg.Find(5, RegisterBoard(1).m_aBoard, LO, HI), REG_UNKNOWN);
}

TEST_F(Aggregated, ShortestKnownMateStepsDownByTwo) {
    TChessboard b = RegisterBoard(3);
    reg.Add(5, b, true);
    EXPECT_EQ(reg.FindShortestKnownMate(9, b.m_aBoard, LO, HI), 5);
    EXPECT_EQ(reg.FindShortestKnownMate(9, RegisterBoard(4).m_aBoard, LO, HI), -2);
    reg.AddToSubregister(5, RegisterBoard(4).m_aBoard, LO, HI);
    EXPECT_EQ(reg.FindShortestKnownMate(5, RegisterBoard(4).m_aBoard, LO, HI), -1);
    reg.Add(1, RegisterBoard(5), true);
    EXPECT_EQ(reg.FindShortestKnownMate(9, RegisterBoard(5).m_aBoard, LO, HI), 1);
}

TEST_F(Aggregated, ClearMinusOneRemovesOnlyTheSubregisters) {
    reg.Add(5, RegisterBoard(1), true);
    reg.AddToSubregister(5, RegisterBoard(2).m_aBoard, LO, HI);
    reg.AddToSubregister(5, RegisterBoard(2).m_aBoard, LO + 1, HI);
    reg.Clear(-1);
    EXPECT_EQ(reg.GetDoubtfulElementsIn(), 0u);
    EXPECT_TRUE(reg.m_Subregisters.empty());
    EXPECT_EQ(reg.Find(5, RegisterBoard(1).m_aBoard, LO, HI), REG_MATE);
    reg.Clear(1);
    EXPECT_EQ(reg.GetElementsIn(), 0u);
    EXPECT_NE(reg.m_Store.m_pBuckets, nullptr);
    reg.Clear(0);
    EXPECT_EQ(reg.m_Store.m_pBuckets, nullptr);
}

TEST_F(Aggregated, CapacityZeroStoresNothing) {
    reg.m_nCapacity = 0;
    reg.Add(5, RegisterBoard(1), true);
    reg.AddToSubregister(5, RegisterBoard(1).m_aBoard, LO, HI);
    EXPECT_EQ(reg.GetElementsIn(), 0u);
}

TEST_F(Aggregated, CleanupIsRateLimitedAndSkipsInBigModeWhenRoomIsLeft) {
    for (uint32_t k = 0; k < 50; ++k) reg.Add(3, RegisterBoard(k), true);
    reg.m_nCapacity = 60;
    reg.m_nLastCleanupTick = platform::TickCount64() + 100000;
    reg.EmptySomeDataWhenRegisterFull(false);
    EXPECT_EQ(reg.GetElementsIn(), 50u) << "a clean-up right after another does nothing";
    AllowCleanup();
    reg.m_nCapacity = 1000;
    reg.EmptySomeDataWhenRegisterFull(true);
    EXPECT_EQ(reg.GetElementsIn(), 50u) << "big mode with more than a quarter free does nothing";
    reg.EmptySomeDataWhenRegisterFull(false);
    EXPECT_EQ(reg.GetElementsIn(), 0u);
    EXPECT_EQ(reg.m_bStoreShortResults.load(), 0) << "too little freed: short results are no longer stored";
}

// A register above its capacity has no free space: the clean-up goes on past
// the pair (5, 4) until a fifth of the capacity is free.
TEST_F(Aggregated, OverCapacityRegisterCleansBeyondTheFirstPair) {
    for (uint32_t k = 0; k < 3000; ++k) reg.Add(uint16_t(5 + 2 * (k % 3)), RegisterBoard(k), k % 2 == 0);
    for (uint32_t k = 0; k < 4000; ++k) reg.Add(uint16_t(11), RegisterBoard(100000 + k), true);
    ASSERT_EQ(reg.GetElementsIn(), 7000u);
    reg.m_nCapacity = 5000;
    reg.m_bStoreShortResults = 0;
    AllowCleanup();
    reg.EmptySomeDataWhenRegisterFull(false);
    EXPECT_EQ(reg.GetElementsIn(), 4000u) << "the 5-, 7- and 9-ply entries go, the 11-ply ones stay";
    EXPECT_EQ(reg.Find(11, RegisterBoard(100000).m_aBoard, 0, 0), REG_MATE);
    EXPECT_EQ(reg.Find(9, RegisterBoard(2).m_aBoard, 0, 0), REG_UNKNOWN);

    // Big mode on an over-full register is not skipped.
    reg.m_nCapacity = 100;
    AllowCleanup();
    reg.EmptySomeDataWhenRegisterFull(true);
    EXPECT_EQ(reg.GetElementsIn(), 0u);
}

TEST_F(Aggregated, SwapExchangesContentsBothWays) {
    TAggregatedTemporaryChessboardRegister other;
    other.SetCapacity(16, true);
    reg.Add(5, RegisterBoard(1), true);
    reg.AddToSubregister(5, RegisterBoard(2).m_aBoard, LO, HI);
    reg.AddDoubtfulReference(LO, HI);
    reg.SwapTemporaryContents(other);
    EXPECT_EQ(reg.GetElementsIn(), 0u);
    EXPECT_EQ(other.Find(5, RegisterBoard(1).m_aBoard, 0, 0), REG_MATE);
    EXPECT_EQ(other.Find(5, RegisterBoard(2).m_aBoard, LO, HI), REG_DOUBTFUL);
    reg.Swap(other);
    EXPECT_EQ(reg.Find(5, RegisterBoard(1).m_aBoard, 0, 0), REG_MATE);
    EXPECT_EQ(other.GetElementsIn(), 0u);
    reg.Swap(other);
    EXPECT_EQ(reg.Find(5, RegisterBoard(1).m_aBoard, 0, 0), REG_UNKNOWN);
    EXPECT_EQ(reg.m_DoubtfulReferences.count(SubregisterKey(LO, HI)), 0u);
    reg.SwapTemporaryContents(other);
    EXPECT_EQ(reg.m_DoubtfulReferences.count(SubregisterKey(LO, HI)), 1u);
}

// Eight threads store and look up boards of their own and boards they share,
// with a few buckets so that arrays turn into maps while others read them.
TEST(AggregatedConcurrency, NoEntryIsLostAndNoAnswerIsForAnotherBoard) {
    TAggregatedTemporaryChessboardRegister reg;
    reg.SetCapacity(16, true);
    reg.m_nCapacity = 1000000;
    constexpr int THREADS = 8, OWN = 400, SHARED = 200;
    // Own boards of thread t: mate in 2t+1... fixed per board; shared boards:
    // mate in 5 from every thread, no mate within 3 in a sub-register.
    auto own = [](int t, int i) { return RegisterBoard(uint32_t(t * 100000 + i) * 2654435761u); };
    auto shared = [](int i) { return RegisterBoard(uint32_t(900000 + i) * 40503u); };
    auto mateOf = [](int t, int i) { return uint16_t(1 + 2 * ((t + i) % 7)); };
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < OWN; ++i) {
                TChessboard b = own(t, i);
                const uint32_t hash = GetChessboardHash(b.m_aBoard);
                // Before this thread stores it, no one knows it.
                if (reg.Find(21, b.m_aBoard, uint32_t(t), 0, hash) != REG_UNKNOWN) ++wrong;
                reg.Add(mateOf(t, i), b, true, hash);
                if (reg.Find(mateOf(t, i), b.m_aBoard, uint32_t(t), 0, hash) != REG_MATE) ++wrong;
                if (i % 4 == 0) reg.AddToSubregister(9, b.m_aBoard, uint32_t(t), 1);
                TChessboard s = shared(i % SHARED);
                reg.Add(5, s, true);
                uint8_t r = reg.Find(5, s.m_aBoard, 0, 0);
                if (r != REG_MATE) ++wrong;
                reg.AddToSubregister(3, s.m_aBoard, 77, 77);
                uint8_t d = reg.Find(3, s.m_aBoard, 77, 77);
                if (d != REG_MATE && d != REG_DOUBTFUL) ++wrong;
            }
        });
    for (auto& th : threads) th.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(reg.GetElementsIn() - reg.GetDoubtfulElementsIn(), uint32_t(THREADS * OWN + SHARED));
    for (int t = 0; t < THREADS; ++t)
        for (int i = 0; i < OWN; ++i) {
            TChessboard b = own(t, i);
            ASSERT_EQ(reg.FindShortestKnownMate(21, b.m_aBoard, uint32_t(t), 0), mateOf(t, i)) << t << " " << i;
            if (i % 4 == 0) {
                TChessboard mirror = b;
                EXPECT_EQ(reg.FindInSubregister(9, 9, mirror.m_aBoard, uint32_t(t), 1), REG_NO_MATE);
            }
        }
}

// Look-ups skip the store lock and rely on the register lock, so a removal
// sweep must hold that one: readers probe entries the sweep keeps while one
// thread stores short mates and sweeps them out again, with buckets crowded
// into maps (4 buckets) and with array buckets that close gaps (256).
TEST(AggregatedConcurrency, RemovalSweepsNeverHideAKeptEntryFromReaders) {
    constexpr int READERS = 7, KEPT = 300, SWEPT = 300, ROUNDS = 60;
    auto kept = [](int i) { return RegisterBoard(uint32_t(i) * 2654435761u + 5); };
    auto swept = [](int i) { return RegisterBoard(uint32_t(i + 100000) * 2246822519u + 3); };
    for (uint32_t buckets : {4u, 256u}) {
        TAggregatedTemporaryChessboardRegister reg;
        reg.SetCapacity(buckets, true);
        reg.m_nCapacity = 1000000;
        for (int i = 0; i < KEPT; ++i) reg.Add(9, kept(i), true);
        reg.AddToSubregister(9, kept(0).m_aBoard, LO, HI);
        std::atomic<bool> done{false};
        std::atomic<int> wrong{0};
        std::vector<std::thread> readers;
        for (int t = 0; t < READERS; ++t)
            readers.emplace_back([&, t] {
                for (int i = t; !done.load(std::memory_order_relaxed); i = (i + 7) % (KEPT + SWEPT)) {
                    if (i < KEPT) {
                        TChessboard b = kept(i);
                        if (reg.Find(9, b.m_aBoard, LO, HI) != REG_MATE) ++wrong;
                        if (reg.FindBounded(7, 5, b.m_aBoard, LO, HI) != REG_MATE_LONGER) ++wrong;
                    } else {
                        uint8_t r = reg.Find(3, swept(i - KEPT).m_aBoard, LO, HI);
                        if (r != REG_MATE && r != REG_UNKNOWN) ++wrong;
                    }
                }
            });
        for (int round = 0; round < ROUNDS; ++round) {
            for (int i = 0; i < SWEPT; ++i) reg.Add(3, swept(i), true);
            reg.RemoveNMovers(3);
        }
        done = true;
        for (auto& th : readers) th.join();
        EXPECT_EQ(wrong.load(), 0) << buckets << " buckets";
        EXPECT_EQ(reg.GetElementsIn() - reg.GetDoubtfulElementsIn(), uint32_t(KEPT));
    }
}

// Walks of the whole store (the file writer's) hold the store lock
// exclusively while other threads insert under its shared hold: every record
// a walk writes is a board stored with its own counts, never one caught
// between a block's growth and its release, and no board is lost.
TEST(AggregatedConcurrency, StoreWalksNeverMeetAnInsertionHalfDone) {
    constexpr int THREADS = 6, BOARDS = 500;
    auto board = [](int t, int i) { return RegisterBoard(uint32_t(t * 10000 + i) * 2654435761u + 11); };
    auto plies = [](int t, int i) { return uint16_t(5 + 2 * ((t + i) % 4)); };
    std::map<TChessboardRegisterItem, uint16_t> truth;
    for (int t = 0; t < THREADS; ++t)
        for (int i = 0; i < BOARDS; ++i) truth[TChessboardRegisterItem::FromBoard(board(t, i).m_aBoard)] = plies(t, i);
    TTemporaryChessboardRegister<0> store;
    store.Resize(16, false);
    std::atomic<int> running{THREADS};
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < BOARDS; ++i) store.Insert(plies(t, i), board(t, i), true);
            running.fetch_sub(1);
        });
    std::vector<uint8_t> buffer(68 * THREADS * BOARDS + 68);
    int wrong = 0, walks = 0;
    while (running.load() > 0 || walks == 0) {
        for (uint16_t level = 5; level <= 11; level += 2) {
            uint64_t written = 0;
            store.SerializeExact(buffer.data(), buffer.size(), written, level);
            for (uint64_t at = 0; at < written; at += 68) {
                TMateCounts c;
                std::memcpy(&c.m_nMate, &buffer[at], 2);
                std::memcpy(&c.m_nNoMate, &buffer[at + 2], 2);
                auto it = truth.find(TChessboardRegisterItem::FromBoard(&buffer[at + 4]));
                if (it == truth.end() || c.m_nMate != level || it->second != level || c.m_nNoMate != 0) ++wrong;
            }
        }
        ++walks;
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(wrong, 0) << walks << " walks";
    EXPECT_EQ(store.GetElementsIn(), truth.size());
    for (const auto& [item, mate] : truth) {
        TMateCounts c{};
        ASSERT_TRUE(store.GetCounts(item.m_aBoard, c));
        EXPECT_EQ(c.m_nMate, mate);
    }
}

// Many threads store and probe one register at once, a few buckets deep so
// that arrays turn into maps under the readers. Every board has a true mate
// length: mates are stored at it or above, no-mates below it, so every answer
// given during the run can be checked against the truth, and the counts left
// at the end must equal those of the same stores made on one thread.
TEST(AggregatedConcurrency, EveryProbeAgreesWithTheOneThreadedReference) {
    constexpr int THREADS = 8, BOARDS = 600, STEPS = 6000;
    auto board = [](int i) { return RegisterBoard(uint32_t(i) * 2246822519u + 17); };
    auto mateLength = [](int i) { return uint16_t(3 + 2 * (i % 9)); };
    // The store a thread makes at one step: board, plies and whether it mates.
    struct TStore {
        int m_nBoard;
        uint16_t m_nPlies;
        bool m_bMate;
    };
    auto storeAt = [&](int t, int step) {
        uint32_t x = uint32_t(t * 7919 + step) * 2654435761u;
        // Boards at and above BOARDS - 50 are never stored: they must stay unknown.
        int i = int((x >> 8) % (BOARDS - 50));
        uint16_t length = mateLength(i);
        bool mate = (x & 3) != 0;
        uint16_t plies = mate ? uint16_t(length + 2 * ((x >> 4) % 3)) : uint16_t(1 + 2 * ((x >> 4) % (length / 2)));
        return TStore{i, plies, mate};
    };
    auto fresh = [](TAggregatedTemporaryChessboardRegister& r) {
        r.SetCapacity(16, true);
        r.m_nCapacity = 1000000;
    };
    TAggregatedTemporaryChessboardRegister reference;
    fresh(reference);
    for (int t = 0; t < THREADS; ++t)
        for (int step = 0; step < STEPS; ++step) {
            TStore s = storeAt(t, step);
            reference.Add(s.m_nPlies, board(s.m_nBoard), s.m_bMate);
        }

    TAggregatedTemporaryChessboardRegister reg;
    fresh(reg);
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t)
        threads.emplace_back([&, t] {
            for (int step = 0; step < STEPS; ++step) {
                TStore s = storeAt(t, step);
                TChessboard b = board(s.m_nBoard);
                reg.Add(s.m_nPlies, b, s.m_bMate);
                // Two probes after each store, of boards stored or not.
                for (int k = 0; k < 2; ++k) {
                    int i = int((uint32_t(step * 31 + t * 101 + k * 977) * 40503u >> 4) % BOARDS);
                    TChessboard p = board(i);
                    const uint32_t hash = GetChessboardHash(p.m_aBoard);
                    const uint16_t plies = uint16_t(1 + 2 * (step % 12));
                    const uint8_t r = reg.Find(plies, p.m_aBoard, 0, 0, hash);
                    const bool mates = plies >= mateLength(i);
                    if (r == REG_MATE ? !mates : r == REG_NO_MATE ? mates : r != REG_UNKNOWN) ++wrong;
                    if (i >= BOARDS - 50 && r != REG_UNKNOWN) ++wrong;
                    const uint8_t rb = reg.FindBounded(plies, 1, p.m_aBoard, 0, 0, hash);
                    if (rb == REG_MATE ? !mates : rb == REG_NO_MATE ? mates : rb == REG_MATE_LONGER ? false : rb != REG_UNKNOWN)
                        ++wrong;
                }
            }
        });
    for (auto& th : threads) th.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(reg.GetElementsIn(), reference.GetElementsIn());
    for (int i = 0; i < BOARDS; ++i) {
        TChessboard b = board(i);
        TMateCounts want{}, got{};
        const bool known = reference.GetCounts(b.m_aBoard, want);
        ASSERT_EQ(reg.GetCounts(b.m_aBoard, got), known) << i;
        if (!known) continue;
        EXPECT_EQ(got.m_nMate, want.m_nMate) << i;
        EXPECT_EQ(got.m_nNoMate, want.m_nNoMate) << i;
    }
}

// The searches of every thread store doubtful results into the sub-registers
// at once: each setting's sub-register is made by the first thread that
// needs it (all threads start on settings none has made yet), and each
// (setting, board) entry is counted once however many threads store it
// together. Afterwards every stored board is known in its setting alone and
// the doubtful count equals the distinct entries, as on one thread.
TEST(AggregatedConcurrency, SubregisterStoresFromManyThreadsMakeEachSettingOnceAndCountEachEntryOnce) {
    constexpr int THREADS = 8, SETTINGS = 6, BOARDS = 500, ROUNDS = 3;
    auto board = [](int i) { return RegisterBoard(uint32_t(i) * 2654435761u + 11); };
    for (uint32_t buckets : {4u, 1024u}) {
        TAggregatedTemporaryChessboardRegister reg;
        reg.SetCapacity(buckets, true);
        reg.m_nCapacity = 100000000;
        std::atomic<int> ready{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < THREADS; ++t)
            threads.emplace_back([&, t] {
                ready.fetch_add(1);
                while (ready.load() < THREADS) {
                }
                // Every thread stores every board of every setting, each in
                // its own order, three times over.
                for (int round = 0; round < ROUNDS; ++round)
                    for (int k = 0; k < SETTINGS * BOARDS; ++k) {
                        const int j = (k * 7 + t * 131 + round * 17) % (SETTINGS * BOARDS);
                        const int setting = j % SETTINGS, i = j / SETTINGS;
                        reg.AddToSubregister(9, board(i).m_aBoard, LO + uint32_t(setting), HI);
                    }
            });
        for (auto& th : threads) th.join();
        EXPECT_EQ(reg.GetDoubtfulElementsIn(), uint32_t(SETTINGS * BOARDS)) << buckets << " buckets";
        EXPECT_EQ(reg.m_Subregisters.size(), size_t(SETTINGS));
        for (int setting = 0; setting < SETTINGS; ++setting) {
            const auto* sub = reg.Subregister(SubregisterKey(LO + uint32_t(setting), HI));
            ASSERT_NE(sub, nullptr) << setting;
            EXPECT_EQ(sub->GetElementsIn(), uint32_t(BOARDS)) << setting;
            for (int i = 0; i < BOARDS; i += 7) {
                TChessboard b = board(i);
                EXPECT_EQ(reg.Find(9, b.m_aBoard, LO + uint32_t(setting), HI), REG_DOUBTFUL) << setting << " " << i;
                EXPECT_EQ(reg.Find(9, b.m_aBoard, LO + SETTINGS, HI), REG_UNKNOWN) << setting << " " << i;
            }
        }
    }
}

} // namespace

}  // namespace registers_aggregated_register_test

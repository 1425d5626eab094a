// Use counts and the release of loaded registers.
#include "globalreg/store/register_list.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "globalreg/store/global_register.h"
#include "globalreg/store/register_lookup.h"
#include "platform/system.h"
#include "support/board_builder.h"
#include "support/register_store.h"

namespace globalreg_store_register_list_test {

namespace {

class RegisterList : public testing::Test {
  protected:
    // A loaded register of the key entered in the list, with `uses` uses
    // (a negative count: no usage record at all).
    TGlobalRegister* Enter(uint64_t key, int uses) {
        auto* reg = new TGlobalRegister(key);
        reg->m_bLoaded = 1;
        std::lock_guard<platform::CriticalSection> a(list.m_csRegisters);
        std::lock_guard<platform::CriticalSection> b(list.m_csUsage);
        list.m_mapRegisters[key] = reg;
        list.NoteRegistersChanged();
        if (uses >= 0) list.m_mapUsage[reg] = TRegisterUsage{uses, 0};
        return reg;
    }
    bool Listed(uint64_t key) {
        std::lock_guard<platform::CriticalSection> a(list.m_csRegisters);
        return list.m_mapRegisters.count(key) != 0;
    }
    TRegisterFolder folder;
    TGlobalRegisterList& list = GlobalRegisterList();
};

TEST_F(RegisterList, UsesAreCountedDuringGenerationsToo) {
    TGlobalRegister* reg = Enter(2, 0);
    SetGenerationInProgress(true, "QR");
    EXPECT_TRUE(list.AcquireGlobalRegister(reg));
    EXPECT_EQ(list.GetUsage(reg).m_nUses, 1);
    list.TouchPosType(reg);
    EXPECT_EQ(list.GetUsage(reg).m_nUses, 0);
    EXPECT_GT(list.GetUsage(reg).m_nLastUseTick, 0u);
    SetGenerationInProgress(false, "QR");
}

TEST_F(RegisterList, RegisterBeingDeletedCannotBeAcquired) {
    TGlobalRegister stray(2);
    EXPECT_FALSE(list.AcquireGlobalRegister(&stray));
}

TEST_F(RegisterList, NestedGenerationsOfOneType) {
    SetGenerationInProgress(true, "Q");
    SetGenerationInProgress(true, "Q");
    SetGenerationInProgress(false, "Q");
    EXPECT_TRUE(list.IsTypeBeingGenerated("Q"));
    EXPECT_TRUE(IsRegisterListBusy());
    SetGenerationInProgress(false, "Q");
    EXPECT_FALSE(list.IsTypeBeingGenerated("Q"));
    EXPECT_EQ(list.m_nGenerating.load(), 0);
}

TEST_F(RegisterList, ReleaseWaitsForEveryUse) {
    TGlobalRegister* reg = Enter(2, 2);
    std::atomic<bool> released{false};
    std::thread release([&] {
        ReleaseRegisterPart(reg, false);
        released = true;
    });
    platform::SleepMs(50);
    EXPECT_FALSE(released.load());
    EXPECT_FALSE(Listed(2)); // no look-up finds it any more
    list.TouchPosType(reg);
    platform::SleepMs(20);
    EXPECT_FALSE(released.load());
    list.TouchPosType(reg);
    release.join();
    EXPECT_TRUE(released.load());
    std::lock_guard<platform::CriticalSection> b(list.m_csUsage);
    EXPECT_EQ(list.m_mapUsage.count(reg), 0u);
}

// Two threads releasing one register (both found it in the list before
// either took it out) delete it once: only the one that took it out of the
// list owns it.
TEST_F(RegisterList, TwoReleasesOfOneRegisterDeleteItOnce) {
    TGlobalRegister* reg = Enter(3, 1);
    std::thread first([&] { ReleaseRegisterPart(reg, false); });
    std::thread second([&] { ReleaseRegisterPart(reg, false); });
    platform::SleepMs(50); // both wait for the use to come back
    list.TouchPosType(reg);
    first.join();
    second.join();
    EXPECT_FALSE(Listed(3));
}

TEST_F(RegisterList, UnloadingOnlyUnusedRegisters) {
    TGlobalRegister* used = Enter(2, 1);
    Enter(4, 0);
    Enter(6, -1);
    {
        std::lock_guard<platform::CriticalSection> a(list.m_csRegisters);
        list.m_mapRegisters[8] = nullptr; // a failed type stays marked
        list.NoteRegistersChanged();
    }
    UnloadRegisterParts(true);
    EXPECT_TRUE(Listed(2));
    EXPECT_FALSE(Listed(4));
    EXPECT_FALSE(Listed(6));
    EXPECT_TRUE(Listed(8));
    list.TouchPosType(used);
}

TEST_F(RegisterList, UnloadingEverythingWaitsForUsesInFlight) {
    TGlobalRegister* reg = Enter(2, 1);
    Enter(4, 0);
    std::thread holder([&] {
        platform::SleepMs(100);
        list.TouchPosType(reg);
    });
    UnloadRegisterParts(false);
    holder.join();
    std::lock_guard<platform::CriticalSection> a(list.m_csRegisters);
    std::lock_guard<platform::CriticalSection> b(list.m_csUsage);
    EXPECT_TRUE(list.m_mapRegisters.empty());
    EXPECT_TRUE(list.m_mapUsage.empty());
}

TEST_F(RegisterList, LookUpFindsOnlyListedRegistersWithoutTakingUses) {
    TGlobalRegister* reg = Enter(2, 0);
    const TChessboard b = BoardWithPieces("Ke1 Qd1 ke8");
    EXPECT_EQ(FindLoadedGlobalRegister(b), reg);
    EXPECT_EQ(list.GetUsage(reg).m_nUses, 0);
    TChessboard copy = b;
    EXPECT_EQ(GetGlobalRegisterForPlainType(copy), reg);
    EXPECT_EQ(list.GetUsage(reg).m_nUses, 1);
    list.TouchPosType(reg);
}

// Another thread publishes the type and ends its load while this look-up
// has missed the list and waits for the load lock: the look-up must take the
// published register, not load a second one (or enter its failed load) over
// it, which left the published register owned by no one.
TEST_F(RegisterList, LookUpThatMissedTheListTakesARegisterPublishedMeanwhile) {
    const TChessboard b = BoardWithPieces("Ke1 Qd1 ke8");
    TGlobalRegister* found = nullptr;
    RegisterLoadLock().lock();
    std::thread lookUp([&] {
        TChessboard copy = b;
        found = GetGlobalRegisterForPlainType(copy);
    });
    platform::SleepMs(200); // the look-up has missed the list by now
    TGlobalRegister* published = Enter(2, 0);
    RegisterLoadLock().unlock();
    lookUp.join();
    EXPECT_EQ(found, published);
    {
        std::lock_guard<platform::CriticalSection> a(list.m_csRegisters);
        ASSERT_EQ(list.m_mapRegisters.count(2), 1u);
        EXPECT_EQ(list.m_mapRegisters[2], published);
    }
    if (found) list.TouchPosType(found);
}

} // namespace

}  // namespace globalreg_store_register_list_test

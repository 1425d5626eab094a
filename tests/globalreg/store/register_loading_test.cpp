// Loading the registers of the types from data files written by the tests,
// under the memory quota.
#include "globalreg/store/register_loading.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <thread>

#include "chess/board/search_data.h"
#include "globalreg/files/lzw_buffer.h"
#include "globalreg/files/register_files.h"
#include "globalreg/store/register_list.h"
#include "globalreg/store/register_lookup.h"
#include "globalreg/types/position_types.h"
#include "platform/files.h"
#include "platform/system.h"
#include "problems/problem.h"
#include "services/options.h"
#include "support/board_builder.h"
#include "support/recording_prompt.h"
#include "support/register_store.h"

namespace globalreg_store_register_loading_test {

namespace {

constexpr uint64_t kQ = 2, kR = 4, kB = 6, kN = 8, kq = 12, kP = 10;
constexpr uint64_t kQueenCount = 40960;

// Shows messages slowly, so that a second thread arrives while a load runs.
class SlowPrompt : public platform::IUiServices {
  public:
    SlowPrompt() { platform::SetUiServices(this); }
    ~SlowPrompt() override { platform::SetUiServices(nullptr); }
    void ShowMessage(const std::string&, const std::string&, platform::MessageKind) override {
        ++m_nShown;
        platform::SleepMs(200);
    }
    bool AskYesNo(const std::string&, const std::string&) override { return false; }
    std::atomic<int> m_nShown{0};
};

class RegisterLoading : public testing::Test {
  protected:
    // A one-man type's plain file with every value `fill` and index i set to v.
    void WritePlain(uint64_t key, uint8_t fill = 1, int64_t extraBytes = 0,
                    uint8_t flag = REGISTER_FLAG_PAWNS48) {
        TGlobalRegister reg(key);
        std::vector<uint8_t> data = PlainRegisterData(reg.CountPositionsOfType(), flag, fill);
        data.resize(size_t(int64_t(data.size()) + extraBytes), fill);
        WriteBytes(reg.GetRegisterFileName(0, false, false), data);
    }
    // A board of the type, with its first position.
    TChessboard Board(uint64_t key) {
        TGlobalRegister reg(key);
        return BoardOfIndex(reg, PositionIndexFrom(reg, 100));
    }
    TGlobalRegister* Load(uint64_t key) {
        TChessboard b = Board(key);
        return GetGlobalRegisterForPosType(b);
    }
    TGlobalRegister* LoadAndRelease(uint64_t key) {
        TGlobalRegister* reg = Load(key);
        if (reg) GlobalRegisterList().TouchPosType(reg);
        return reg;
    }
    bool IsLoaded(uint64_t key) { return FindLoadedGlobalRegister(Board(key)) != nullptr; }
    int Uses(TGlobalRegister* reg) { return GlobalRegisterList().GetUsage(reg).m_nUses; }

    TRegisterFolder folder;
};

TEST_F(RegisterLoading, PlainFileIsReadIntoMemory) {
    WritePlain(kQ, 4);
    TGlobalRegister* reg = Load(kQ);
    ASSERT_NE(reg, nullptr);
    EXPECT_TRUE(reg->IsPlainArrayInMemory());
    EXPECT_EQ(reg->m_nBufferKind, REGISTER_PLAIN_ARRAY);
    EXPECT_EQ(reg->IsMateByIndex(Board(kQ)), 7); // a stored 4: mate in 7 plies
    EXPECT_EQ(Uses(reg), 1);
    EXPECT_EQ(reg->GetRegisterDataSize(), kQueenCount);
    EXPECT_EQ(GetRegisterMemoryUse(), kQueenCount);
    GlobalRegisterList().TouchPosType(reg);
    EXPECT_EQ(Uses(reg), 0);
    EXPECT_TRUE(IsGlobalRegisterLoadedInMemory(Board(kQ)));
    EXPECT_EQ(Uses(reg), 0); // asking about it takes no use
}

TEST_F(RegisterLoading, TwoThreadsAskingAtOnceLoadOnce) {
    WritePlain(kQ, 1, 5); // a longer file loads after a warning, which the prompt holds up
    SlowPrompt prompt;
    TGlobalRegister* got[2] = {};
    std::thread first([&] { got[0] = Load(kQ); });
    std::thread second([&] {
        platform::SleepMs(50);
        got[1] = Load(kQ);
    });
    first.join();
    second.join();
    ASSERT_NE(got[0], nullptr);
    EXPECT_EQ(got[0], got[1]);
    EXPECT_EQ(prompt.m_nShown.load(), 1); // one load
    EXPECT_EQ(Uses(got[0]), 2);
    for (TGlobalRegister* reg : got)
        GlobalRegisterList().TouchPosType(reg);
}

TEST_F(RegisterLoading, FailedTypeIsNotLoadedAgain) {
    WritePlain(kQ, 1, -int64_t(kQueenCount / 2)); // shorter than its indexes
    RecordingPrompt prompt;
    EXPECT_EQ(Load(kQ), nullptr);
    ASSERT_EQ(prompt.m_Texts.size(), 1u);
    EXPECT_NE(prompt.m_Texts[0].find("Data file size and/or its header seems improper"), std::string::npos);
    WritePlain(kQ); // even a good file now is not read
    EXPECT_EQ(Load(kQ), nullptr);
    EXPECT_EQ(prompt.m_Texts.size(), 1u);
    // Releasing the type's marker lets the next look-up try again.
    TChessboard b = Board(kQ);
    ReleaseGlobalRegisterOfPosition(b);
    EXPECT_NE(LoadAndRelease(kQ), nullptr);
}

TEST_F(RegisterLoading, NoFileNoRegister) {
    EXPECT_EQ(Load(kQ), nullptr);
    // Six men and no single-queen position: no key, nothing entered.
    TChessboard six = BoardWithPieces("Ke1 Ra1 Rb1 Pc2 ke8 pa7 pb7 nh8");
    EXPECT_EQ(GetGlobalRegisterForPosition(six), nullptr);
    EXPECT_EQ(GlobalRegisterList().m_mapRegisters.count(0), 0u);
}

TEST_F(RegisterLoading, LargeFileOrForcedDiskAccessReadsFromDisk) {
    WritePlain(kQ, 2);
    GlobalRegisterForceDiskAccess = 1;
    TGlobalRegister* reg = Load(kQ);
    ASSERT_NE(reg, nullptr);
    EXPECT_NE(reg->m_pDiskFile, nullptr);
    EXPECT_EQ(reg->GetRegisterDataSize(), 0u);
    EXPECT_EQ(reg->IsMateByIndex(Board(kQ)), 3);
    GlobalRegisterList().TouchPosType(reg);
    EXPECT_FALSE(IsGlobalRegisterLoadedInMemory(Board(kQ)));
    UnloadRegisterParts(false);

    // A quarter of the quota or more goes to disk as well.
    GlobalRegisterForceDiskAccess = 0;
    SetGlobalRegisterQuota(int64_t(kQueenCount) * 4);
    reg = Load(kQ);
    ASSERT_NE(reg, nullptr);
    EXPECT_TRUE(reg->IsDiskBased());
    GlobalRegisterList().TouchPosType(reg);
}

TEST_F(RegisterLoading, PackedSettings) {
    TGlobalRegister model(kQ);
    const std::string lz4Name = model.GetRegisterFileName(3, false, false);
    WriteBytes(lz4Name, {1, 2, 3});
    UseDataPackedForRandomAccess = 3;
    EXPECT_EQ(Load(kQ), nullptr); // a bucket file makes the type not loadable
    UnloadRegisterParts(false);

    // With the packed LZW file alone the register reads it packed.
    std::remove(lz4Name.c_str());
    UseDataPackedForRandomAccess = 2;
    const std::vector<uint8_t> data = PlainRegisterData(kQueenCount, REGISTER_FLAG_PAWNS48, 6);
    RandomAccessLZWBuffer::CLZWWriter8 writer;
    ASSERT_TRUE(writer.Pack(kQueenCount, data.data(), false, 0, 0, 1));
    ASSERT_TRUE(writer.SaveToFile(model.GetRegisterFileName(2, false, false), true, 0));
    TGlobalRegister* reg = Load(kQ);
    ASSERT_NE(reg, nullptr);
    EXPECT_EQ(reg->m_nBufferKind, REGISTER_PACKED);
    EXPECT_EQ(reg->IsMateByIndex(Board(kQ)), 11);
    GlobalRegisterList().TouchPosType(reg);
    UnloadRegisterParts(false);

    // With a plain file as well and room enough, the plain file wins.
    WritePlain(kQ, 5);
    reg = Load(kQ);
    ASSERT_NE(reg, nullptr);
    EXPECT_EQ(reg->m_nBufferKind, REGISTER_PLAIN_ARRAY);
    EXPECT_EQ(reg->IsMateByIndex(Board(kQ)), 9);
    GlobalRegisterList().TouchPosType(reg);
}

// Below the packed setting 2 a packed file is unpacked into memory, and on
// request saved as the plain data file, which the next load reads.
TEST_F(RegisterLoading, UnpackedTableIsSavedAsThePlainFile) {
    TGlobalRegister model(kQ);
    const std::vector<uint8_t> data = PlainRegisterData(kQueenCount, REGISTER_FLAG_PAWNS48, 6, {{5, 2}});
    RandomAccessLZWBuffer::CLZWWriter8 writer;
    ASSERT_TRUE(writer.Pack(kQueenCount, data.data(), false, 0, 0, 1));
    ASSERT_TRUE(writer.SaveToFile(model.GetRegisterFileName(2, false, false), true, 0));
    UseDataPackedForRandomAccess = 1;
    AskIfSaveAfterDecompressAllToMem = 1;
    RecordingPrompt prompt;
    prompt.m_bAnswer = true;
    TGlobalRegister* reg = Load(kQ);
    ASSERT_NE(reg, nullptr);
    EXPECT_EQ(reg->m_nBufferKind, REGISTER_PLAIN_ARRAY);
    EXPECT_EQ(reg->GetPackedBuffer(), nullptr);
    GlobalRegisterList().TouchPosType(reg);
    ASSERT_FALSE(prompt.m_Texts.empty());
    EXPECT_EQ(prompt.m_Texts.back(), "File saved.");
    std::string saved;
    ASSERT_TRUE(platform::ReadFileBytes(model.GetRegisterFileName(0, false, false), saved));
    EXPECT_EQ(saved, std::string(data.begin(), data.end()));
}

TEST_F(RegisterLoading, UnfinishedTwoBitGenerationIsRefused) {
    TGlobalRegister model(kQ);
    std::vector<uint8_t> states(kQueenCount / 4, 0);
    states[0] = REGISTER_FLAG_PAWNS48;
    WriteBytes(model.GetRegisterFileName(0, false, false), states);
    EXPECT_EQ(Load(kQ), nullptr);
    UnloadRegisterParts(false);

    // While the type is generated, the states load in 2-bit mode with their value file.
    WriteBytes(model.GetRegisterFileName(0, true, false),
               PlainRegisterData(kQueenCount, REGISTER_FLAG_PAWNS48, 0));
    SetGenerationInProgress(true, "Q");
    TGlobalRegister* reg = Load(kQ);
    ASSERT_NE(reg, nullptr);
    EXPECT_EQ(reg->m_bBitMode, 1);
    EXPECT_NE(reg->m_pValueFile, nullptr);
    EXPECT_EQ(reg->GetRegisterDataSize(), kQueenCount);
    GlobalRegisterList().TouchPosType(reg);
    SetGenerationInProgress(false, "Q");
}

TEST_F(RegisterLoading, CompressedFileFollowsItsFlagByte) {
    TGlobalRegister model(kP);
    // Flag bit 0 clear: the file counts its pawns over the whole board.
    const std::vector<uint8_t> data = PlainRegisterData(98304, 0, 8);
    ASSERT_TRUE(WriteCompressedFile(data.data(), data.size(), model.GetRegisterFileName(1, false, false)));
    TGlobalRegister* reg = Load(kP);
    ASSERT_NE(reg, nullptr);
    EXPECT_EQ(reg->m_bPawns48, 0);
    EXPECT_EQ(reg->m_bBitMode, 0);
    EXPECT_EQ(reg->IsMateByIndex(Board(kP)), 15);
    GlobalRegisterList().TouchPosType(reg);
    UnloadRegisterParts(false);

    // Decoded data shorter than the indexes reach are refused.
    const std::vector<uint8_t> shortData = PlainRegisterData(5000, REGISTER_FLAG_PAWNS48, 8);
    ASSERT_TRUE(
        WriteCompressedFile(shortData.data(), shortData.size(), model.GetRegisterFileName(1, false, false)));
    EXPECT_EQ(Load(kP), nullptr);
}

// Holds Ctrl and Shift down while it is installed.
class CtrlShiftPrompt : public RecordingPrompt {
  public:
    bool IsKeyDown(int key) override {
        return m_bHeld && (key == platform::KeyControl || key == platform::KeyShift);
    }
    bool m_bHeld = true;
};

// With the customised version on, Ctrl and Shift held while a compressed
// file is decoded keep the decoded bytes beside it; otherwise nothing more
// is written.
TEST_F(RegisterLoading, DecodedCompressedFileIsDumpedOnlyOnRequest) {
    const uint8_t customized = CustomizedVersion.load();
    TGlobalRegister model(kQ);
    const std::string lz4 = model.GetRegisterFileName(1, false, false);
    const std::vector<uint8_t> data = PlainRegisterData(kQueenCount, REGISTER_FLAG_PAWNS48, 3, {{7, 5}});
    ASSERT_TRUE(WriteCompressedFile(data.data(), data.size(), lz4));
    CtrlShiftPrompt prompt;
    struct TCase {
        uint8_t customized;
        bool held, dumped;
    } cases[] = {{1, true, true}, {0, true, false}, {1, false, false}};
    for (const TCase& c : cases) {
        std::remove((lz4 + ".unpacked").c_str());
        CustomizedVersion = c.customized;
        prompt.m_bHeld = c.held;
        ASSERT_NE(LoadAndRelease(kQ), nullptr);
        UnloadRegisterParts(false);
        std::string dumped;
        EXPECT_EQ(platform::ReadFileBytes(lz4 + ".unpacked", dumped), c.dumped);
        if (c.dumped) EXPECT_EQ(dumped, std::string(data.begin(), data.end()));
    }
    CustomizedVersion = customized;
}

// The flag byte's rules for the types of six men: combination numbering
// and two-byte entries; the data are then never taken as 2-bit states.
TEST(RegisterFlagByte, SixMenTypes) {
    TGlobalRegister reg(2 * 0x2269); // RRqn
    EXPECT_EQ(reg.m_bBitMode, 1);
    ASSERT_TRUE(reg.ApplyDataFileFlag(REGISTER_FLAG_COMBINATIONS | REGISTER_FLAG_TWO_BYTE));
    EXPECT_EQ(reg.m_bCombinations, 1);
    EXPECT_EQ(reg.m_nEntrySize, 2);
    EXPECT_EQ(reg.CountPositionsOfType(), uint64_t(10) * 64 * 2016 * 64 * 64);
    ASSERT_TRUE(reg.ApplyDataFileFlag(-1));
    EXPECT_EQ(reg.m_bCombinations, 0);
    EXPECT_EQ(reg.m_nEntrySize, 1);
    TGlobalRegister small(2 * 0x17); // Qr: three letters keep one-byte entries
    ASSERT_TRUE(small.ApplyDataFileFlag(REGISTER_FLAG_TWO_BYTE | REGISTER_FLAG_COMBINATIONS));
    EXPECT_EQ(small.m_nEntrySize, 1);
    EXPECT_EQ(small.m_bCombinations, 0);
}

class RegisterQuota : public RegisterLoading {
  protected:
    // The reservation a load would make and end.
    bool Reserve(uint64_t size, uint64_t key) {
        const bool room = ReserveRegisterMemory(size, key);
        EndRegisterReservation(key);
        return room;
    }
    void SetUp() override {
        SetGlobalRegisterQuota(200000);
        for (uint64_t key : {kQ, kR, kB, kN, kq})
            WritePlain(key);
        for (uint64_t key : {kQ, kR, kB, kN}) {
            ASSERT_NE(LoadAndRelease(key), nullptr);
            platform::SleepMs(2); // distinct last-use times
        }
        ASSERT_EQ(GetRegisterMemoryUse(), 4 * kQueenCount);
    }
};

TEST_F(RegisterQuota, ReservationEvictsTheOldestUnusedRegister) {
    EXPECT_TRUE(Reserve(60000, kq));
    EXPECT_FALSE(IsLoaded(kQ));
    EXPECT_TRUE(IsLoaded(kR) && IsLoaded(kB) && IsLoaded(kN));
}

TEST_F(RegisterQuota, RegisterInUseIsNeverEvicted) {
    TGlobalRegister* queen = Load(kQ);
    ASSERT_NE(queen, nullptr);
    EXPECT_TRUE(Reserve(60000, kq));
    EXPECT_TRUE(IsLoaded(kQ));
    EXPECT_FALSE(IsLoaded(kR));
    EXPECT_EQ(queen->IsMateByIndex(Board(kQ)), 1);
    GlobalRegisterList().TouchPosType(queen);
}

TEST_F(RegisterQuota, SizeAtTheQuotaFailsWithoutEvicting) {
    EXPECT_FALSE(Reserve(200000, kq));
    EXPECT_TRUE(IsLoaded(kQ) && IsLoaded(kR) && IsLoaded(kB) && IsLoaded(kN));
}

// Over the quota the free room is negative: it never passes as plenty.
TEST_F(RegisterQuota, UsedAboveTheQuotaLeavesNoRoom) {
    std::vector<TGlobalRegister*> held;
    for (uint64_t key : {kQ, kR, kB, kN})
        held.push_back(Load(key));
    SetGlobalRegisterQuota(100000);
    EXPECT_FALSE(ReserveRegisterMemory(10, kq));
    EXPECT_EQ(GetRegisterMemoryUse(), 4 * kQueenCount + 10); // the reservation counts while it lasts
    EndRegisterReservation(kq);
    for (TGlobalRegister* reg : held)
        GlobalRegisterList().TouchPosType(reg);
}

TEST_F(RegisterLoading, SearchLoadsOnlyWithEnoughPlies) {
    WritePlain(kQ);
    TStandaloneBoard b;
    b.AssignPosition(Board(kQ));
    b.m_nPlies = 14;
    b.m_nHeuristics = 0;
    EXPECT_EQ(GetGlobalRegisterForSearch(b), nullptr); // one man besides the kings: 15 plies
    EXPECT_FALSE(IsLoaded(kQ));
    b.m_nPlies = 15;
    TGlobalRegister* reg = GetGlobalRegisterForSearch(b);
    ASSERT_NE(reg, nullptr);
    GlobalRegisterList().TouchPosType(reg);
    b.m_nPlies = 3; // a loaded type is answered whatever the plies
    reg = GetGlobalRegisterForSearch(b);
    EXPECT_NE(reg, nullptr);
    GlobalRegisterList().TouchPosType(reg);
}

TEST_F(RegisterLoading, RequirementCheckGivesItsUseBack) {
    WritePlain(kQ);
    TChessProblem problem;
    problem.m_setRequires.Make().insert("Q");
    EXPECT_TRUE(problem.RequiresSatisfied());
    TGlobalRegister* reg = FindLoadedGlobalRegister(Board(kQ));
    ASSERT_NE(reg, nullptr);
    EXPECT_EQ(Uses(reg), 0);
    EXPECT_GT(GlobalRegisterList().GetUsage(reg).m_nLastUseTick, 0u);
}

} // namespace

}  // namespace globalreg_store_register_loading_test

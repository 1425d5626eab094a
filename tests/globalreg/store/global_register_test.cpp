// The mate look-up reads the same stored values in every storage form.
#include "globalreg/store/global_register.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "globalreg/files/lzw_buffer.h"
#include "globalreg/files/run_coded.h"
#include "support/board_builder.h"
#include "support/register_store.h"

namespace globalreg_store_global_register_test {

namespace {

class RegisterValues : public testing::Test {
  protected:
    RegisterValues() : reg(2) {
        for (uint64_t& i : index)
            i = PositionIndexFrom(reg, (&i - index) * 1000 + 50);
        data = PlainRegisterData(reg.CountPositionsOfType(), REGISTER_FLAG_PAWNS48, 3,
                                 {{index[0], 0}, {index[1], 1}, {index[2], 127}, {index[3], 255}});
    }
    // Reads the four listed positions.
    std::vector<uint16_t> Read(TGlobalRegister& r) {
        std::vector<uint16_t> out;
        for (uint64_t i : index)
            out.push_back(r.IsMateByIndex(BoardOfIndex(reg, i)));
        return out;
    }
    TGlobalRegister reg;
    uint64_t index[4];
    std::vector<uint8_t> data;
    const std::vector<uint16_t> expected = {0, 1, 253, kRegisterUnknown};
};

TEST_F(RegisterValues, PlainArray) {
    auto copy = std::make_unique<uint8_t[]>(data.size());
    std::copy(data.begin(), data.end(), copy.get());
    reg.AttachPlainData(std::move(copy), data.size());
    EXPECT_EQ(Read(reg), expected);
}

TEST_F(RegisterValues, DiskBased) {
    TRegisterFolder folder;
    WriteBytes(folder.Path("q.precalc"), data);
    reg.m_pDiskFile = std::fopen(folder.Path("q.precalc").c_str(), "rb");
    reg.m_nDiskFileBytes = data.size();
    EXPECT_EQ(Read(reg), expected);
}

TEST_F(RegisterValues, RunCoded) {
    std::vector<uint8_t> coded;
    ASSERT_TRUE(EncodeRunCoded(data.data(), data.size(), coded));
    ASSERT_TRUE(reg.AttachRunCodedData(coded));
    EXPECT_EQ(reg.m_nBufferKind, REGISTER_RUN_CODED);
    EXPECT_EQ(Read(reg), expected);
}

TEST_F(RegisterValues, PackedBuffer) {
    auto buffer = std::make_unique<RandomAccessLZWBuffer::CLZWBuffer8x16384>();
    ASSERT_TRUE(buffer->Pack(data.size(), data.data(), true, 0, 0, 1));
    reg.m_pPackedBuffer = std::move(buffer);
    reg.m_nPackedEntries = data.size();
    reg.m_nBufferKind = REGISTER_PACKED;
    EXPECT_EQ(Read(reg), expected);
}

TEST_F(RegisterValues, TwoByteEntries) {
    std::vector<uint8_t> wide(2 * data.size());
    for (size_t i = 0; i < data.size(); ++i)
        wide[2 * i] = data[i];
    auto copy = std::make_unique<uint8_t[]>(wide.size());
    std::copy(wide.begin(), wide.end(), copy.get());
    reg.m_nEntrySize = 2;
    reg.AttachPlainData(std::move(copy), wide.size());
    // 255 means "not generated" only in one-byte data: here a mate in 509 plies.
    EXPECT_EQ(Read(reg), (std::vector<uint16_t>{0, 1, 253, 509}));
}

// An index the data do not reach tells nothing.
TEST_F(RegisterValues, IndexesPastTheDataAreUnknown) {
    const uint64_t late = PositionIndexFrom(reg, 40000);
    const TChessboard board = BoardOfIndex(reg, late);
    auto shortData = std::make_unique<uint8_t[]>(30000);
    reg.AttachPlainData(std::move(shortData), 30000);
    EXPECT_EQ(reg.IsMateByIndex(board), kRegisterUnknown);
    EXPECT_EQ(reg.IsMateByIndex(BoardWithPieces("Ke1 ke8")), kRegisterUnknown); // no queen: no index

    TGlobalRegister onDisk(2);
    TRegisterFolder folder;
    WriteBytes(folder.Path("short"), std::vector<uint8_t>(30000, 1));
    onDisk.m_pDiskFile = std::fopen(folder.Path("short").c_str(), "rb");
    onDisk.m_nDiskFileBytes = 30000;
    EXPECT_EQ(onDisk.IsMateByIndex(board), kRegisterUnknown);

    TGlobalRegister packed(2);
    auto buffer = std::make_unique<RandomAccessLZWBuffer::CLZWBuffer8x16384>();
    ASSERT_TRUE(buffer->Pack(30000, data.data(), true, 0, 0, 1));
    packed.m_pPackedBuffer = std::move(buffer);
    packed.m_nPackedEntries = 30000;
    packed.m_nBufferKind = REGISTER_PACKED;
    EXPECT_EQ(packed.IsMateByIndex(board), kRegisterUnknown);
}

TEST(GlobalRegisterTwoBitMode, StatesOnlyGainBits) {
    TGlobalRegister reg(2);
    reg.m_bBitMode = 1;
    reg.AttachPlainData(std::make_unique<uint8_t[]>(40960 / 4), 40960 / 4);
    const uint64_t i = PositionIndexFrom(reg, 777);
    const TChessboard board = BoardOfIndex(reg, i);
    EXPECT_EQ(reg.IsMateByIndex(board), 0);
    reg.SetMateByIndex(i, 2);
    EXPECT_EQ(reg.IsMateByIndex(board), 2); // the raw state, not plies
    reg.SetMateByIndex(i, 1);
    EXPECT_EQ(reg.IsMateByIndex(board), 3);
    reg.SetMateByIndex(i, 0);
    EXPECT_EQ(reg.IsMateByIndex(board), 3);
    EXPECT_EQ(reg.ReadValueOfIndex(i + 1), 0); // the neighbours keep their bits
}

TEST(GlobalRegisterValueFile, FullQueueIsWrittenBeforeTheNextPair) {
    TRegisterFolder folder;
    TGlobalRegister reg(2);
    const std::string path = folder.Path("values");
    ASSERT_TRUE(reg.OpenValueFile(path, 40960));
    for (uint64_t i = 0; i < 16384; ++i)
        ASSERT_TRUE(reg.SetBitData(i * 2, uint16_t(i % 100 + 1)));
    EXPECT_EQ(reg.m_anPendingIndex.size(), 16384u);
    ASSERT_TRUE(reg.SetBitData(5, 77));
    EXPECT_EQ(reg.m_anPendingIndex.size(), 1u);
    std::fflush(reg.m_pValueFile);
    const std::string bytes = ReadWholeFile(path);
    ASSERT_EQ(bytes.size(), 40960u);
    EXPECT_EQ(uint8_t(bytes[0]), 1);
    EXPECT_EQ(uint8_t(bytes[2]), 2);
    EXPECT_EQ(uint8_t(bytes[2 * 16383]), 16383 % 100 + 1);
    EXPECT_EQ(uint8_t(bytes[5]), 0); // still queued
    ASSERT_TRUE(reg.WritePendingValues(false));
    std::fflush(reg.m_pValueFile);
    EXPECT_EQ(uint8_t(ReadWholeFile(path)[5]), 77);
}

} // namespace

}  // namespace globalreg_store_global_register_test

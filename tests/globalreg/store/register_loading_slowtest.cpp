// Loading a register of a three-letter type from disk when the user accepts
// the run-coded form: its plain file (10 x 64^4 bytes, written sparse) is
// read into memory on the way, and the load must still count as done.
#include <gtest/gtest.h>

#include <cstdio>

#include "globalreg/store/global_register.h"
#include "globalreg/store/register_list.h"
#include "globalreg/store/register_loading.h"
#include "globalreg/store/register_lookup.h"
#include "globalreg/types/position_types.h"
#include "services/options.h"
#include "support/recording_prompt.h"
#include "support/register_store.h"

namespace globalreg_store_register_loading_slowtest {

namespace {

constexpr uint64_t kQRq = (1 << 9) | (2 << 5) | (6 << 1); // Q, R and q beside the kings

// A plain file of the type: its flag byte, then no mate anywhere.
void WriteSparsePlainFile(const std::string& path, uint64_t count) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fputc(REGISTER_FLAG_PAWNS48, file), REGISTER_FLAG_PAWNS48);
    ASSERT_EQ(std::fseek(file, long(count - 1), SEEK_SET), 0);
    ASSERT_EQ(std::fputc(0, file), 0);
    ASSERT_EQ(std::fclose(file), 0);
}

// Answering Yes to the run-coded question after a load from disk reads the
// data into memory and closes the file: the register then answers from its
// plain array, and its type is not marked as failed.
TEST(RegisterLoadingSlow, DiskLoadThatPacksTheRunCodedFormKeepsTheRegister) {
    TRegisterFolder folder;
    TGlobalRegister model(kQRq);
    ASSERT_EQ(model.m_sPosType, "QRq");
    const uint64_t count = model.CountPositionsOfType();
    WriteSparsePlainFile(model.GetRegisterFileName(0, false, false), count);
    GlobalRegisterForceDiskAccess = 1;
    AskForGlobalRegisterRecompression = 1;
    RecordingPrompt prompt;
    prompt.m_bAnswer = true;

    TChessboard board = BoardOfIndex(model, PositionIndexFrom(model, 1000));
    TGlobalRegister* reg = GetGlobalRegisterForPosType(board);
    ASSERT_NE(reg, nullptr) << "the load failed after its question was answered";
    EXPECT_EQ(reg->m_pDiskFile, nullptr);
    EXPECT_EQ(reg->m_nBufferKind, REGISTER_PLAIN_ARRAY);
    EXPECT_EQ(reg->GetRegisterDataSize(), count);
    EXPECT_EQ(reg->IsMateByIndex(board), 0);
    ASSERT_FALSE(prompt.m_Texts.empty());
    EXPECT_EQ(prompt.m_Texts.back(), "Done");
    GlobalRegisterList().TouchPosType(reg);
    UnloadRegisterParts(false);
}

} // namespace

} // namespace globalreg_store_register_loading_slowtest

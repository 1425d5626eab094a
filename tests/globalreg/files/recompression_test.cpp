// The run-coded form written by the recompression reads back entry for entry.
#include <gtest/gtest.h>

#include <filesystem>

#include "globalreg/files/register_files.h"
#include "globalreg/store/global_register.h"
#include "support/recording_prompt.h"
#include "support/register_store.h"

namespace globalreg_files_recompression_test {

namespace {

TEST(Recompression, RunCodedFileRoundTrip) {
    TRegisterFolder folder;
    RecordingPrompt prompt;
    prompt.m_bAnswer = true;
    TGlobalRegister reg(2);
    const uint64_t n = reg.CountPositionsOfType();
    std::vector<uint8_t> data = PlainRegisterData(n, REGISTER_FLAG_PAWNS48, 0);
    for (uint64_t i = 1; i < n; ++i)
        data[i] = uint8_t(i % 97 < 60 ? 0 : (i / 300) % 128);
    data[777] = 255;
    const std::string path = folder.Precalc("Q.precalc");
    WriteBytes(path, data);
    reg.m_pDiskFile = std::fopen(path.c_str(), "rb");
    reg.m_nDiskFileBytes = n;
    ASSERT_TRUE(reg.PackSimpleRandomAccess(path));
    // The data were read into memory on the way.
    EXPECT_EQ(reg.m_pDiskFile, nullptr);
    EXPECT_TRUE(reg.m_pData);

    std::vector<uint8_t> coded;
    ASSERT_TRUE(ReadCompressedFile(path + ".packed.lz4", coded));
    TGlobalRegister back(2);
    ASSERT_TRUE(back.AttachRunCodedData(coded));
    for (uint64_t i = 1; i < n; ++i)
        ASSERT_EQ(back.ReadValueOfIndex(i), reg.ReadValueOfIndex(i)) << i;
    EXPECT_EQ(back.GetRegisterDataSize(), n); // a type of three men counts its indexes
}

TEST(Recompression, RatioOfEqualDataAndEntriesThatCannotBeCoded) {
    TRegisterFolder folder;
    RecordingPrompt prompt;
    prompt.m_bAnswer = false;
    TGlobalRegister reg(2);
    const uint64_t n = reg.CountPositionsOfType();
    reg.AttachPlainData(std::make_unique<uint8_t[]>(n), n);
    EXPECT_FALSE(reg.PackSimpleRandomAccess(folder.Precalc("Q.precalc"))); // answered No
    ASSERT_EQ(prompt.m_Texts.size(), 1u);
    // 20 blocks of 16 pairs, 20 offsets, 8 bytes of sizes: 728 bytes for 40,960 entries.
    EXPECT_EQ(prompt.m_Texts[0], "Possible mem.save ratio = 1.78%. Continue?");
    EXPECT_FALSE(std::filesystem::exists(folder.Precalc("Q.precalc.packed.lz4")));

    reg.m_pData[100] = 200;
    EXPECT_FALSE(reg.PackSimpleRandomAccess(folder.Precalc("Q.precalc")));
    EXPECT_EQ(prompt.m_Texts.size(), 1u); // no message
}

} // namespace

}  // namespace globalreg_files_recompression_test

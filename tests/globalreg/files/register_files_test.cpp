#include "globalreg/files/register_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "globalreg/files/run_coded.h"
#include "services/options.h"
#include "support/register_store.h"

namespace globalreg_files_register_files_test {

namespace {

TEST(RegisterFileNames, BaseNames) {
    EXPECT_EQ(GetRegisterFileBaseName("Qr"), "Qr_");
    EXPECT_EQ(GetRegisterFileBaseName("Qrp"), "Qr_p_");
    EXPECT_EQ(GetRegisterFileBaseName("Qkp(c7)p(d6)+Kg1+Pa3b4+pa4b5"), "Qk_p_(c7)p_(d6)+Kg1+Pa3b4+p_a4b5");
}

TEST(RegisterFileNames, FoldersAndSuffixes) {
    TRegisterFolder folder;
    TGlobalRegister qr(2 * 0x17);
    EXPECT_EQ(qr.GetRegisterFileName(0, false, false), folder.Precalc("Qr_.precalc"));
    EXPECT_EQ(qr.GetRegisterFileName(2, true, false), folder.Precalc("Qr_.precalc.details.packed.lzw"));
    EXPECT_EQ(qr.GetRegisterFileName(1, false, false), folder.Precalc("Qr_.precalc.lz4"));
    EXPECT_EQ(qr.GetRegisterFileName(0, false, true), ""); // no PrecalcPath
    EXPECT_EQ(qr.GetMaxMateIndexesCacheFileName(), folder.Path("MaxMateIndexesCache/Qr_.idx"));

    // The sub-folder of the men counts is used when it exists; the test of a
    // folder is made once.
    std::filesystem::create_directories(folder.Precalc("4pieces-pawns"));
    EXPECT_EQ(qr.GetRegisterFileName(0, false, false), folder.Precalc("Qr_.precalc"));
    ClearRegisterFolderCache();
    EXPECT_EQ(qr.GetRegisterFileName(0, false, false), folder.Precalc("4pieces-pawns/Qr_.precalc"));

    const std::wstring saved = PrecalcPath;
    PrecalcPath = L"/data/tables";
    EXPECT_EQ(qr.GetRegisterFileName(0, false, true), "/data/tables/Qr_.precalc");
    PrecalcPath = saved;

    TGlobalRegister named(2);
    named.m_wsFileName = "mine.precalc";
    EXPECT_EQ(named.GetRegisterFileName(0, false, false), folder.Path("mine.precalc"));
    EXPECT_EQ(named.GetRegisterFileName(2, false, false), folder.Path("mine.precalc_SKIPTHIS"));
}

TEST(RegisterFileNames, PackedSuffix) {
    std::string out;
    ASSERT_TRUE(ChangePackedSuffix("x.precalc", true, out));
    EXPECT_EQ(out, "x.precalc.packed.lzw");
    ASSERT_TRUE(ChangePackedSuffix("x.precalc.LZ4", true, out));
    EXPECT_EQ(out, "x.precalc.packed.lzw");
    ASSERT_TRUE(ChangePackedSuffix("x.precalc", false, out));
    EXPECT_EQ(out, "x.precalc.packed.lz4");
}

TEST(RunCodedForm, EqualValuesCodeAsRuns) {
    std::vector<uint8_t> coded;
    const std::vector<uint8_t> equal(2048, 9);
    ASSERT_TRUE(EncodeRunCoded(equal.data(), equal.size(), coded));
    ASSERT_EQ(coded.size(), 8u + 4 + 32);
    for (int pair = 0; pair < 16; ++pair) {
        EXPECT_EQ(coded[12 + 2 * pair], 9);
        EXPECT_EQ(coded[13 + 2 * pair], 254);
    }
    // A single entry followed by a different value is its value byte alone.
    const std::vector<uint8_t> mixed = {4, 5, 5};
    ASSERT_TRUE(EncodeRunCoded(mixed.data(), mixed.size(), coded));
    EXPECT_EQ(std::vector<uint8_t>(coded.begin() + 12, coded.end()), (std::vector<uint8_t>{4, 5, 128}));
    // Bytes that look like runs cannot be coded.
    const std::vector<uint8_t> bad = {1, 200, 3};
    EXPECT_FALSE(EncodeRunCoded(bad.data(), bad.size(), coded));
}

TEST(RunCodedForm, BlocksOf2048Entries) {
    std::vector<uint8_t> coded;
    std::vector<uint8_t> entries(2049, 0);
    entries[2048] = 7;
    ASSERT_TRUE(EncodeRunCoded(entries.data(), 2048, coded));
    EXPECT_EQ(coded[4], 1);
    ASSERT_TRUE(EncodeRunCoded(entries.data(), 2049, coded));
    EXPECT_EQ(coded[4], 2);
    uint8_t v = 0;
    ASSERT_TRUE(ReadRunCodedEntry(coded.data(), coded.size(), 2048, v));
    EXPECT_EQ(v, 7);
    EXPECT_FALSE(ReadRunCodedEntry(coded.data(), coded.size(), 2049 + 2048, v));
    EXPECT_TRUE(IsValidRunCoded(coded.data(), coded.size(), 2049));
    EXPECT_FALSE(IsValidRunCoded(coded.data(), coded.size(), 2050)); // the last block is one short
}

TEST(RunCodedForm, EveryEntryReadsBack) {
    std::vector<uint8_t> entries(10000);
    for (size_t i = 0; i < entries.size(); ++i)
        entries[i] = uint8_t((i / 7) % 5 == 0 ? 255 : (i / 13) % 128);
    std::vector<uint8_t> coded;
    ASSERT_TRUE(EncodeRunCoded(entries.data(), entries.size(), coded));
    ASSERT_TRUE(IsValidRunCoded(coded.data(), coded.size(), entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        uint8_t v = 0;
        ASSERT_TRUE(ReadRunCodedEntry(coded.data(), coded.size(), i, v));
        ASSERT_EQ(v, entries[i]) << i;
    }
}

} // namespace

}  // namespace globalreg_files_register_files_test

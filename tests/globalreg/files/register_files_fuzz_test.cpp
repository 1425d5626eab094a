// No data file breaks the readers of the global register: truncated files
// and files with flipped bits either load or are refused, and whatever loads
// is read entry by entry without leaving its data. The stored values
// themselves cannot be checked. BRENVOLT_FUZZ_ROUNDS and BRENVOLT_FUZZ_SEED
// widen a run by hand.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <set>

#include "globalreg/files/lzw_buffer.h"
#include "globalreg/files/register_files.h"
#include "globalreg/files/run_coded.h"
#include "globalreg/store/register_list.h"
#include "globalreg/store/register_loading.h"
#include "registers/block_compressor.h"
#include "services/options.h"
#include "support/recording_prompt.h"
#include "support/register_store.h"

namespace globalreg_files_register_files_fuzz_test {

namespace {

using Bytes = std::vector<uint8_t>;

enum class TForm { Plain, Lz4, Lzw, LzwFromDisk, RunCoded, MaxMateCache };

class RegisterFileFuzz : public testing::Test {
  protected:
    RegisterFileFuzz() : model(2) {
        n = model.CountPositionsOfType();
        plain = PlainRegisterData(n, REGISTER_FLAG_PAWNS48, 0);
        for (uint64_t i = 1; i < n; ++i)
            plain[i] = uint8_t(i % 11 == 0 ? (i / 64) % 90 : 0);
        plain[4321] = 255;
        EXPECT_TRUE(CompressLZ4e(plain.data(), plain.size(), lz4));
        RandomAccessLZWBuffer::CLZWWriter8 writer;
        EXPECT_TRUE(writer.Pack(n, plain.data(), false, 0, 0, 1));
        EXPECT_TRUE(writer.SaveToFile(folder.Path("lzw"), true, 0));
        const std::string image = ReadWholeFile(folder.Path("lzw"));
        lzw.assign(image.begin(), image.end());
        Bytes coded;
        EXPECT_TRUE(EncodeRunCoded(plain.data(), n, coded));
        EXPECT_TRUE(CompressLZ4e(coded.data(), coded.size(), runCoded));
        cache.resize(8 * 40);
        for (size_t i = 0; i < cache.size(); ++i)
            cache[i] = uint8_t(i * 7);
        UseDataPackedForRandomAccess = 2;
    }

    const Bytes& Original(TForm form) const {
        switch (form) {
        case TForm::Plain:
            return plain;
        case TForm::Lz4:
            return lz4;
        case TForm::Lzw:
        case TForm::LzwFromDisk:
            return lzw;
        case TForm::RunCoded:
            return runCoded;
        default:
            return cache;
        }
    }

    // Reads a spread of entries and the ends of the index space.
    void ReadEntries(TGlobalRegister& reg) {
        for (uint64_t i = 0; i < n + 3; i += (i < 20 || i + 20 > n ? 1 : 379)) {
            const uint16_t v = reg.ReadValueOfIndex(i);
            ASSERT_TRUE(v <= 509 || v == kRegisterUnknown);
        }
    }

    // Writes the bytes as the form's file and runs its reader; true when it loaded.
    bool Read(TForm form, const Bytes& bytes) {
        TGlobalRegister reg(2);
        std::remove(reg.GetRegisterFileName(0, false, false).c_str());
        std::remove(reg.GetRegisterFileName(1, false, false).c_str());
        std::remove(reg.GetRegisterFileName(2, false, false).c_str());
        SetGlobalRegisterQuota(form == TForm::LzwFromDisk ? 20000 : int64_t(64) << 20);
        bool loaded = false;
        switch (form) {
        case TForm::Plain:
        case TForm::Lz4:
        case TForm::Lzw:
        case TForm::LzwFromDisk: {
            const int kind = form == TForm::Plain ? 0 : form == TForm::Lz4 ? 1 : 2;
            WriteBytes(reg.GetRegisterFileName(kind, false, false), bytes);
            loaded = reg.LoadRegister(false, false);
            EndRegisterReservation(reg.m_nKey);
            break;
        }
        case TForm::RunCoded: {
            WriteBytes(folder.Path("run"), bytes);
            Bytes coded;
            loaded = ReadCompressedFile(folder.Path("run"), coded) && reg.AttachRunCodedData(coded);
            break;
        }
        case TForm::MaxMateCache: {
            std::set<uint64_t> indexes;
            WriteBytes(reg.GetMaxMateIndexesCacheFileName(), bytes);
            return reg.ReadMaxMateCache(indexes) != 0xFFFF;
        }
        }
        if (loaded) ReadEntries(reg);
        return loaded;
    }

    TRegisterFolder folder;
    RecordingPrompt prompt; // the warnings of damaged files
    TGlobalRegister model;
    uint64_t n;
    Bytes plain, lz4, lzw, runCoded, cache;
};

constexpr TForm kForms[] = {TForm::Plain,       TForm::Lz4,      TForm::Lzw,
                            TForm::LzwFromDisk, TForm::RunCoded, TForm::MaxMateCache};

TEST_F(RegisterFileFuzz, OriginalsLoad) {
    std::filesystem::create_directories(folder.Path("MaxMateIndexesCache"));
    for (TForm form : kForms)
        EXPECT_TRUE(Read(form, Original(form))) << int(form);
}

// Every file cut short by any amount is refused: the data would not reach
// the indexes (the cache has no length of its own, and reads what is there).
TEST_F(RegisterFileFuzz, TruncatedFilesAreRefused) {
    std::filesystem::create_directories(folder.Path("MaxMateIndexesCache"));
    for (TForm form : kForms) {
        const Bytes& whole = Original(form);
        std::set<size_t> lengths = {
            0, 1, 7, 8, 9, 15, 16, 31, 32, 33, 40, 41, whole.size() / 2, whole.size() - 1};
        for (size_t k = 1; k < 24; ++k)
            lengths.insert(whole.size() * k / 24);
        for (size_t length : lengths) {
            if (length >= whole.size()) continue;
            const bool loaded = Read(form, Bytes(whole.begin(), whole.begin() + std::ptrdiff_t(length)));
            if (form != TForm::MaxMateCache) {
                EXPECT_FALSE(loaded) << int(form) << " length " << length;
            }
        }
    }
}

TEST_F(RegisterFileFuzz, DamagedPackedTables) {
    Bytes shortHeader(lzw.begin(), lzw.begin() + 31);
    EXPECT_FALSE(Read(TForm::Lzw, shortHeader));
    // A block offset past the end of the image.
    Bytes pastEnd = lzw;
    const uint64_t far = pastEnd.size() + 100;
    std::memcpy(pastEnd.data() + 32 + 8, &far, 8);
    EXPECT_FALSE(Read(TForm::Lzw, pastEnd));
    EXPECT_FALSE(Read(TForm::LzwFromDisk, pastEnd));
    // More entries than the blocks hold.
    Bytes tooMany = lzw;
    const uint64_t entries = n + 20000;
    std::memcpy(tooMany.data() + 8, &entries, 8);
    EXPECT_FALSE(Read(TForm::Lzw, tooMany));
}

TEST_F(RegisterFileFuzz, DamagedRunCodedData) {
    Bytes coded;
    ASSERT_TRUE(EncodeRunCoded(plain.data(), n, coded));
    TGlobalRegister reg(2);
    EXPECT_FALSE(reg.AttachRunCodedData(Bytes(coded.begin(), coded.begin() + 7))); // short header
    Bytes offset = coded;
    const uint32_t far = uint32_t(coded.size());
    std::memcpy(offset.data() + 8 + 4, &far, 4);
    EXPECT_FALSE(reg.AttachRunCodedData(offset)); // block offset past the end
    // A block one entry short: its first run of three or more one shorter.
    Bytes shortBlock = coded;
    size_t at = 8 + 4 * size_t(((n - 1) >> 11) + 1);
    while (shortBlock[at] < 129 || shortBlock[at] == 255)
        ++at;
    --shortBlock[at];
    EXPECT_FALSE(reg.AttachRunCodedData(shortBlock));
    EXPECT_TRUE(reg.AttachRunCodedData(coded));
}

TEST_F(RegisterFileFuzz, FlippedBits) {
    std::filesystem::create_directories(folder.Path("MaxMateIndexesCache"));
    const char* rounds = std::getenv("BRENVOLT_FUZZ_ROUNDS");
    const char* seed = std::getenv("BRENVOLT_FUZZ_SEED");
    std::mt19937 random(seed ? unsigned(std::atoi(seed)) : 20240611u);
    const int roundCount = rounds ? std::atoi(rounds) : 25;
    for (TForm form : kForms) {
        for (int round = 0; round < roundCount; ++round) {
            Bytes bytes = Original(form);
            const int flips = 1 + int(random() % 3);
            for (int k = 0; k < flips; ++k) {
                // Most flips go into the headers and offsets, where they matter most.
                const size_t span = random() % 2 ? std::min<size_t>(bytes.size(), 200) : bytes.size();
                bytes[random() % span] ^= uint8_t(1u << (random() % 8));
            }
            Read(form, bytes);
            if (HasFatalFailure()) return;
        }
    }
}

} // namespace

}  // namespace globalreg_files_register_files_fuzz_test

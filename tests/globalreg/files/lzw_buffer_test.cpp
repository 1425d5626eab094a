#include <atomic>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "chess/board/board.h"
#include "chess/board/texts.h"
#include "globalreg/files/lzw_buffer.h"
#include "support/recording_prompt.h"
#include "support/temp_dir.h"

namespace globalreg_files_lzw_buffer_test {

using namespace RandomAccessLZWBuffer;

namespace {

// Values below 16, and with `rare` above 16 one entry in 50 below `rare`.
template <class E> std::vector<E> Table(uint64_t n, uint32_t seed, uint32_t values = 16, uint32_t rare = 0) {
    std::mt19937 rng(seed);
    std::vector<E> t(n);
    for (auto& v : t) v = E(rng() % values);
    if (rare)
        for (uint64_t k = 0; k < n; k += 50) t[k] = E(rng() % rare);
    return t;
}

TPackedTableHeader HeaderOf(const std::string& bytes) {
    TPackedTableHeader h{};
    std::memcpy(&h, bytes.data(), sizeof h);
    return h;
}

std::string WriteSource(const std::string& path, const void* data, size_t bytes) {
    WriteWholeFile(path, std::string(static_cast<const char*>(data), bytes));
    return path;
}

template <class Buffer, class E> void ExpectTable(Buffer& buffer, const std::vector<E>& table) {
    ASSERT_EQ(buffer.GetEntryCount(), table.size());
    for (uint64_t k = 0; k < table.size(); k += 1 + k % 97) ASSERT_EQ(buffer.Get(k, k % 2 == 0), table[k]) << k;
    if (!table.empty()) {
        EXPECT_EQ(buffer.Get(table.size() - 1, false), table.back());
    }
}

// Every instance, both seeds, memory and disk mode.
template <class Buffer> void RoundTripForms(uint32_t rare) {
    TempDir dir;
    const uint32_t b = Buffer(true).GetEntriesPerBlock();
    for (bool plain : {true, false}) {
        std::vector<uint16_t> raw16 = Table<uint16_t>(3 * b + 77, plain ? 1 : 2, 16, rare);
        Buffer writer(plain);
        const bool wide = writer.GetElementSize() == 2;
        std::vector<uint8_t> raw8(raw16.begin(), raw16.end());
        if (!plain && wide) raw16[5] = 0xFFFF;
        const void* entries = wide ? static_cast<const void*>(raw16.data()) : raw8.data();
        ASSERT_TRUE(writer.Pack(raw16.size(), entries, false, 0, 0, 1));
        std::string path = dir.File("t.packed.lzw");
        ASSERT_TRUE(writer.SaveToFile(path, true, wide ? PACKED_FLAG_TWO_BYTE_ENTRIES : 0));
        EXPECT_EQ((HeaderOf(ReadWholeFile(path)).m_nPackedSize & PACKED_PLAIN_SEED_BIT) != 0, plain);
        for (bool disk : {false, true}) {
            Buffer reader(!plain);
            ASSERT_TRUE(reader.LoadFromFile(path, disk));
            EXPECT_EQ(reader.UsesPlainSeed(), plain) << "the file's seed bit decides";
            EXPECT_EQ(reader.IsDiskBased(), disk);
            for (uint64_t k = 0; k < raw16.size(); k += 301 + k % 53)
                ASSERT_EQ(reader.Get(k, k % 3 == 0), wide ? raw16[k] : raw8[k]) << k;
            TUnpackedTable all = reader.UnpackAll();
            ASSERT_EQ(all.m_nBytes, raw16.size() * reader.GetElementSize());
            EXPECT_EQ(std::memcmp(all.m_pData.get(), entries, all.m_nBytes), 0);
            // An image read whole saves again, the same bytes with the same seed mark.
            if (!disk) {
                const std::string again = dir.File("again.packed.lzw");
                ASSERT_TRUE(reader.SaveToFile(again, false, wide ? PACKED_FLAG_TWO_BYTE_ENTRIES : 0));
                EXPECT_EQ(ReadWholeFile(again), ReadWholeFile(path));
                EXPECT_EQ(reader.GetPackedSize(), ReadWholeFile(path).size() + 8);
            }
        }
    }
}

TEST(LZWBuffer, EveryFormRoundTrips) {
    RoundTripForms<CLZWBuffer8x8192>(0);
    RoundTripForms<CLZWBuffer8x16384>(256);
    RoundTripForms<CLZWBuffer16x8192>(1024);
    RoundTripForms<CLZWBuffer16x16384>(0);
    RoundTripForms<CLZWWriter8>(0);
    RoundTripForms<CLZWWriter16>(1024);
}

TEST(LZWBuffer, BlocksAndTheShortLastBlock) {
    const uint32_t b = 16384;
    auto table = Table<uint8_t>(b + 1, 3);
    CLZWWriter8 buffer;
    ASSERT_TRUE(buffer.Pack(table.size(), table.data(), false, 0, 0, 1));
    EXPECT_EQ(buffer.GetBlockCount(), 2u);
    EXPECT_EQ(buffer.Get(b, true), table[b]);
    EXPECT_EQ(buffer.Get(b - 1, true), table[b - 1]);
    EXPECT_THROW(buffer.Get(b + 1, false), NotationError);

    auto exact = Table<uint8_t>(2 * b, 4);
    ASSERT_TRUE(buffer.Pack(exact.size(), exact.data(), true, 0, 0, 1));
    EXPECT_EQ(buffer.GetBlockCount(), 2u);
    EXPECT_EQ(buffer.Get(2 * b - 1, true), exact.back());

    // Repetitions repeat the entries.
    ASSERT_TRUE(buffer.Pack(3, exact.data(), false, 0, 0, 4));
    EXPECT_EQ(buffer.GetEntryCount(), 12u);
    EXPECT_EQ(buffer.Get(10, false), exact[1]);
}

TEST(LZWBuffer, EmptyTableIsAHeader) {
    TempDir dir;
    CLZWWriter8 buffer;
    ASSERT_TRUE(buffer.Pack(0, nullptr, false, 0, 0, 1));
    EXPECT_EQ(buffer.GetPackedSize(), 40u);
    ASSERT_TRUE(buffer.SaveToFile(dir.File("e"), false, 0));
    std::string bytes = ReadWholeFile(dir.File("e"));
    ASSERT_EQ(bytes.size(), 32u);
    EXPECT_EQ(HeaderOf(bytes).m_nPackedSize, 32u | PACKED_PLAIN_SEED_BIT);
    CLZWBuffer8x16384 reader(true);
    EXPECT_TRUE(reader.LoadFromFile(dir.File("e"), false));
    EXPECT_EQ(reader.GetEntryCount(), 0u);
    EXPECT_EQ(reader.UnpackAll().m_nBytes, 0u);
}

TEST(LZWBuffer, HeaderFieldsAndSizes) {
    TempDir dir;
    auto table = Table<uint16_t>(40000, 5);
    CLZWWriter16 writer;
    EXPECT_EQ(writer.GetPackedSize(), 8u);
    ASSERT_TRUE(writer.Pack(table.size(), table.data(), true, 0, 0, 1));
    writer.SetHeaderValue(17);
    ASSERT_TRUE(writer.SaveToFile(dir.File("h"), true, PACKED_FLAG_TWO_BYTE_ENTRIES | PACKED_FLAG_COMBINATION));
    std::string bytes = ReadWholeFile(dir.File("h"));
    TPackedTableHeader h = HeaderOf(bytes);
    EXPECT_EQ(h.m_nPackedSize & ~PACKED_PLAIN_SEED_BIT, bytes.size());
    EXPECT_EQ(h.m_nEntryCount, 40000u);
    EXPECT_EQ(h.m_nEntriesPerBlock, 16384u);
    EXPECT_EQ(h.m_nFlags, 6);
    EXPECT_EQ(h.m_nCodec, 0u);
    EXPECT_EQ(writer.GetPackedSize(), bytes.size() + 8);

    CLZWBuffer16x16384 disk(true);
    ASSERT_TRUE(disk.LoadFromFile(dir.File("h"), true));
    EXPECT_EQ(disk.GetHeaderValue(), 17u);
    EXPECT_EQ(disk.GetMemoryUse(), 8u * 3 + 40);
    CLZWBuffer16x8192 wrongBlocks(true);
    EXPECT_FALSE(wrongBlocks.LoadFromFile(dir.File("h"), false));
    EXPECT_THROW(disk.Update(1, 2), NotationError);
}

TEST(LZWBuffer, IncompressibleTablesAreRefused) {
    auto noise = Table<uint8_t>(50000, 6, 256);
    CLZWWriter8 buffer;
    EXPECT_FALSE(buffer.Pack(noise.size(), noise.data(), false, 0, 0, 1));
    EXPECT_EQ(buffer.GetPackedSize(), 8u) << "no image is left";
    auto wide = Table<uint16_t>(1000, 7, 2000);
    CLZWWriter16 buffer16;
    EXPECT_FALSE(buffer16.Pack(wide.size(), wide.data(), false, 0, 0, 1)) << "values beyond the seed";
}

TEST(LZWBuffer, LargestValueAndItsFirstIndexes) {
    std::vector<uint8_t> zeros(20000, 0);
    zeros[0] = 99;
    CLZWWriter8 buffer;
    ASSERT_TRUE(buffer.Pack(zeros.size(), zeros.data(), false, 0, 0, 1));
    std::set<uint64_t> indexes;
    EXPECT_EQ(buffer.FindMaxValueIndexes(indexes, 3), 0);
    EXPECT_EQ(indexes, (std::set<uint64_t>{1, 2, 3}));
    zeros[17000] = 9, zeros[18000] = 9, zeros[100] = 255, zeros[5] = 4;
    ASSERT_TRUE(buffer.Pack(zeros.size(), zeros.data(), false, 0, 0, 1));
    indexes.clear();
    EXPECT_EQ(buffer.FindMaxValueIndexes(indexes, 5), 9);
    EXPECT_EQ(indexes, (std::set<uint64_t>{17000, 18000}));
}

TEST(LZWBuffer, NineThreadsShareEightSlots) {
    auto table = Table<uint8_t>(8 * 8192, 8);
    CLZWBuffer8x8192 buffer(true);
    ASSERT_TRUE(buffer.Pack(table.size(), table.data(), false, 0, 0, 1));
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 9; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 60; ++i) {
                uint64_t k = (uint64_t(t) * 7919 + uint64_t(i) * 104729) % table.size();
                if (buffer.Get(k, i % 5 == 0) != table[k]) ++wrong;
            }
        });
    for (auto& th : threads) th.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST(LZWBuffer, CompressFileWritesChunksWithTrailingZeros) {
    TempDir dir;
    const uint32_t b = 16384;
    auto table = Table<uint8_t>(5 * b + 100, 9);
    std::FILE* source = std::fopen(WriteSource(dir.File("raw"), table.data(), table.size()).c_str(), "rb");
    CLZWWriter8 writer;
    ASSERT_TRUE(writer.CompressFileInChunks(dir.File("c.packed.lzw"), source, table.size(), 0, 2 * b));
    std::fclose(source);
    std::string bytes = ReadWholeFile(dir.File("c.packed.lzw"));
    TPackedTableHeader h = HeaderOf(bytes);
    EXPECT_EQ(h.m_nPackedSize, bytes.size() | PACKED_PLAIN_SEED_BIT);
    // Each chunk's streams end in 8 zero bytes: before blocks 2 and 4 and at the end.
    auto offset = [&](int k) {
        uint64_t v;
        std::memcpy(&v, bytes.data() + 32 + 8 * k, 8);
        return v;
    };
    EXPECT_EQ(offset(0), 32u + 8 * 6);
    for (uint64_t end : {offset(2), offset(4), uint64_t(bytes.size())})
        EXPECT_EQ(bytes.substr(end - 8, 8), std::string(8, '\0'));
    CLZWBuffer8x16384 reader(false);
    ASSERT_TRUE(reader.LoadFromFile(dir.File("c.packed.lzw"), false));
    ExpectTable(reader, table);

    // One chunk of the default size for a small table.
    source = std::fopen(dir.File("raw").c_str(), "rb");
    ASSERT_TRUE(writer.CompressFile(dir.File("d.packed.lzw"), source, table.size(), 0));
    std::fclose(source);
    CLZWBuffer8x16384 second(true);
    ASSERT_TRUE(second.LoadFromFile(dir.File("d.packed.lzw"), true));
    ExpectTable(second, table);
}

// A run that fails leaves no file under the final name, and an earlier file
// of that name as it was.
TEST(LZWBuffer, FailedCompressFileLeavesNoPartialFile) {
    TempDir dir;
    auto table = Table<uint8_t>(40000, 10);
    WriteSource(dir.File("raw"), table.data(), table.size());
    WriteWholeFile(dir.File("out.packed.lzw"), "earlier");
    std::FILE* source = std::fopen(dir.File("raw").c_str(), "rb");
    CLZWWriter8 writer;
    EXPECT_FALSE(writer.CompressFileInChunks(dir.File("out.packed.lzw"), source, 3 * 16384, 0, 16384));
    std::fclose(source);
    EXPECT_EQ(ReadWholeFile(dir.File("out.packed.lzw")), "earlier");
    EXPECT_EQ(dir.Listing(), "out.packed.lzw raw");
    EXPECT_FALSE(writer.SaveToFile(dir.File("out.packed.lzw"), false, 0)) << "no image to save";
    EXPECT_EQ(ReadWholeFile(dir.File("out.packed.lzw")), "earlier");
}

TEST(LZWBuffer, DamagedFilesAreRefusedOrReported) {
    TempDir dir;
    auto table = Table<uint8_t>(3 * 16384, 11);
    CLZWWriter8 writer;
    ASSERT_TRUE(writer.Pack(table.size(), table.data(), false, 0, 0, 1));
    ASSERT_TRUE(writer.SaveToFile(dir.File("good"), false, 0));
    const std::string good = ReadWholeFile(dir.File("good"));
    auto load = [&](const std::string& bytes, bool disk = false) {
        WriteWholeFile(dir.File("bad"), bytes);
        CLZWBuffer8x16384 reader(true);
        return reader.LoadFromFile(dir.File("bad"), disk);
    };
    EXPECT_TRUE(load(good));
    EXPECT_FALSE(load(good.substr(0, 20))) << "short header";
    EXPECT_FALSE(load(good.substr(0, good.size() - 1))) << "image longer than the file";
    std::string backwards = good;
    uint64_t off1;
    std::memcpy(&off1, good.data() + 32 + 8, 8);
    uint64_t wrong = off1 - 1;
    std::memcpy(backwards.data() + 32 + 16, &wrong, 8);
    EXPECT_FALSE(load(backwards)) << "offsets running backwards";
    std::string outside = good;
    wrong = good.size() + 10;
    std::memcpy(outside.data() + 32 + 8, &wrong, 8);
    EXPECT_FALSE(load(outside, true)) << "an offset outside the image";
    std::string huge = good;
    uint64_t count = uint64_t(1) << 60;
    std::memcpy(huge.data() + 8, &count, 8);
    EXPECT_FALSE(load(huge)) << "an entry count the file cannot hold";

    // A first code beyond the seed in block 1: reads of that block fail
    // cleanly, the others still work, and unpacking reports it.
    std::string corrupt = good;
    corrupt[off1] = char(0xFF);
    corrupt[off1 + 1] = char(0xFF);
    WriteWholeFile(dir.File("bad"), corrupt);
    for (bool disk : {false, true}) {
        CLZWBuffer8x16384 reader(true);
        ASSERT_TRUE(reader.LoadFromFile(dir.File("bad"), disk));
        EXPECT_THROW(reader.Get(16384 + 5, false), NotationError);
        EXPECT_EQ(reader.Get(5, false), table[5]);
        RecordingPrompt prompt;
        EXPECT_EQ(reader.UnpackAll().m_pData, nullptr);
        ASSERT_EQ(prompt.m_Texts.size(), 1u);
        EXPECT_EQ(prompt.m_Texts[0], "Error unpacking LZW data");
        // Only Polish has a text of its own; the caption is "Error" in every language.
        const int language = LanguageId();
        for (int id : {0, 2}) {
            SetLanguageId(id);
            EXPECT_EQ(reader.UnpackAll().m_pData, nullptr);
        }
        SetLanguageId(language);
        ASSERT_EQ(prompt.m_Texts.size(), 3u);
        EXPECT_EQ(prompt.m_Texts[1], "B\u0142\u0105d podczas rozpakowywania danych LZW do pami\u0119ci");
        EXPECT_EQ(prompt.m_Texts[2], "Error unpacking LZW data");
        EXPECT_EQ(prompt.m_Captions, (std::vector<std::string>(3, "Error")));
    }
    // Random damage to the streams never reads or writes outside a buffer.
    std::mt19937 rng(12);
    for (int trial = 0; trial < 40; ++trial) {
        std::string noisy = good;
        for (int k = 0; k < 20; ++k) noisy[32 + 24 + rng() % (good.size() - 56)] = char(rng());
        WriteWholeFile(dir.File("bad"), noisy);
        CLZWBuffer8x16384 reader(true);
        ASSERT_TRUE(reader.LoadFromFile(dir.File("bad"), trial % 2 == 0));
        for (uint64_t k = 0; k < table.size(); k += 4099) {
            try {
                reader.Get(k, true);
            } catch (const NotationError&) {
            }
        }
    }
}

} // namespace

}  // namespace globalreg_files_lzw_buffer_test

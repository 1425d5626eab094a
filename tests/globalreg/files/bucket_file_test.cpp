#include <algorithm>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "globalreg/files/bucket_file.h"
#include "globalreg/files/packed_buffer.h"
#include "registers/block_compressor.h"
#include "support/temp_dir.h"

namespace globalreg_files_bucket_file_test {

using namespace RandomAccessLZWBuffer;

namespace {

// Nothing in the program reads bucket files back; this reader rebuilds each
// bucket's block header from the offsets and the source length.
std::vector<uint8_t> ReadBucketFile(const std::string& bytes, TPackedTableHeader& header) {
    std::memcpy(&header, bytes.data(), sizeof header);
    const uint64_t entrySize = (header.m_nFlags & PACKED_FLAG_TWO_BYTE_ENTRIES) ? 2 : 1;
    const uint64_t sourceBytes = header.m_nEntryCount * entrySize;
    const uint64_t buckets = BlockCount(sourceBytes, header.m_nEntriesPerBlock);
    EXPECT_EQ(header.m_nPackedSize + 8 * buckets, bytes.size());
    std::vector<uint8_t> out;
    for (uint64_t k = 0; k < buckets; ++k) {
        uint64_t from, to = bytes.size();
        std::memcpy(&from, bytes.data() + 32 + 8 * k, 8);
        if (k + 1 < buckets) std::memcpy(&to, bytes.data() + 32 + 8 * (k + 1), 8);
        uint32_t decoded = uint32_t(k + 1 < buckets ? header.m_nEntriesPerBlock : sourceBytes - k * header.m_nEntriesPerBlock);
        std::vector<uint8_t> block(16);
        std::memcpy(block.data(), "LZ4e", 4);
        uint32_t size = uint32_t(16 + to - from), zero = 0;
        std::memcpy(block.data() + 4, &decoded, 4);
        std::memcpy(block.data() + 8, &size, 4);
        std::memcpy(block.data() + 12, &zero, 4);
        block.insert(block.end(), bytes.begin() + from, bytes.begin() + to);
        std::vector<uint8_t> part;
        EXPECT_TRUE(DecompressLZ4(block.data(), block.size(), part)) << "bucket " << k;
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

std::vector<uint8_t> Source(size_t n) {
    std::vector<uint8_t> s(n);
    for (size_t k = 0; k < n; ++k) s[k] = uint8_t((k / 4096) % 7 == 0 ? k * 2654435761u >> 24 : (k / 1000) % 5);
    return s;
}

struct BucketFile : ::testing::Test {
    bool Compress(const std::vector<uint8_t>& source, uint64_t entries, uint16_t flags) {
        WriteWholeFile(dir.File("raw"), std::string(source.begin(), source.end()));
        std::FILE* f = std::fopen(dir.File("raw").c_str(), "rb");
        bool ok = CompressRegisterBuckets(dir.File("t.packed.lz4"), f, entries, flags);
        std::fclose(f);
        return ok;
    }
    TempDir dir;
};

TEST_F(BucketFile, NoEntriesIsAHeaderAlone) {
    ASSERT_TRUE(Compress({}, 0, 0));
    std::string bytes = ReadWholeFile(dir.File("t.packed.lz4"));
    ASSERT_EQ(bytes.size(), 32u);
    TPackedTableHeader h;
    std::memcpy(&h, bytes.data(), 32);
    EXPECT_EQ(h.m_nPackedSize, 32u);
    EXPECT_EQ(h.m_nEntriesPerBlock, BUCKET_SOURCE_BYTES);
    EXPECT_EQ(std::memcmp(&h.m_nCodec, "LZ4e", 4), 0);
    EXPECT_EQ(dir.Listing(), "raw t.packed.lz4") << "no log line without a bucket";
}

TEST_F(BucketFile, BucketsOfSixteenMebibytesAndTheRemainder) {
    std::vector<uint8_t> source = Source(BUCKET_SOURCE_BYTES + 1);
    std::vector<uint8_t> exact(source.begin(), source.end() - 1);
    ASSERT_TRUE(Compress(exact, exact.size(), 0));
    TPackedTableHeader h;
    EXPECT_EQ(ReadBucketFile(ReadWholeFile(dir.File("t.packed.lz4")), h), exact);
    EXPECT_EQ(ReadWholeFile(dir.File("t.packed.lz4")).size(), h.m_nPackedSize + 8);

    ASSERT_TRUE(Compress(source, source.size(), PACKED_FLAG_COMBINATION));
    std::string bytes = ReadWholeFile(dir.File("t.packed.lz4"));
    EXPECT_EQ(ReadBucketFile(bytes, h), source);
    EXPECT_EQ(h.m_nFlags, PACKED_FLAG_COMBINATION);
    EXPECT_EQ(bytes.size(), h.m_nPackedSize + 16) << "two buckets";
    std::string log = ReadWholeFile(dir.File("t.packed.lz4.log"));
    EXPECT_EQ(log.rfind("Compressed bucket 1. Packed 16777217 of 16777217 (100%). Compression ratio ", 0), 0u) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1);
}

TEST_F(BucketFile, TwoByteEntriesCountSourceBytes) {
    std::vector<uint8_t> source = Source(BUCKET_SOURCE_BYTES);
    ASSERT_TRUE(Compress(source, BUCKET_SOURCE_BYTES / 2, PACKED_FLAG_TWO_BYTE_ENTRIES));
    TPackedTableHeader h;
    EXPECT_EQ(ReadBucketFile(ReadWholeFile(dir.File("t.packed.lz4")), h), source);
    EXPECT_EQ(h.m_nEntryCount, 8388608u);
    EXPECT_EQ(h.m_nEntriesPerBlock, 16777216u);
}

TEST_F(BucketFile, ShortSourceLeavesNoFile) {
    WriteWholeFile(dir.File("t.packed.lz4"), "earlier");
    EXPECT_FALSE(Compress(Source(1000), 2000, 0));
    EXPECT_EQ(ReadWholeFile(dir.File("t.packed.lz4")), "earlier");
}

} // namespace

}  // namespace globalreg_files_bucket_file_test

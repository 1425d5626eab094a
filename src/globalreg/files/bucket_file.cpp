#include "globalreg/files/bucket_file.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "globalreg/files/packed_buffer.h"
#include "platform/files.h"
#include "registers/block_compressor.h"

namespace RandomAccessLZWBuffer {

namespace {

void WriteProgressLog(const std::string& logName, uint64_t bucket, uint64_t done, uint64_t total, uint64_t packed) {
    std::FILE* log = std::fopen(logName.c_str(), "w");
    if (!log) return;
    std::fprintf(log, "Compressed bucket %zd. Packed %llu of %llu (%llu%%). Compression ratio %0.1f%%\n",
                 static_cast<ptrdiff_t>(bucket), static_cast<unsigned long long>(done),
                 static_cast<unsigned long long>(total),
                 static_cast<unsigned long long>(total ? done * 100 / total : 0),
                 done ? double(sizeof(TPackedTableHeader) + packed) * 100.0 / double(done) : 0.0);
    std::fclose(log);
}

} // namespace

bool CompressRegisterBuckets(const std::string& name, std::FILE* source, uint64_t entryCount, uint16_t flags) {
    const std::string logName = name + ".log";
    const uint64_t entrySize = (flags & PACKED_FLAG_TWO_BYTE_ENTRIES) ? 2 : 1;
    const uint64_t sourceBytes = entryCount * entrySize;
    const uint64_t buckets = BlockCount(sourceBytes, BUCKET_SOURCE_BYTES);
    const uint64_t table = sizeof(TPackedTableHeader) + 8 * buckets;
    std::vector<uint8_t> work;
    try {
        work.resize(std::max<uint64_t>(table, BUCKET_SOURCE_BYTES + 15));
    } catch (const std::bad_alloc&) {
        return false;
    }
    // A failed run leaves nothing under the name: a headerless file there
    // would look like a finished register file.
    platform::AtomicFile out(name);
    if (!out.IsOpen()) return false;
    std::memset(work.data(), 0, table);
    if (!out.Write(work.data(), table)) return false;

    std::vector<uint64_t> offsets(buckets);
    uint64_t done = 0, packed = 0;
    bool failed = false;
    std::vector<uint8_t> block;
    for (uint64_t bucket = 0; bucket < buckets && !failed; ++bucket) {
        const uint64_t n = std::min<uint64_t>(sourceBytes - done, BUCKET_SOURCE_BYTES);
        // One buffer serves every bucket: it keeps the room of the first.
        if (std::fread(work.data(), 1, n, source) != n || !CompressLZ4e(work.data(), n, block, false) ||
            !out.Write(block.data() + LZ4_BLOCK_HEADER_SIZE, block.size() - LZ4_BLOCK_HEADER_SIZE)) {
            failed = true;
        } else {
            offsets[bucket] = table + packed;
            packed += block.size() - LZ4_BLOCK_HEADER_SIZE;
            done += n;
        }
        WriteProgressLog(logName, bucket, done, sourceBytes, packed);
    }
    if (failed) return false;
    TPackedTableHeader header{};
    header.m_nPackedSize = sizeof header + packed;
    header.m_nEntryCount = entryCount;
    header.m_nEntriesPerBlock = BUCKET_SOURCE_BYTES;
    header.m_nFlags = flags;
    std::memcpy(&header.m_nCodec, "LZ4e", 4);
    if (std::fseek(out.Get(), 0, SEEK_SET) != 0 || !out.Write(&header, sizeof header) ||
        !out.Write(offsets.data(), 8 * buckets))
        return false;
    return out.Commit();
}

} // namespace RandomAccessLZWBuffer

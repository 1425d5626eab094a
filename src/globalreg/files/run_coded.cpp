#include "globalreg/files/run_coded.h"

#include <cstring>

namespace {

constexpr uint64_t kBlockEntries = 2048;

uint32_t ReadU32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

void WriteU32(uint8_t* p, uint32_t v) {
    std::memcpy(p, &v, 4);
}

bool IsRunByte(uint8_t b) {
    return b >= 128 && b <= 254;
}

uint64_t BlockCountOf(uint64_t count) {
    return count ? ((count - 1) >> 11) + 1 : 0;
}

struct TLayout {
    uint64_t blocks = 0, streamStart = 0, streamLength = 0;
};

// The header agrees with the size and the entry count.
bool ReadLayout(const uint8_t* data, uint64_t size, uint64_t count, TLayout& layout) {
    if (!data || size < 8 || count == 0) return false;
    const uint64_t total = ReadU32(data), blocks = ReadU32(data + 4);
    if (total != size || blocks != BlockCountOf(count) || 8 + 4 * blocks > size) return false;
    layout.blocks = blocks;
    layout.streamStart = 8 + 4 * blocks;
    layout.streamLength = size - layout.streamStart;
    return true;
}

// Start and end of a block's bytes within the stream.
bool BlockBounds(const uint8_t* data, const TLayout& layout, uint64_t block, uint64_t& begin, uint64_t& end) {
    begin = ReadU32(data + 8 + 4 * block);
    end = block + 1 < layout.blocks ? ReadU32(data + 8 + 4 * (block + 1)) : layout.streamLength;
    return begin < end && end <= layout.streamLength;
}

} // namespace

bool EncodeRunCoded(const uint8_t* entries, uint64_t count, std::vector<uint8_t>& out) {
    out.clear();
    if (count == 0) return false;
    const uint64_t blocks = BlockCountOf(count);
    std::vector<uint32_t> offsets(blocks, 0);
    std::vector<uint8_t> stream;
    stream.reserve(count / 2);
    for (uint64_t i = 0; i < count; ++i) {
        if (IsRunByte(entries[i])) return false;
        stream.push_back(entries[i]);
        const uint64_t blockLast = (i / kBlockEntries) * kBlockEntries + kBlockEntries - 1;
        uint64_t c = 1;
        while (i + 1 < count && i < blockLast && c < 128 && entries[i + 1] == entries[i]) {
            ++i;
            ++c;
        }
        if (c > 1) stream.push_back(uint8_t(c + 126));
        if (i == blockLast && i + 1 < count) {
            if (stream.size() > 0xFFFFFFFFu) return false;
            offsets[(i + 1) / kBlockEntries] = uint32_t(stream.size());
        }
    }
    const uint64_t size = 8 + 4 * blocks + stream.size();
    if (size > 0xFFFFFFFFu) return false;
    out.resize(size);
    WriteU32(out.data(), uint32_t(size));
    WriteU32(out.data() + 4, uint32_t(blocks));
    for (uint64_t b = 0; b < blocks; ++b)
        WriteU32(out.data() + 8 + 4 * b, offsets[b]);
    std::memcpy(out.data() + 8 + 4 * blocks, stream.data(), stream.size());
    return true;
}

bool IsValidRunCoded(const uint8_t* data, uint64_t size, uint64_t count) {
    TLayout layout;
    if (!ReadLayout(data, size, count, layout)) return false;
    const uint8_t* stream = data + layout.streamStart;
    for (uint64_t block = 0; block < layout.blocks; ++block) {
        uint64_t begin, end;
        if (!BlockBounds(data, layout, block, begin, end)) return false;
        if (block == 0 && begin != 0) return false;
        const uint64_t expected =
            block + 1 < layout.blocks ? kBlockEntries : count - kBlockEntries * (layout.blocks - 1);
        if (IsRunByte(stream[begin])) return false;
        uint64_t covered = 0;
        for (uint64_t p = begin; p < end; ++p)
            covered += IsRunByte(stream[p]) ? stream[p] - 127 : 1;
        if (covered != expected) return false;
    }
    return true;
}

bool ReadRunCodedEntry(const uint8_t* data, uint64_t size, uint64_t index, uint8_t& value) {
    if (!data || size < 8) return false;
    const uint64_t blocks = ReadU32(data + 4), block = index / kBlockEntries;
    if (block >= blocks || 8 + 4 * blocks > size) return false;
    TLayout layout;
    layout.blocks = blocks;
    layout.streamStart = 8 + 4 * blocks;
    layout.streamLength = size - layout.streamStart;
    uint64_t begin, end;
    if (!BlockBounds(data, layout, block, begin, end)) return false;
    const uint8_t* stream = data + layout.streamStart;
    const uint64_t target = index % kBlockEntries;
    uint64_t covered = 0;
    bool haveValue = false;
    uint8_t previous = 0;
    for (uint64_t p = begin; p < end; ++p) {
        const uint8_t b = stream[p];
        if (!IsRunByte(b)) {
            previous = b;
            haveValue = true;
            if (covered == target) {
                value = b;
                return true;
            }
            ++covered;
        } else {
            if (!haveValue) return false;
            covered += b - 127;
            if (target < covered) {
                value = previous;
                return true;
            }
        }
    }
    return false;
}

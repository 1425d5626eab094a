#include "registers/block_compressor.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "services/process_services.h"

namespace {

struct TCodecParams {
    uint32_t m_nWindow;      // largest offset
    uint32_t m_nTrigger;     // chain length that triggers trimming
    uint32_t m_nKept;        // positions kept after trimming
    bool m_bExtended;        // "LZ4e": 24-bit offsets for long matches
};
constexpr TCodecParams LZ4_PARAMS{65535, 2048, 2032, false};
constexpr TCodecParams LZ4E_PARAMS{16777215, 4096, 4064, true};

constexpr uint32_t CHAIN_COUNT = 65536;
constexpr uint32_t MIN_MATCH = 4;
constexpr uint32_t LONG_MATCH = 19;       // the length from which the token's nibble overflows
constexpr uint32_t SHORT_OFFSET_LIMIT = 16; // matches closer than this never overlap their source
constexpr uint32_t MAX_SHORT_OFFSET = 65535;

inline uint32_t Read32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline void Write32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }
inline uint32_t ChainOf(uint32_t v) { return ((v >> 15) ^ v) & 0xFFFF; }

// Equal bytes at a and b, counted forward, at most `limit`.
inline uint32_t MatchLength(const uint8_t* a, const uint8_t* b, uint32_t limit) {
    uint32_t n = 0;
    while (n + 8 <= limit) {
        uint64_t x, y;
        std::memcpy(&x, a + n, 8);
        std::memcpy(&y, b + n, 8);
        if (uint64_t d = x ^ y) return n + uint32_t(std::countr_zero(d) >> 3);
        n += 8;
    }
    while (n < limit && a[n] == b[n]) ++n;
    return n;
}

// The bytes 255 ... 255, r of an extended count r >= 0.
inline void PutCount(uint8_t*& o, uint64_t r) {
    while (r >= 255) {
        *o++ = 255;
        r -= 255;
    }
    *o++ = uint8_t(r);
}

void PutSequence(uint8_t*& o, const uint8_t* literals, uint32_t literalCount, uint32_t offset, uint32_t length,
                 bool extended) {
    const uint32_t matchNibble = length ? std::min<uint32_t>(length - MIN_MATCH, 15) : 0;
    *o++ = uint8_t((std::min<uint32_t>(literalCount, 15) << 4) | matchNibble);
    if (literalCount >= 15) PutCount(o, literalCount - 15);
    if (literalCount) std::memcpy(o, literals, literalCount);
    o += literalCount;
    if (!length) return;
    if (!extended) {
        *o++ = uint8_t(offset);
        *o++ = uint8_t(offset >> 8);
        if (length >= LONG_MATCH) PutCount(o, length - LONG_MATCH);
        return;
    }
    const bool far = offset > MAX_SHORT_OFFSET;
    if (length >= LONG_MATCH) {
        uint32_t extra = length - LONG_MATCH;
        *o++ = uint8_t(std::min<uint32_t>(extra, 127) | (far ? 0x80 : 0));
        if (extra >= 127) PutCount(o, extra - 127);
    }
    *o++ = uint8_t(offset);
    *o++ = uint8_t(offset >> 8);
    if (far) *o++ = uint8_t(offset >> 16);
}

// The hash chains: for each 16-bit hash the positions entered, oldest to
// newest, in a ring that grows by doubling up to the trimming trigger. The
// table of all hashes is made once and kept for the next block: a call walks
// and empties only the chains its block entered, so a small block costs
// what its own bytes cost.
class THashChains {
  public:
    THashChains() : m_aChains(CHAIN_COUNT) {}

    void Begin(const TCodecParams& p) { m_pParams = &p; }
    // Before appending to a chain that holds the trigger length or more,
    // its oldest positions are dropped so that the kept count remains.
    void Append(uint32_t h, uint32_t position) {
        TChain& c = m_aChains[h];
        if (!c.m_bEntered) {
            c.m_bEntered = true;
            m_aEntered.push_back(h);
        }
        if (c.m_nCount >= m_pParams->m_nTrigger) c.m_nCount = m_pParams->m_nKept;
        if (c.m_nCount == c.m_nCapacity) Resize(c, c.m_nCapacity ? 2 * c.m_nCapacity : kFirstRing);
        c.m_pData[c.m_nHead] = position;
        c.m_nHead = (c.m_nHead + 1) & (c.m_nCapacity - 1);
        ++c.m_nCount;
    }
    // Removes from every chain the positions more than the window behind j.
    void Prune(uint32_t j) {
        for (uint32_t h : m_aEntered) {
            TChain& c = m_aChains[h];
            while (c.m_nCount && j - c.Newest(c.m_nCount - 1) > m_pParams->m_nWindow) --c.m_nCount;
            if (c.m_nCapacity > kFirstRing && c.m_nCount <= c.m_nCapacity / 4) Resize(c, c.m_nCapacity / 2);
        }
    }
    uint32_t Count(uint32_t h) const { return m_aChains[h].m_nCount; }
    // The k-th newest position of a chain (0 the newest).
    uint32_t Newest(uint32_t h, uint32_t k) const { return m_aChains[h].Newest(k); }
    // Empties the chains the block entered. After a small block a chain's
    // first ring stays for the next one; a grown ring, and every ring of a
    // block that entered many chains, gives its memory back, so an idle
    // table holds little.
    void Clear() {
        const bool keepRings = m_aEntered.size() <= CHAIN_COUNT / 16;
        for (uint32_t h : m_aEntered) {
            TChain& c = m_aChains[h];
            if (!keepRings || c.m_nCapacity > kFirstRing) {
                c = TChain{};
            } else {
                c.m_nHead = c.m_nCount = 0;
                c.m_bEntered = false;
            }
        }
        m_aEntered.clear();
    }

  private:
    static constexpr uint32_t kFirstRing = 16; // the positions a chain's first ring holds
    struct TChain {
        std::unique_ptr<uint32_t[]> m_pData;
        uint32_t m_nCapacity = 0, m_nHead = 0, m_nCount = 0;
        bool m_bEntered = false;
        uint32_t Newest(uint32_t k) const { return m_pData[(m_nHead - 1 - k) & (m_nCapacity - 1)]; }
    };
    static void Resize(TChain& c, uint32_t capacity) {
        std::unique_ptr<uint32_t[]> data(new uint32_t[capacity]);
        for (uint32_t k = 0; k < c.m_nCount; ++k) data[c.m_nCount - 1 - k] = c.Newest(k);
        c.m_pData = std::move(data);
        c.m_nCapacity = capacity;
        c.m_nHead = c.m_nCount & (capacity - 1);
    }

    const TCodecParams* m_pParams = nullptr;
    std::vector<TChain> m_aChains;
    std::vector<uint32_t> m_aEntered; // the hashes whose chains this block entered
};

// The chain tables not in use; there are as many as blocks were ever
// compressed at once.
std::mutex g_csIdleChains;
std::vector<std::unique_ptr<THashChains>> g_IdleChains;

// A chain table for one block, empty when taken and emptied when given back.
class TChainsLease {
  public:
    explicit TChainsLease(const TCodecParams& p) {
        {
            std::lock_guard lock(g_csIdleChains);
            if (!g_IdleChains.empty()) {
                m_pChains = std::move(g_IdleChains.back());
                g_IdleChains.pop_back();
            }
        }
        if (!m_pChains) m_pChains = std::make_unique<THashChains>();
        m_pChains->Begin(p);
    }
    ~TChainsLease() {
        m_pChains->Clear();
        try {
            std::lock_guard lock(g_csIdleChains);
            g_IdleChains.push_back(std::move(m_pChains));
        } catch (const std::bad_alloc&) {
            // No room to keep it: the table goes with the lease.
        }
    }
    TChainsLease(const TChainsLease&) = delete;
    TChainsLease& operator=(const TChainsLease&) = delete;
    THashChains& operator*() const { return *m_pChains; }

  private:
    std::unique_ptr<THashChains> m_pChains;
};

bool Encode(const uint8_t* in, uint64_t size64, std::vector<uint8_t>& out, const TCodecParams& p, bool shrinkToFit,
            uint64_t maxBlockSize) {
    out.clear();
    if (size64 > UINT32_MAX) return false;
    const uint32_t size = uint32_t(size64);
    try {
        out.resize(LZ4BlockBound(size));
        uint8_t* const base = out.data();
        std::memcpy(base, p.m_bExtended ? "LZ4e" : "LZ4 ", 4);
        Write32(base + 4, size);
        Write32(base + 8, 0);
        Write32(base + 12, 0);
        uint8_t* o = base + LZ4_BLOCK_HEADER_SIZE;
        const TChainsLease lease(p);
        THashChains& chains = *lease;

        uint32_t j = 0, s = 0, i = 0, lastPrune = 0;
        while (j < size) {
            if (j > 0) {
                for (; i < j; ++i)
                    if (size - i >= MIN_MATCH) chains.Append(ChainOf(Read32(in + i)), i);
                if (j - lastPrune > p.m_nWindow) {
                    chains.Prune(j);
                    lastPrune = j;
                }
            }
            uint32_t bestLength = 0, bestOffset = 0;
            if (size - j >= MIN_MATCH) {
                const uint32_t v = Read32(in + j);
                const uint32_t h = ChainOf(v);
                const uint32_t count = chains.Count(h);
                const uint32_t longest = size - j;
                for (uint32_t k = 0; k < count; ++k) {
                    const uint32_t q = chains.Newest(h, k);
                    const uint32_t distance = j - q;
                    if (distance > p.m_nWindow) break;
                    if (distance < MIN_MATCH) continue;
                    uint32_t allowed = longest;
                    if (distance < SHORT_OFFSET_LIMIT && distance < longest) allowed = distance;
                    // Only a longer match can replace the best one (the nearer
                    // stays on a tie), so a candidate that cannot pass the best
                    // length is not measured.
                    if (allowed <= bestLength || in[q + bestLength] != in[j + bestLength] || Read32(in + q) != v)
                        continue;
                    const uint32_t length = MatchLength(in + q, in + j, allowed);
                    const bool counts = !p.m_bExtended || distance <= MAX_SHORT_OFFSET || length >= LONG_MATCH;
                    if (counts && length > bestLength) {
                        bestLength = length;
                        bestOffset = distance;
                        if (bestLength == longest) break;
                    }
                }
            }
            if (bestLength) {
                PutSequence(o, in + s, j - s, bestOffset, bestLength, p.m_bExtended);
                s = j + bestLength;
                j = s;
            } else {
                ++j;
            }
        }
        PutSequence(o, in + s, size - s, 0, 0, p.m_bExtended);
        const uint64_t blockSize = uint64_t(o - base);
        // A block its header cannot describe would read back as another
        // block, or not at all: it is no success.
        if (blockSize > std::min(maxBlockSize, LZ4_MAX_BLOCK_SIZE)) {
            out = std::vector<uint8_t>();
            return false;
        }
        Write32(base + 8, uint32_t(blockSize));
        out.resize(blockSize);
        if (shrinkToFit) out.shrink_to_fit();
        return true;
    } catch (const std::bad_alloc&) {
        out.clear();
        return false;
    }
}

unsigned PhysicalCores() {
    return unsigned(std::clamp<uint64_t>(GetProcessorCount(false, true), 1, UINT32_MAX));
}

// Reads an extended count: bytes added up to the first one below 255. False
// when the input ends first or the count passes `cap`.
inline bool TakeCount(const uint8_t* in, uint64_t end, uint64_t& ip, uint64_t& count, uint64_t cap) {
    for (;;) {
        if (ip >= end) return false;
        uint8_t b = in[ip++];
        count += b;
        if (count > cap) return false;
        if (b != 255) return true;
    }
}

// Decodes one block of `blockSize` bytes into exactly `decodedLength` bytes.
bool DecodeBlock(const uint8_t* block, uint64_t blockSize, uint8_t* out, uint64_t decodedLength) {
    const bool extended = block[3] == 0x65;
    uint64_t ip = LZ4_BLOCK_HEADER_SIZE, op = 0;
    for (;;) {
        if (ip >= blockSize) return false;
        const uint8_t token = block[ip++];
        uint64_t literals = token >> 4;
        if (literals == 15 && !TakeCount(block, blockSize, ip, literals, blockSize)) return false;
        if (literals > blockSize - ip || literals > decodedLength - op) return false;
        if (literals) std::memcpy(out + op, block + ip, literals);
        ip += literals;
        op += literals;
        // The last sequence ends the block and carries no match.
        if (ip == blockSize) {
            if (token & 15) return false;
            break;
        }

        uint64_t length = (token & 15) + MIN_MATCH;
        bool far = false;
        const uint64_t room = decodedLength - op;
        if (extended && (token & 15) == 15) {
            if (ip >= blockSize) return false;
            const uint8_t e = block[ip++];
            far = (e & 0x80) != 0;
            length = LONG_MATCH + (e & 0x7F);
            if ((e & 0x7F) == 0x7F && !TakeCount(block, blockSize, ip, length, room)) return false;
        }
        const uint64_t offsetBytes = far ? 3 : 2;
        if (blockSize - ip < offsetBytes) return false;
        uint64_t offset = block[ip] | (uint64_t(block[ip + 1]) << 8);
        if (far) offset |= uint64_t(block[ip + 2]) << 16;
        ip += offsetBytes;
        if (!extended && (token & 15) == 15 && !TakeCount(block, blockSize, ip, length, room)) return false;
        if (offset == 0 || offset > op || length > room) return false;
        uint8_t* dst = out + op;
        const uint8_t* src = dst - offset;
        if (offset >= length) {
            std::memcpy(dst, src, length);
        } else {
            for (uint64_t k = 0; k < length; ++k) dst[k] = src[k];
        }
        op += length;
    }
    // A block must produce exactly the length it states.
    return op == decodedLength;
}

// The decoded length a block states, and whether its header is sound.
bool ReadBlockHeader(const uint8_t* block, uint64_t available, uint64_t& blockSize, uint64_t& decodedLength) {
    if (available < LZ4_BLOCK_HEADER_SIZE + 1) return false;
    if (block[0] != 0x4C || block[1] != 0x5A || block[2] != 0x34) return false;
    decodedLength = Read32(block + (block[3] == 0x32 ? 12 : 4));
    blockSize = Read32(block + 8);
    if (blockSize < LZ4_BLOCK_HEADER_SIZE + 1 || blockSize > available) return false;
    // Each encoded byte yields at most 255 bytes of output.
    return decodedLength <= 255 * blockSize;
}

} // namespace

uint64_t LZ4BlockBound(uint64_t size) { return size + size / 255 + 32; }

bool CompressLZ4(const uint8_t* data, uint64_t size, std::vector<uint8_t>& out) {
    return CompressLZ4Block(data, size, out, false);
}

bool CompressLZ4e(const uint8_t* data, uint64_t size, std::vector<uint8_t>& out, bool shrinkToFit) {
    return CompressLZ4Block(data, size, out, true, shrinkToFit);
}

bool CompressLZ4Block(const uint8_t* data, uint64_t size, std::vector<uint8_t>& out, bool extended, bool shrinkToFit,
                      uint64_t maxBlockSize) {
    return Encode(data, size, out, extended ? LZ4E_PARAMS : LZ4_PARAMS, shrinkToFit, maxBlockSize);
}

bool CompressLZ4Parallel(const uint8_t* data, uint64_t size, std::vector<uint8_t>& out) {
    if (size > UINT32_MAX) {
        out.clear();
        return false;
    }
    if (size > LZ4_CONTAINER_THRESHOLD && PhysicalCores() > 1) return CompressLZ4Container(data, size, out);
    return CompressLZ4(data, size, out);
}

bool CompressLZ4Container(const uint8_t* data, uint64_t size, std::vector<uint8_t>& out, unsigned cores) {
    out.clear();
    if (size > UINT32_MAX) return false;
    const uint64_t n = cores ? cores : PhysicalCores();
    uint64_t blockLength = (size + n - 1) / n;
    blockLength = (blockLength + 15) & ~uint64_t(15);
    std::vector<std::vector<uint8_t>> blocks(n);
    std::vector<char> ok(n, 0);
    std::vector<std::thread> threads;
    bool started = true;
    try {
        threads.reserve(n);
        for (uint64_t k = 0; k < n; ++k) {
            uint64_t from = std::min(size, k * blockLength);
            uint64_t to = k + 1 == n ? size : std::min(size, (k + 1) * blockLength);
            threads.emplace_back([&, k, from, to] { ok[k] = CompressLZ4Block(data + from, to - from, blocks[k], false); });
        }
    } catch (const std::system_error&) {
        started = false;
    } catch (const std::bad_alloc&) {
        started = false;
    }
    for (auto& t : threads) t.join();
    if (!started || threads.size() != n) return false;
    uint64_t total = 0;
    for (uint64_t k = 0; k < n; ++k) {
        if (!ok[k] || blocks[k].empty()) return false;
        total += blocks[k].size();
    }
    if (total > UINT32_MAX) return false;
    try {
        out.resize(LZ4_CONTAINER_HEADER_SIZE + total);
    } catch (const std::bad_alloc&) {
        out.clear();
        return false;
    }
    std::memcpy(out.data(), "lz4 ", 4);
    Write32(out.data() + 4, uint32_t(size));
    Write32(out.data() + 8, uint32_t(total));
    Write32(out.data() + 12, uint32_t(n));
    std::memset(out.data() + 16, 0, 16);
    uint8_t* o = out.data() + LZ4_CONTAINER_HEADER_SIZE;
    for (auto& block : blocks) {
        std::memcpy(o, block.data(), block.size());
        o += block.size();
    }
    return true;
}

bool DecompressLZ4(const uint8_t* data, uint64_t length, std::vector<uint8_t>& out) {
    out.clear();
    if (!data || length < 4) return false;
    const bool container = std::memcmp(data, "lz4 ", 4) == 0 || std::memcmp(data, "lz4e", 4) == 0;
    try {
        if (!container) {
            uint64_t blockSize, decodedLength;
            if (!ReadBlockHeader(data, length, blockSize, decodedLength)) return false;
            out.resize(decodedLength);
            if (!DecodeBlock(data, blockSize, out.data(), decodedLength)) {
                out.clear();
                return false;
            }
            return true;
        }
        if (length < LZ4_CONTAINER_HEADER_SIZE) return false;
        const uint64_t total = Read32(data + 4);
        const uint64_t blocksSize = Read32(data + 8);
        const uint64_t count = Read32(data + 12);
        if (blocksSize > length - LZ4_CONTAINER_HEADER_SIZE) return false;
        if (count > blocksSize / (LZ4_BLOCK_HEADER_SIZE + 1) || total > 255 * blocksSize) return false;
        out.resize(total);
        uint64_t at = LZ4_CONTAINER_HEADER_SIZE, produced = 0;
        const uint64_t end = LZ4_CONTAINER_HEADER_SIZE + blocksSize;
        for (uint64_t k = 0; k < count; ++k) {
            uint64_t blockSize, decodedLength;
            if (!ReadBlockHeader(data + at, end - at, blockSize, decodedLength) || decodedLength > total - produced ||
                !DecodeBlock(data + at, blockSize, out.data() + produced, decodedLength)) {
                out.clear();
                return false;
            }
            produced += decodedLength;
            at += blockSize;
        }
        if (produced != total) {
            out.clear();
            return false;
        }
        return true;
    } catch (const std::bad_alloc&) {
        out.clear();
        return false;
    }
}

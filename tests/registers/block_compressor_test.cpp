#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "registers/block_compressor.h"
#include "registers/lz4_reference.h"

namespace registers_block_compressor_test {

namespace {

using Bytes = std::vector<uint8_t>;

struct Sequence {
    uint32_t literals, offset, length;
    int e; // the E byte of a long "LZ4e" match, or -1
    bool operator==(const Sequence& o) const {
        return literals == o.literals && offset == o.offset && length == o.length && e == o.e;
    }
};

uint32_t U32(const Bytes& b, size_t at) {
    uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// Reads the sequences of a well-formed block, independently of the decoder.
std::vector<Sequence> Sequences(const Bytes& block) {
    const bool ext = block[3] == 'e';
    std::vector<Sequence> out;
    size_t ip = 16;
    auto count = [&](uint32_t& n) {
        uint8_t b;
        do n += (b = block[ip++]);
        while (b == 255);
    };
    while (ip < block.size()) {
        uint8_t token = block[ip++];
        Sequence s{uint32_t(token >> 4), 0, 0, -1};
        if (s.literals == 15) count(s.literals);
        ip += s.literals;
        if (ip == block.size()) {
            out.push_back(s);
            break;
        }
        s.length = (token & 15) + 4;
        bool far = false;
        if (ext && (token & 15) == 15) {
            s.e = block[ip++];
            far = s.e & 0x80;
            s.length = 19 + (s.e & 0x7F);
            if ((s.e & 0x7F) == 0x7F) count(s.length);
        }
        s.offset = block[ip] | block[ip + 1] << 8;
        ip += 2;
        if (far) s.offset |= uint32_t(block[ip++]) << 16;
        if (!ext && (token & 15) == 15) count(s.length);
        out.push_back(s);
    }
    return out;
}

Bytes Compress(const Bytes& in, bool ext = false) {
    Bytes out;
    EXPECT_TRUE(CompressLZ4Block(in.data(), in.size(), out, ext));
    return out;
}

Bytes Decompress(const Bytes& in, bool& ok) {
    Bytes out;
    ok = DecompressLZ4(in.data(), in.size(), out);
    return out;
}

void ExpectRoundTrip(const Bytes& in, bool ext) {
    Bytes packed = Compress(in, ext);
    bool ok = false;
    Bytes back = Decompress(packed, ok);
    ASSERT_TRUE(ok) << "size " << in.size();
    ASSERT_EQ(back, in) << "size " << in.size();
    EXPECT_LE(packed.size(), LZ4BlockBound(in.size()));
}

// Bytes whose every 4-byte window is different: the output bits of a 32-bit
// maximal-length shift register.
Bytes Unrepeating(size_t n) {
    Bytes out(n);
    uint32_t state = 0xACE1u;
    for (size_t i = 0; i < n; ++i) {
        uint8_t byte = 0;
        for (int k = 0; k < 8; ++k) {
            uint32_t bit = ((state >> 31) ^ (state >> 21) ^ (state >> 1) ^ state) & 1;
            state = (state << 1) | bit;
            byte = uint8_t(byte << 1 | bit);
        }
        out[i] = byte;
    }
    return out;
}

Bytes Random(size_t n, uint32_t seed, int alphabet = 256) {
    std::mt19937 rng(seed);
    Bytes out(n);
    for (auto& b : out) b = uint8_t(rng() % alphabet);
    return out;
}

// Text-like data: words from a small vocabulary.
Bytes Wordy(size_t n, uint32_t seed) {
    static const char* words[] = {"mate ", "in ", "three ", "white ", "to ", "play ", "key ", "Qh5 ", "Rxe7+ ", "zugzwang "};
    std::mt19937 rng(seed);
    Bytes out;
    while (out.size() < n) {
        const char* w = words[rng() % 10];
        out.insert(out.end(), w, w + std::strlen(w));
    }
    out.resize(n);
    return out;
}

TEST(BlockCompressor, EmptyInputIsHeaderAndOneToken) {
    Bytes packed = Compress({});
    ASSERT_EQ(packed.size(), 17u);
    EXPECT_EQ(std::string(packed.begin(), packed.begin() + 4), "LZ4 ");
    EXPECT_EQ(U32(packed, 4), 0u);
    EXPECT_EQ(U32(packed, 8), 17u);
    EXPECT_EQ(U32(packed, 12), 0u);
    EXPECT_EQ(packed[16], 0);
    bool ok;
    EXPECT_TRUE(Decompress(packed, ok).empty());
    EXPECT_TRUE(ok);
}

TEST(BlockCompressor, RepeatedPatternGoldenBytes) {
    Bytes in;
    for (int k = 0; k < 5; ++k) in.insert(in.end(), {'A', 'B', 'C', 'D'});
    Bytes packed = Compress(in);
    Bytes body(packed.begin() + 16, packed.end());
    Bytes expected = {0x40, 'A', 'B', 'C', 'D', 4, 0, 0x04, 8, 0, 0x00, 4, 0, 0x00};
    EXPECT_EQ(body, expected);
    EXPECT_EQ(U32(packed, 4), 20u);
    EXPECT_EQ(U32(packed, 8), packed.size());
    ExpectRoundTrip(in, false);
}

TEST(BlockCompressor, RunOfEqualBytes) {
    Bytes in(100, 'x');
    std::vector<Sequence> expected = {{4, 4, 4, -1}, {0, 8, 8, -1}, {0, 16, 84, -1}, {0, 0, 0, -1}};
    EXPECT_EQ(Sequences(Compress(in)), expected);
    Bytes packed = Compress(in);
    Bytes tail(packed.end() - 5, packed.end());
    EXPECT_EQ(tail, (Bytes{0x0F, 16, 0, 65, 0x00}));
    ExpectRoundTrip(in, false);
    ExpectRoundTrip(in, true);
}

TEST(BlockCompressor, ExtendedOffsetsReachFarForLongMatchesOnly) {
    Bytes in = Unrepeating(101100);
    std::memcpy(in.data() + 101000, in.data() + 1000, 30);
    Bytes packed = Compress(in, true);
    auto seqs = Sequences(packed);
    ASSERT_EQ(seqs.size(), 2u);
    EXPECT_EQ(seqs[0].literals, 101000u);
    EXPECT_EQ(seqs[0].offset, 100000u);
    EXPECT_EQ(seqs[0].length, 30u);
    EXPECT_EQ(seqs[0].e, 0x80 | 11);
    ExpectRoundTrip(in, true);

    // The plain format cannot reach that far: literals only.
    EXPECT_EQ(Sequences(Compress(in, false)).size(), 1u);

    Bytes shortRepeat = Unrepeating(101100);
    std::memcpy(shortRepeat.data() + 101000, shortRepeat.data() + 1000, 10);
    EXPECT_EQ(Sequences(Compress(shortRepeat, true)).size(), 1u) << "a 10-byte repeat that far stays literal";
}

TEST(BlockCompressor, ContainerSplitsOverTheCores) {
    Bytes in = Wordy(4 << 20, 7);
    Bytes packed;
    ASSERT_TRUE(CompressLZ4Container(in.data(), in.size(), packed, 8));
    EXPECT_EQ(std::string(packed.begin(), packed.begin() + 4), "lz4 ");
    EXPECT_EQ(U32(packed, 4), 4u << 20);
    EXPECT_EQ(U32(packed, 12), 8u);
    EXPECT_EQ(U32(packed, 8), packed.size() - 32);
    size_t at = 32;
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(U32(packed, at + 4), 524288u) << "block " << k;
        at += U32(packed, at + 8);
    }
    EXPECT_EQ(at, packed.size());
    bool ok;
    EXPECT_EQ(Decompress(packed, ok), in);
    EXPECT_TRUE(ok);

    // An input smaller than the block count still splits cleanly.
    Bytes small = Wordy(40, 3);
    ASSERT_TRUE(CompressLZ4Container(small.data(), small.size(), packed, 8));
    EXPECT_EQ(Decompress(packed, ok), small);
}

TEST(BlockCompressor, EverySmallSizeRoundTrips) {
    for (size_t n = 0; n <= 300; ++n) {
        ExpectRoundTrip(Random(n, uint32_t(n)), n % 2 == 1);
        ExpectRoundTrip(Random(n, uint32_t(n) + 1000, 3), n % 2 == 0);
        ExpectRoundTrip(Wordy(n, uint32_t(n)), n % 3 == 0);
    }
    ExpectRoundTrip(Random(1 << 20, 11), false);
}

// Chains longer than the trimming length and inputs longer than the window:
// the same bytes as the encoder written step by step.
TEST(BlockCompressor, MatchesTheStepByStepEncoder) {
    Bytes runs(200000);
    std::mt19937 rng(17);
    uint8_t value = 0;
    for (auto& b : runs) {
        if (rng() % 64 == 0) value = uint8_t(rng() % 6);
        b = rng() % 16 == 0 ? uint8_t(rng()) : value;
    }
    EXPECT_EQ(Compress(runs, false), ReferenceBlock(runs, false));
    Bytes small(runs.begin(), runs.begin() + 30000);
    EXPECT_EQ(Compress(small, true), ReferenceBlock(small, true));
    Bytes words = Wordy(70000, 18);
    EXPECT_EQ(Compress(words, false), ReferenceBlock(words, false));
    // Dense chains, then a stretch longer than the window that prunes them.
    Bytes regions;
    for (int part = 0; part < 5; ++part)
        for (int k = 0; k < (part % 2 ? 70000 : 50000); ++k)
            regions.push_back(part % 2 || rng() % 16 == 0 ? uint8_t(rng()) : 0);
    EXPECT_EQ(Compress(regions, false), ReferenceBlock(regions, false));
}

// Short incompressible inputs make the largest blocks: header, token, the
// literal count's extra byte and every byte as a literal.
TEST(BlockCompressor, ShortIncompressibleInputGetsRoomForTheWorstCase) {
    int beyondOldBuffer = 0;
    for (size_t n = 0; n < 40; ++n) {
        Bytes in = Unrepeating(n + 4);
        in.resize(n);
        Bytes packed = Compress(in);
        size_t worst = 17 + n + (n >= 15 ? 1 : 0);
        EXPECT_EQ(packed.size(), worst) << n;
        beyondOldBuffer += packed.size() > n * 105 / 100 + 16;
    }
    EXPECT_GT(beyondOldBuffer, 0);
}

// A block larger than its caller can store (at most what the 32-bit size
// field describes: an input of about 4.28 GB that does not compress) is a
// failure with no output, never a block whose size field is cut; the second
// form of CompressLZ4e keeps the buffer's room for the next block.
TEST(BlockCompressor, BlockBeyondItsSizeFieldFails) {
    const Bytes in = Unrepeating(1000);
    for (bool ext : {false, true}) {
        Bytes exact = Compress(in, ext);
        Bytes out{1, 2, 3};
        EXPECT_FALSE(CompressLZ4Block(in.data(), in.size(), out, ext, true, exact.size() - 1)) << ext;
        EXPECT_TRUE(out.empty()) << ext;
        ASSERT_TRUE(CompressLZ4Block(in.data(), in.size(), out, ext, true, exact.size())) << ext;
        EXPECT_EQ(out, exact) << ext;
    }
    Bytes reused;
    ASSERT_TRUE(CompressLZ4e(in.data(), in.size(), reused, false));
    EXPECT_EQ(reused, Compress(in, true));
    EXPECT_GE(reused.capacity(), LZ4BlockBound(in.size()));
    const uint8_t* buffer = reused.data();
    ASSERT_TRUE(CompressLZ4e(in.data(), 500, reused, false));
    EXPECT_EQ(reused.data(), buffer) << "the next block is written into the same room";
    bool ok = false;
    EXPECT_EQ(Decompress(reused, ok), Bytes(in.begin(), in.begin() + 500));
    EXPECT_TRUE(ok);
}

TEST(BlockDecoder, RefusesDamagedBlocks) {
    Bytes in = Wordy(3000, 21);
    Bytes packed = Compress(in);
    bool ok;
    // Cut anywhere inside the sequences, with the size field telling the cut.
    for (size_t cut = 17; cut < packed.size(); ++cut) {
        Bytes cutBlock(packed.begin(), packed.begin() + cut);
        uint32_t size = uint32_t(cut);
        std::memcpy(cutBlock.data() + 8, &size, 4);
        Decompress(cutBlock, ok);
        EXPECT_FALSE(ok) << "cut at " << cut;
    }
    // The size field beyond the data.
    Bytes shortData(packed.begin(), packed.end() - 1);
    Decompress(shortData, ok);
    EXPECT_FALSE(ok);
    // An output that ends short of the stated length.
    Bytes longer = packed;
    uint32_t stated = U32(packed, 4) + 1;
    std::memcpy(longer.data() + 4, &stated, 4);
    Decompress(longer, ok);
    EXPECT_FALSE(ok);
    // A last sequence claiming more literals than the block holds.
    Bytes claim = Compress(Bytes{'a', 'b', 'c'});
    claim[16] = 0x40;
    Decompress(claim, ok);
    EXPECT_FALSE(ok);
    // An absurd stated length is refused before any allocation.
    Bytes huge = Compress(Bytes{'a'});
    uint32_t big = 0xFFFFFFF0u;
    std::memcpy(huge.data() + 4, &big, 4);
    Decompress(huge, ok);
    EXPECT_FALSE(ok);
    // A match reaching before the start of the output.
    Bytes early = Compress(Bytes(40, 'z'));
    early[16 + 5] = 9;
    Decompress(early, ok);
    EXPECT_FALSE(ok);
    Decompress(Bytes{'L', 'Z', '5', ' '}, ok);
    EXPECT_FALSE(ok);
}

// Every 4-byte window of the data is different except the planted repeats,
// so a back-reference moved by a flip cannot copy the same bytes.
TEST(BlockDecoder, BitFlipsFailOrChangeTheOutput) {
    for (bool ext : {false, true}) {
        Bytes in = Unrepeating(700);
        std::memcpy(in.data() + 300, in.data() + 100, 40);
        std::memcpy(in.data() + 500, in.data() + 20, 8);
        for (int k = 0; k < 30; ++k) in[600 + k] = in[595 + k];
        Bytes packed = Compress(in, ext);
        for (size_t at = 4; at < packed.size(); ++at) {
            if (at >= 12 && at < 16) continue; // the unused word
            for (int bit : {0, 3, 7}) {
                Bytes flipped = packed;
                flipped[at] ^= uint8_t(1 << bit);
                bool ok;
                Bytes out = Decompress(flipped, ok);
                if (ok) {
                    EXPECT_NE(out, in) << "byte " << at << " bit " << bit;
                }
            }
        }
    }
}

TEST(BlockDecoder, RefusesDamagedContainers) {
    Bytes in = Wordy(3 << 20, 41);
    Bytes packed;
    ASSERT_TRUE(CompressLZ4Container(in.data(), in.size(), packed, 4));
    bool ok;
    auto patched = [&](size_t at, uint32_t value) {
        Bytes p = packed;
        std::memcpy(p.data() + at, &value, 4);
        return Decompress(p, ok);
    };
    patched(12, 5);
    EXPECT_FALSE(ok) << "one block more than present";
    patched(12, 3);
    EXPECT_FALSE(ok) << "one block fewer: the output ends short";
    patched(4, (3 << 20) + 1);
    EXPECT_FALSE(ok) << "a total the blocks do not reach";
    patched(4, (3 << 20) - 1);
    EXPECT_FALSE(ok) << "blocks that overrun the total";
    patched(8, uint32_t(packed.size()));
    EXPECT_FALSE(ok) << "block bytes beyond the data";
    patched(32 + 8, uint32_t(packed.size()));
    EXPECT_FALSE(ok) << "a block size beyond the container";
    Bytes lzE = packed;
    lzE[3] = 'e';
    EXPECT_EQ(Decompress(lzE, ok), in) << "the \"lz4e\" magic is read too";
    EXPECT_TRUE(ok);
}

} // namespace

}  // namespace registers_block_compressor_test

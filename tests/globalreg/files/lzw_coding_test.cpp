#include <algorithm>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "globalreg/files/lzw_coding.h"

namespace globalreg_files_lzw_coding_test {

using namespace RandomAccessLZWBuffer;

namespace {

template <class TSymbol> CLZWDictionary<TSymbol> Seeded(uint32_t b, bool plain) {
    CLZWDictionary<TSymbol> dict(b);
    if (plain)
        dict.SeedPlain();
    else
        dict.SeedExtended(TSymbol(~TSymbol(0)));
    return dict;
}

template <class TSymbol> std::vector<uint8_t> Encode(CLZWDictionary<TSymbol>& dict, const std::vector<TSymbol>& in) {
    std::vector<uint8_t> out(in.size() * 2 + 16, 0);
    uint32_t n = EncodeBlock(dict, in.data(), uint32_t(in.size()), out.data(), out.size());
    out.resize(n);
    return out;
}

uint32_t Bits(const std::vector<uint8_t>& s, uint64_t bit, uint32_t width) {
    uint32_t v = 0;
    for (uint32_t k = 0; k < width; ++k) v |= uint32_t((s[(bit + k) / 8] >> ((bit + k) % 8)) & 1) << k;
    return v;
}

// A plain LZW reader for byte blocks with the width rule of the format: the
// first code at the seed's width, every later one a bit wider when the count
// plus one reaches the threshold. It records the width of every code.
std::vector<uint8_t> ReferenceDecode(const std::vector<uint8_t>& stream, uint32_t count, uint32_t b,
                                     std::vector<uint32_t>& widths) {
    std::vector<std::vector<uint8_t>> strings;
    for (int v = 0; v < 256; ++v) strings.push_back({uint8_t(v)});
    uint32_t width = 9, threshold = 512, limit = b / 4;
    std::vector<uint8_t> out, previous;
    uint64_t bit = 0;
    while (out.size() < count) {
        uint32_t w = widths.empty() ? width : (strings.size() + 1 == threshold ? width + 1 : width);
        uint32_t code = Bits(stream, bit, w);
        bit += w;
        widths.push_back(w);
        if (!previous.empty()) {
            std::vector<uint8_t> fresh = previous;
            fresh.push_back(code < strings.size() ? strings[code][0] : previous[0]);
            if (strings.size() < limit && fresh.size() <= 255) {
                strings.push_back(fresh);
                if (strings.size() == threshold) ++width, threshold *= 2;
            }
        }
        previous = strings.at(code);
        out.insert(out.end(), previous.begin(), previous.end());
    }
    return out;
}

TEST(LZWCoding, OneSymbolIsOneCodeOfTheSeedWidth) {
    for (bool plain : {true, false}) {
        auto d8 = Seeded<uint8_t>(16384, plain);
        EXPECT_EQ(Encode(d8, std::vector<uint8_t>{7}).size(), 2u);
        EXPECT_EQ(d8.Width(), 9u);
        auto d16 = Seeded<uint16_t>(16384, plain);
        EXPECT_EQ(Encode(d16, std::vector<uint16_t>{700}).size(), 2u);
        EXPECT_EQ(d16.Width(), 11u);
    }
    EXPECT_EQ(Seeded<uint8_t>(8192, false).Count(), 403u);
    EXPECT_EQ(Seeded<uint16_t>(8192, false).Count(), 1172u);
}

TEST(LZWCoding, CodeEqualToTheCountDecodes) {
    auto dict = Seeded<uint8_t>(16384, true);
    auto stream = Encode(dict, std::vector<uint8_t>{1, 1, 1});
    ASSERT_EQ(stream.size(), 3u);
    EXPECT_EQ(Bits(stream, 0, 9), 1u);
    EXPECT_EQ(Bits(stream, 9, 9), 256u);
    uint8_t out[3] = {};
    EXPECT_EQ(DecodeBlock(dict, stream.data(), stream.size(), 3, out, 3), 3u);
    EXPECT_EQ(out[2], 1);
}

TEST(LZWCoding, ExtendedSeedCodes) {
    auto d8 = Seeded<uint8_t>(8192, false);
    auto stream = Encode(d8, std::vector<uint8_t>(8192, 0xFF));
    EXPECT_EQ(Bits(stream, 0, 9), 402u) << "the run of 128";
    std::vector<uint8_t> out(8192);
    EXPECT_EQ(DecodeBlock(d8, stream.data(), stream.size(), 8192, out.data(), 8192), 8192u);
    EXPECT_EQ(out, std::vector<uint8_t>(8192, 0xFF));

    auto d16 = Seeded<uint16_t>(8192, false);
    EXPECT_EQ(Bits(Encode(d16, std::vector<uint16_t>{0}), 0, 11), 128u);
    EXPECT_EQ(Bits(Encode(d16, std::vector<uint16_t>{0xFFFF}), 0, 11), 0u);
    EXPECT_EQ(Bits(Encode(d16, std::vector<uint16_t>{0xFFFF, 0xFFFF, 0xFFFF}), 0, 11), 2u);
    EXPECT_EQ(Bits(Encode(d16, std::vector<uint16_t>{20, 0xFFFF}), 0, 11), 168u);
    EXPECT_EQ(Bits(Encode(d16, std::vector<uint16_t>{21}), 0, 11), 169u);
    auto e8 = Seeded<uint8_t>(8192, false);
    EXPECT_EQ(Bits(Encode(e8, std::vector<uint8_t>{1, 0xFF}), 0, 9), 2u);
    EXPECT_EQ(Bits(Encode(e8, std::vector<uint8_t>{255}), 0, 9), 275u);
}

// Past the 2,048th code of an 8,192-entry byte block every code is 12 bits wide.
TEST(LZWCoding, WidthGrowsAtTheCodeLimit) {
    std::mt19937 rng(5);
    std::vector<uint8_t> in(8192);
    for (auto& b : in) b = uint8_t(rng() % 64);
    auto dict = Seeded<uint8_t>(8192, true);
    auto stream = Encode(dict, in);
    ASSERT_FALSE(stream.empty());
    EXPECT_EQ(dict.Count(), 2048u);
    EXPECT_EQ(dict.Width(), 12u);
    std::vector<uint32_t> widths;
    EXPECT_EQ(ReferenceDecode(stream, 8192, 8192, widths), in);
    EXPECT_EQ(widths.back(), 12u);
    EXPECT_GT(std::count(widths.begin(), widths.end(), 12u), 100);
    std::vector<uint8_t> out(8192);
    EXPECT_EQ(DecodeBlock(dict, stream.data(), stream.size(), 8192, out.data(), 8192), 8192u);
    EXPECT_EQ(out, in);
}

TEST(LZWCoding, DecodingStopsEarlyAndRefusesDamage) {
    std::vector<uint16_t> in(16384);
    for (size_t k = 0; k < in.size(); ++k) in[k] = uint16_t((k * 7) % 13);
    auto dict = Seeded<uint16_t>(16384, true);
    auto stream = Encode(dict, in);
    std::vector<uint16_t> out(16384);
    uint32_t produced = DecodeBlock(dict, stream.data(), stream.size(), 10, out.data(), 16384);
    EXPECT_GE(produced, 10u);
    EXPECT_LT(produced, 100u);
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + produced, in.begin()));

    // A first code beyond the seed, a stream cut short, an output too small.
    std::vector<uint8_t> beyond = {0xFF, 0x07};
    EXPECT_EQ(DecodeBlock(dict, beyond.data(), beyond.size(), 1, out.data(), 16384), 0u);
    EXPECT_EQ(DecodeBlock(dict, stream.data(), stream.size() / 2, 16384, out.data(), 16384), 0u);
    EXPECT_EQ(DecodeBlock(dict, stream.data(), stream.size(), 16384, out.data(), 100), 0u);
    // Random streams never write outside the output.
    std::mt19937 rng(9);
    for (int trial = 0; trial < 200; ++trial) {
        std::vector<uint8_t> noise(64);
        for (auto& b : noise) b = uint8_t(rng());
        std::vector<uint16_t> small(50);
        uint32_t n = DecodeBlock(dict, noise.data(), noise.size(), 50, small.data(), 50);
        EXPECT_LE(n, 50u);
    }
    // A 16-bit symbol outside the plain seed cannot be coded.
    auto d = Seeded<uint16_t>(16384, true);
    EXPECT_TRUE(Encode(d, std::vector<uint16_t>{1, 2, 1024}).empty());
}

} // namespace

}  // namespace globalreg_files_lzw_coding_test

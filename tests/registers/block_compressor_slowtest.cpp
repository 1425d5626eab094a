#include <cstring>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "registers/block_compressor.h"

namespace registers_block_compressor_slowtest {

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Mixed(size_t n, uint32_t seed) {
    static const char* words[] = {"mate ", "in ", "three ", "white ", "to ", "play ", "key ", "Qh5 ", "Rxe7+ ", "zugzwang "};
    std::mt19937 rng(seed);
    Bytes out;
    while (out.size() < n) {
        if (rng() % 4 == 0) {
            for (int k = 0; k < 64; ++k) out.push_back(uint8_t(rng()));
        } else {
            const char* w = words[rng() % 10];
            out.insert(out.end(), w, w + std::strlen(w));
        }
    }
    out.resize(n);
    return out;
}

void RoundTrip(const Bytes& in, int form) {
    Bytes packed, back;
    bool ok = form == 0   ? CompressLZ4(in.data(), in.size(), packed)
              : form == 1 ? CompressLZ4e(in.data(), in.size(), packed)
                          : CompressLZ4Parallel(in.data(), in.size(), packed);
    ASSERT_TRUE(ok);
    ASSERT_TRUE(DecompressLZ4(packed.data(), packed.size(), back));
    EXPECT_EQ(back, in);
}

TEST(BlockCompressorSlow, MegabytesRoundTripInEveryForm) {
    for (int form = 0; form < 3; ++form) {
        RoundTrip(Mixed(5 << 20, 100 + form), form);
        Bytes random(3 << 20);
        std::mt19937 rng(7 + form);
        for (auto& b : random) b = uint8_t(rng());
        RoundTrip(random, form);
        RoundTrip(Bytes(20 << 20, 0), form);
    }
}

} // namespace

}  // namespace registers_block_compressor_slowtest

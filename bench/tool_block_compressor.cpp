// The block compressor's time per call for small and large blocks, and a
// digest of its output over a fixed set of inputs and any files named on
// the command line, so that two builds compare by their output:
//   block_compressor [file ...]
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "registers/block_compressor.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Bytes like those of a register file: records of a few fields that repeat
// with small changes, drawn from a fixed seed.
Bytes RegisterLike(size_t size, uint64_t seed) {
    Bytes out(size);
    uint64_t x = seed * 0x9E3779B97F4A7C15ull + 1;
    for (size_t i = 0; i < size; ++i) {
        x ^= x >> 31;
        x *= 0xBF58476D1CE4E5B9ull;
        x ^= x >> 29;
        out[i] = uint8_t(i % 16 < 10 ? (x % 13) : (i / 16) & 0xFF);
    }
    return out;
}

uint64_t Digest(const Bytes& bytes, uint64_t h) {
    for (uint8_t b : bytes) h = (h ^ b) * 0x100000001B3ull;
    return h;
}

double MicrosecondsPerCall(const Bytes& in, bool extended) {
    Bytes out;
    const int calls = in.size() <= 4096 ? 400 : in.size() <= 65536 ? 60 : 6;
    double best = 1e30;
    for (int round = 0; round < 3; ++round) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int k = 0; k < calls; ++k) CompressLZ4Block(in.data(), in.size(), out, extended);
        const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
        best = std::min(best, us / calls);
    }
    return best;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<Bytes> inputs;
    for (size_t size : {0, 1, 5, 100, 1000, 4096, 65536, 70000, 300000, 1 << 20})
        for (uint64_t seed : {1, 2}) inputs.push_back(RegisterLike(size, seed));
    for (int i = 1; i < argc; ++i) {
        std::ifstream file(argv[i], std::ios::binary);
        inputs.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    uint64_t digest = 0xCBF29CE484222325ull;
    uint64_t packed = 0;
    for (const Bytes& in : inputs)
        for (bool extended : {false, true}) {
            Bytes out;
            if (!CompressLZ4Block(in.data(), in.size(), out, extended)) std::printf("failed on %zu bytes\n", in.size());
            digest = Digest(out, digest);
            packed += out.size();
        }
    std::printf("output of %zu inputs (both block forms): %llu bytes, digest %016llx\n", inputs.size(),
                (unsigned long long)packed, (unsigned long long)digest);
    for (size_t size : {100, 4096, 65536, 1 << 20}) {
        const Bytes in = RegisterLike(size, 3);
        std::printf("%8zu bytes: %10.1f us per call (LZ4), %10.1f us (LZ4e)\n", size, MicrosecondsPerCall(in, false),
                    MicrosecondsPerCall(in, true));
    }
    return 0;
}

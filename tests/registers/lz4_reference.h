// The block encoder written step by step as the format describes it: one
// growing list per hash chain, trimmed before an append, pruned once per
// window. Slow and plain; the tests compare the real encoder's bytes with it.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

inline std::vector<uint8_t> ReferenceBlock(const std::vector<uint8_t>& in, bool ext) {
    const uint32_t window = ext ? 16777215 : 65535, trigger = ext ? 4096 : 2048, kept = ext ? 4064 : 2032;
    const uint32_t size = uint32_t(in.size());
    std::vector<uint8_t> out(16);
    std::memcpy(out.data(), ext ? "LZ4e" : "LZ4 ", 4);
    std::memcpy(out.data() + 4, &size, 4);
    auto v32 = [&](uint32_t q) {
        uint32_t v;
        std::memcpy(&v, in.data() + q, 4);
        return v;
    };
    auto count = [&](uint32_t r) {
        while (r >= 255) out.push_back(255), r -= 255;
        out.push_back(uint8_t(r));
    };
    auto sequence = [&](uint32_t s, uint32_t n, uint32_t offset, uint32_t length) {
        out.push_back(uint8_t((n < 15 ? n : 15) << 4 | (length ? (length - 4 < 15 ? length - 4 : 15) : 0)));
        if (n >= 15) count(n - 15);
        out.insert(out.end(), in.begin() + s, in.begin() + s + n);
        if (!length) return;
        bool far = offset > 65535;
        if (ext && length >= 19) {
            uint32_t e = length - 19;
            out.push_back(uint8_t((e < 127 ? e : 127) | (far ? 0x80 : 0)));
            if (e >= 127) count(e - 127);
        }
        out.push_back(uint8_t(offset));
        out.push_back(uint8_t(offset >> 8));
        if (far) out.push_back(uint8_t(offset >> 16));
        if (!ext && length >= 19) count(length - 19);
    };
    std::vector<std::vector<uint32_t>> chains(65536);
    uint32_t j = 0, s = 0, i = 0, pruned = 0;
    while (j < size) {
        if (j > 0) {
            for (uint32_t q = i; q < j; ++q) {
                if (size - q < 4) continue;
                uint32_t v = v32(q);
                auto& chain = chains[((v >> 15) ^ v) & 0xFFFF];
                if (chain.size() >= trigger) chain.erase(chain.begin(), chain.end() - kept);
                chain.push_back(q);
            }
            i = j;
            if (j - pruned > window) {
                for (auto& chain : chains) {
                    size_t k = 0;
                    while (k < chain.size() && j - chain[k] > window) ++k;
                    chain.erase(chain.begin(), chain.begin() + k);
                }
                pruned = j;
            }
        }
        uint32_t best = 0, offset = 0;
        if (size - j >= 4) {
            uint32_t v = v32(j);
            auto& chain = chains[((v >> 15) ^ v) & 0xFFFF];
            for (size_t k = chain.size(); k-- > 0;) {
                uint32_t q = chain[k];
                if (v32(q) != v) continue;
                if (j - q > window) break;
                if (j - q < 4) continue;
                uint32_t allowed = size - j;
                if (j - q < 16 && j - q < size - j) allowed = j - q;
                uint32_t length = 0;
                while (length < allowed && in[q + length] == in[j + length]) ++length;
                if (length > best && (!ext || j - q <= 65535 || length >= 19)) best = length, offset = j - q;
            }
        }
        if (best) {
            sequence(s, j - s, offset, best);
            j = s = j + best;
        } else {
            ++j;
        }
    }
    sequence(s, size - s, 0, 0);
    uint32_t blockSize = uint32_t(out.size());
    std::memcpy(out.data() + 8, &blockSize, 4);
    return out;
}

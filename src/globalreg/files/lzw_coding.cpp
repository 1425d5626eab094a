#include "globalreg/files/lzw_coding.h"

#include <algorithm>
#include <cstring>

namespace RandomAccessLZWBuffer {

template <class TSymbol>
CLZWDictionary<TSymbol>::CLZWDictionary(uint32_t entriesPerBlock)
    : m_nCodeLimit(entriesPerBlock / 4), m_nAreaSize(entriesPerBlock * 4) {
    m_aStart.resize(m_nCodeLimit);
    m_aLength.resize(m_nCodeLimit);
    m_aSymbols.resize(m_nAreaSize);
}

template <class TSymbol> void CLZWDictionary<TSymbol>::CountAddition(uint32_t length) {
    m_nFill += HEAD + length;
    m_nUsed += length;
    if (++m_nCount == m_nThreshold) {
        ++m_nWidth;
        m_nThreshold = 1u << m_nWidth;
    }
}

template <class TSymbol> void CLZWDictionary<TSymbol>::AddSeedString(const std::vector<TSymbol>& s) {
    m_aStart[m_nCount] = m_nUsed;
    m_aLength[m_nCount] = uint32_t(s.size());
    std::copy(s.begin(), s.end(), m_aSymbols.begin() + m_nUsed);
    CountAddition(uint32_t(s.size()));
}

template <class TSymbol> void CLZWDictionary<TSymbol>::SeedPlain() {
    const uint32_t values = sizeof(TSymbol) == 1 ? 256 : 1024;
    for (uint32_t v = 0; v < values; ++v) AddSeedString({TSymbol(v)});
    m_nSeedCount = m_nCount, m_nSeedWidth = m_nWidth, m_nSeedThreshold = m_nThreshold;
    m_nSeedFill = m_nFill, m_nSeedUsed = m_nUsed;
}

// The strings in string order: symbols compared one by one (16-bit symbols
// by their signed difference, so the fill value 0xFFFF comes first), a
// prefix before its extensions.
template <class TSymbol> void CLZWDictionary<TSymbol>::SeedExtended(TSymbol fill) {
    constexpr bool bytes = sizeof(TSymbol) == 1;
    const uint32_t values = bytes ? 256 : 1024;
    auto run = [&](uint32_t length) { AddSeedString(std::vector<TSymbol>(length, fill)); };
    if (!bytes)
        for (uint32_t n = 1; n <= 128; ++n) run(n);
    for (uint32_t v = 0; v < values; ++v) {
        AddSeedString({TSymbol(v)});
        if (v >= 1 && v <= 20) AddSeedString({TSymbol(v), fill});
    }
    if (bytes)
        for (uint32_t n = 2; n <= 128; ++n) run(n);
    m_nSeedCount = m_nCount, m_nSeedWidth = m_nWidth, m_nSeedThreshold = m_nThreshold;
    m_nSeedFill = m_nFill, m_nSeedUsed = m_nUsed;
}

template <class TSymbol> void CLZWDictionary<TSymbol>::ResetToSeed() {
    m_nCount = m_nSeedCount, m_nWidth = m_nSeedWidth, m_nThreshold = m_nSeedThreshold;
    m_nFill = m_nSeedFill, m_nUsed = m_nSeedUsed;
    if (m_aLinks.empty()) return;
    if (++m_nGeneration == 0) {
        for (auto& link : m_aLinks) link.m_nGeneration = 0;
        m_nGeneration = 1;
    }
    for (uint32_t code : m_aSeedLinks) {
        const TSymbol* s = String(code);
        uint32_t n = m_aLength[code];
        uint32_t prefix = SingleCode(s[0]);
        for (uint32_t k = 1; k + 1 < n; ++k) prefix = ChildCode(prefix, s[k]);
        LinkChild(prefix, s[n - 1], code);
    }
}

template <class TSymbol> void CLZWDictionary<TSymbol>::EnableEncoding() {
    if (!m_aLinks.empty()) return;
    m_aSingle.assign(sizeof(TSymbol) == 1 ? 256 : 65536, 0xFFFF);
    m_aLinks.assign(size_t(1) << LINK_BITS, TLink{0, 0, 0});
    m_aSeedLinks.clear();
    for (uint32_t code = 0; code < m_nSeedCount; ++code) {
        if (m_aLength[code] == 1)
            m_aSingle[String(code)[0]] = uint16_t(code);
        else
            m_aSeedLinks.push_back(code);
    }
    m_nGeneration = 0;
    ResetToSeed();
}

template <class TSymbol> void CLZWDictionary<TSymbol>::LinkChild(uint32_t prefix, TSymbol symbol, uint32_t code) {
    const uint32_t key = LinkKey(prefix, symbol);
    const uint32_t mask = (1u << LINK_BITS) - 1;
    for (uint32_t at = (key * 0x9E3779B1u) >> (32 - LINK_BITS);; at = (at + 1) & mask) {
        TLink& link = m_aLinks[at];
        if (link.m_nGeneration != m_nGeneration || link.m_nKey == key) {
            link = TLink{key, uint16_t(code), m_nGeneration};
            return;
        }
    }
}

template <class TSymbol> uint32_t CLZWDictionary<TSymbol>::ChildCode(uint32_t prefix, TSymbol symbol) const {
    const uint32_t key = LinkKey(prefix, symbol);
    const uint32_t mask = (1u << LINK_BITS) - 1;
    for (uint32_t at = (key * 0x9E3779B1u) >> (32 - LINK_BITS);; at = (at + 1) & mask) {
        const TLink& link = m_aLinks[at];
        if (link.m_nGeneration != m_nGeneration) return NO_CODE;
        if (link.m_nKey == key) return link.m_nCode;
    }
}

template <class TSymbol> void CLZWDictionary<TSymbol>::AddExtension(uint32_t prefix, TSymbol symbol) {
    const uint32_t length = m_aLength[prefix] + 1;
    const uint32_t code = m_nCount;
    m_aStart[code] = m_nUsed;
    m_aLength[code] = length;
    // The area never reallocates, so copying from within it is safe.
    TSymbol* dst = m_aSymbols.data() + m_nUsed;
    std::memmove(dst, String(prefix), (length - 1) * sizeof(TSymbol));
    dst[length - 1] = symbol;
    if (!m_aLinks.empty()) LinkChild(prefix, symbol, code);
    CountAddition(length);
}

namespace {

// Writes `width` bits of `code` at bit position `bit` of a zero-filled stream.
inline void PutBits(uint8_t* out, uint64_t bit, uint32_t code, uint32_t width) {
    uint64_t byte = bit >> 3;
    uint32_t v = code << (bit & 7);
    for (uint32_t n = (uint32_t(bit & 7) + width + 7) / 8, k = 0; k < n; ++k) out[byte + k] |= uint8_t(v >> (8 * k));
}

// Reads `width` bits at `bit`; the caller has checked they lie in the stream.
inline uint32_t GetBits(const uint8_t* in, uint64_t bit, uint32_t width) {
    uint64_t byte = bit >> 3;
    uint32_t n = (uint32_t(bit & 7) + width + 7) / 8, v = 0;
    for (uint32_t k = 0; k < n; ++k) v |= uint32_t(in[byte + k]) << (8 * k);
    return (v >> (bit & 7)) & ((1u << width) - 1);
}

} // namespace

template <class TSymbol>
uint32_t EncodeBlock(CLZWDictionary<TSymbol>& dict, const TSymbol* symbols, uint32_t count, uint8_t* out,
                     uint64_t capacity) {
    dict.EnableEncoding();
    dict.ResetToSeed();
    const uint64_t capacityBits = std::min<uint64_t>(capacity * 8, 0xFFFFFFFEull);
    uint64_t bit = 0;
    uint32_t current = dict.SingleCode(symbols[0]);
    if (current == dict.NO_CODE) return 0;
    auto emit = [&](uint32_t code) {
        if (bit + dict.Width() > capacityBits) return false;
        PutBits(out, bit, code, dict.Width());
        bit += dict.Width();
        return true;
    };
    for (uint32_t k = 1; k < count; ++k) {
        uint32_t child = dict.ChildCode(current, symbols[k]);
        if (child != dict.NO_CODE) {
            current = child;
            continue;
        }
        if (!emit(current)) return 0;
        if (dict.CanAdd(dict.StringLength(current) + 1)) dict.AddExtension(current, symbols[k]);
        current = dict.SingleCode(symbols[k]);
        if (current == dict.NO_CODE) return 0;
    }
    if (!emit(current)) return 0;
    return uint32_t((bit + 7) / 8);
}

template <class TSymbol>
uint32_t DecodeBlock(CLZWDictionary<TSymbol>& dict, const uint8_t* stream, uint64_t streamLength, uint32_t stop,
                     TSymbol* out, uint32_t outCapacity) {
    dict.ResetToSeed();
    const uint64_t streamBits = streamLength * 8;
    uint64_t bit = 0;
    uint32_t produced = 0;
    uint32_t previous = dict.NO_CODE;
    while (produced < stop) {
        // The decoder adds each string one code after the encoder did; the
        // width is the one the encoder had after that addition.
        uint32_t width = dict.Width();
        const bool adds = previous != dict.NO_CODE && dict.CanAdd(dict.StringLength(previous) + 1);
        if (adds && dict.Count() + 1 == dict.Threshold()) ++width;
        if (bit + width > streamBits) return 0;
        const uint32_t code = GetBits(stream, bit, width);
        bit += width;
        if (previous != dict.NO_CODE) {
            if (code > dict.Count() || (code == dict.Count() && !adds)) return 0;
            if (adds) {
                const TSymbol first = code < dict.Count() ? dict.String(code)[0] : dict.String(previous)[0];
                dict.AddExtension(previous, first);
            }
        } else if (code >= dict.Count()) {
            return 0;
        }
        const uint32_t length = dict.StringLength(code);
        if (length > outCapacity - produced) return 0;
        std::memcpy(out + produced, dict.String(code), length * sizeof(TSymbol));
        produced += length;
        previous = code;
    }
    return produced;
}

template class CLZWDictionary<uint8_t>;
template class CLZWDictionary<uint16_t>;
template uint32_t EncodeBlock<uint8_t>(CLZWDictionary<uint8_t>&, const uint8_t*, uint32_t, uint8_t*, uint64_t);
template uint32_t EncodeBlock<uint16_t>(CLZWDictionary<uint16_t>&, const uint16_t*, uint32_t, uint8_t*, uint64_t);
template uint32_t DecodeBlock<uint8_t>(CLZWDictionary<uint8_t>&, const uint8_t*, uint64_t, uint32_t, uint8_t*, uint32_t);
template uint32_t DecodeBlock<uint16_t>(CLZWDictionary<uint16_t>&, const uint8_t*, uint64_t, uint32_t, uint16_t*,
                                        uint32_t);

} // namespace RandomAccessLZWBuffer

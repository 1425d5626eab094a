#include "globalreg/types/combination_index.h"

#include <new>

namespace {

uint64_t Binomial(uint32_t n, uint32_t k) {
    if (k > n) return 0;
    uint64_t r = 1;
    for (uint32_t i = 1; i <= k; ++i)
        r = r * (n - k + i) / i;
    return r;
}

} // namespace

CMappingCombinationIndexIntoSetBase::CMappingCombinationIndexIntoSetBase(uint32_t n, uint32_t k,
                                                                         uint32_t offset)
    : m_nN(n), m_nK(k), m_nOffset(offset), m_nCount(Binomial(n, k)) {
    m_pCombinations.reset(new uint8_t[m_nCount * k]);
    // The odometer writes the subsets in lexicographic order.
    uint8_t c[8];
    for (uint32_t i = 0; i < k; ++i)
        c[i] = uint8_t(i);
    uint8_t* out = m_pCombinations.get();
    for (uint64_t written = 0; written < m_nCount; ++written) {
        for (uint32_t i = 0; i < k; ++i)
            *out++ = c[i];
        if (c[k - 1] < n - 1) {
            ++c[k - 1];
            continue;
        }
        int i = int(k) - 2;
        while (i >= 0 && c[i] >= n - k + uint32_t(i))
            --i;
        if (i < 0) break;
        ++c[i];
        for (uint32_t j = uint32_t(i) + 1; j < k; ++j)
            c[j] = uint8_t(c[j - 1] + 1);
    }

    const uint64_t entries = uint64_t(n + 1) * (k + 1) * (n + 1);
    m_pPartialSums.reset(new uint64_t[entries]());
    for (uint32_t rest = 1; rest <= n; ++rest)
        for (uint32_t kk = 1; kk <= k && kk <= rest; ++kk) {
            uint64_t sum = 0;
            uint64_t* row = m_pPartialSums.get() + (uint64_t(rest) * (k + 1) + kk) * (n + 1);
            row[0] = 0;
            for (uint32_t j = 1; j <= rest - kk; ++j) {
                sum += Binomial(rest - j, kk - 1);
                row[j] = sum;
            }
        }
}

uint64_t CMappingCombinationIndexIntoSetBase::GetIndex(const uint8_t* squares) const {
    uint32_t m = 0, n = m_nN, k = m_nK;
    uint64_t rank = 0;
    const uint8_t* e = squares;
    for (; k > 2; --k, ++e) {
        const uint32_t x = uint32_t(*e) - m_nOffset;
        if (x < m || x - m > n - k) return m_nCount;
        if (x > m) {
            rank += PartialSum(n, k, x - m);
            n -= x - m + 1;
            m = x + 1;
        } else {
            n -= 1;
            m += 1;
        }
    }
    const uint64_t a = uint32_t(e[0]) - m_nOffset, b = uint32_t(e[1]) - m_nOffset;
    if (a < m || b <= a || b >= uint64_t(m) + n) return m_nCount;
    const uint64_t d = a - m;
    return rank + (2 * uint64_t(n) - d - 1) * d / 2 + (b - m) - d - 1;
}

template class CMappingCombinationIndexIntoSet<64, 2, uint8_t, 0>;
template class CMappingCombinationIndexIntoSet<64, 3, uint8_t, 0>;
template class CMappingCombinationIndexIntoSet<64, 4, uint8_t, 0>;
template class CMappingCombinationIndexIntoSet<64, 5, uint8_t, 0>;
template class CMappingCombinationIndexIntoSet<48, 2, uint8_t, 8>;
template class CMappingCombinationIndexIntoSet<48, 3, uint8_t, 8>;
template class CMappingCombinationIndexIntoSet<48, 4, uint8_t, 8>;
template class CMappingCombinationIndexIntoSet<48, 5, uint8_t, 8>;

std::unique_ptr<CMappingCombinationIndexIntoSetBase> CreateCombinationMapping(uint32_t size, bool pawns) {
    try {
        if (pawns) {
            switch (size) {
            case 2:
                return std::make_unique<CMappingCombinationIndexIntoSet<48, 2, uint8_t, 8>>();
            case 3:
                return std::make_unique<CMappingCombinationIndexIntoSet<48, 3, uint8_t, 8>>();
            case 4:
                return std::make_unique<CMappingCombinationIndexIntoSet<48, 4, uint8_t, 8>>();
            case 5:
                return std::make_unique<CMappingCombinationIndexIntoSet<48, 5, uint8_t, 8>>();
            default:
                return nullptr;
            }
        }
        switch (size) {
        case 2:
            return std::make_unique<CMappingCombinationIndexIntoSet<64, 2, uint8_t, 0>>();
        case 3:
            return std::make_unique<CMappingCombinationIndexIntoSet<64, 3, uint8_t, 0>>();
        case 4:
            return std::make_unique<CMappingCombinationIndexIntoSet<64, 4, uint8_t, 0>>();
        case 5:
            return std::make_unique<CMappingCombinationIndexIntoSet<64, 5, uint8_t, 0>>();
        default:
            return nullptr;
        }
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

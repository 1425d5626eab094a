// Numbering of sets of like men: K squares chosen out of N consecutive
// squares (all 64 for pieces, a2..h7 for pawns) get their lexicographic rank,
// so that two white rooks take one number below C(64, 2) instead of two
// numbers below 64. The tables are built once per object and never change;
// the rank of a set costs K - 2 table reads and one closed form.
#pragma once
#include <cstdint>
#include <memory>

// The tables and the two mappings; the template below fixes N, K and the
// offset and builds the tables. The mappings are plain calls: the rank is
// asked on every probe of a register whose type has a run of like men.
class CMappingCombinationIndexIntoSetBase {
  public:
    CMappingCombinationIndexIntoSetBase(const CMappingCombinationIndexIntoSetBase&) = delete;
    CMappingCombinationIndexIntoSetBase& operator=(const CMappingCombinationIndexIntoSetBase&) = delete;
    virtual ~CMappingCombinationIndexIntoSetBase() = default;

    // C(N, K).
    uint64_t GetCount() const { return m_nCount; }
    // The K element numbers (square minus offset) of the set of that rank;
    // the rank must be below GetCount().
    const uint8_t* GetCombination(uint64_t rank) const { return m_pCombinations.get() + rank * m_nK; }
    // The rank of K squares given in increasing order (offset included);
    // GetCount() when they are not K distinct squares of the range in order.
    uint64_t GetIndex(const uint8_t* squares) const;

    uint32_t GetN() const { return m_nN; }
    uint32_t GetK() const { return m_nK; }
    uint32_t GetOffset() const { return m_nOffset; }

  protected:
    CMappingCombinationIndexIntoSetBase(uint32_t n, uint32_t k, uint32_t offset);

  private:
    // T(n, k, j): k-subsets of n consecutive values whose smallest element
    // lies among the first j values.
    uint64_t PartialSum(uint32_t n, uint32_t k, uint32_t j) const {
        return m_pPartialSums[(uint64_t(n) * (m_nK + 1) + k) * (m_nN + 1) + j];
    }

    uint32_t m_nN, m_nK, m_nOffset;
    uint64_t m_nCount;
    std::unique_ptr<uint8_t[]> m_pCombinations;
    std::unique_ptr<uint64_t[]> m_pPartialSums;
};

template <uint32_t N, uint32_t K, class TElement, uint32_t Offset>
class CMappingCombinationIndexIntoSet : public CMappingCombinationIndexIntoSetBase {
    static_assert(K >= 2 && K <= 5 && N <= 64 && sizeof(TElement) == 1);

  public:
    CMappingCombinationIndexIntoSet() : CMappingCombinationIndexIntoSetBase(N, K, Offset) {}
};

extern template class CMappingCombinationIndexIntoSet<64, 2, uint8_t, 0>;
extern template class CMappingCombinationIndexIntoSet<64, 3, uint8_t, 0>;
extern template class CMappingCombinationIndexIntoSet<64, 4, uint8_t, 0>;
extern template class CMappingCombinationIndexIntoSet<64, 5, uint8_t, 0>;
extern template class CMappingCombinationIndexIntoSet<48, 2, uint8_t, 8>;
extern template class CMappingCombinationIndexIntoSet<48, 3, uint8_t, 8>;
extern template class CMappingCombinationIndexIntoSet<48, 4, uint8_t, 8>;
extern template class CMappingCombinationIndexIntoSet<48, 5, uint8_t, 8>;

// A new mapping for a run of `size` (2..5) like men: pawns over a2..h7,
// other men over the whole board. Null for a size out of range or when
// memory runs out.
std::unique_ptr<CMappingCombinationIndexIntoSetBase> CreateCombinationMapping(uint32_t size, bool pawns);

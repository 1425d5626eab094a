#include "globalreg/position_types.h"

uint64_t GetPosTypeKey(const TChessboard& b) {
    // Count indices in key order: Q R B N P of White, then of Black.
    static constexpr uint8_t kOrder[10] = {CNT_WQ, CNT_WR, CNT_WB, CNT_WN, CNT_WP,
                                           CNT_BQ, CNT_BR, CNT_BB, CNT_BN, CNT_BP};
    uint8_t men = 0;
    for (uint8_t c : b.m_aPieceCounts) men = uint8_t(men + c);
    if (men > 5) return 0;
    uint64_t k = 0;
    for (int d = 0; d < 10; ++d)
        for (int i = 0; i < b.m_aPieceCounts[kOrder[d]]; ++i) k = k * 16 + uint64_t(d + 1);
    return 2 * k;
}

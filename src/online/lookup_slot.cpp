#include "online/lookup_slot.h"

std::atomic<uint32_t> g_nLiChessLookupSlot{0};
std::atomic<uint64_t> g_nLiChessLookupsGivenUp{0};

bool TryTakeLiChessLookupSlot() {
    uint32_t expected = 0;
    return g_nLiChessLookupSlot.compare_exchange_strong(expected, 1, std::memory_order_acq_rel);
}

void ReleaseLiChessLookupSlot() {
    g_nLiChessLookupSlot.fetch_sub(1, std::memory_order_acq_rel);
}

#include "online/lookup_slot.h"

#include <chrono>
#include <thread>

std::atomic<uint32_t> g_nLiChessLookupSlot{0};
std::atomic<uint64_t> g_nLiChessLookupsGivenUp{0};

bool TryTakeLiChessLookupSlot() {
    uint32_t expected = 0;
    return g_nLiChessLookupSlot.compare_exchange_strong(expected, 1, std::memory_order_acq_rel);
}

void ReleaseLiChessLookupSlot() {
    g_nLiChessLookupSlot.fetch_sub(1, std::memory_order_acq_rel);
}

bool TakeLiChessLookupSlotWaiting() {
    for (int i = 0; i < 4097; ++i) {
        if (TryTakeLiChessLookupSlot()) return true;
        std::this_thread::yield();
    }
    for (int sleeps = 0; !TryTakeLiChessLookupSlot(); ++sleeps) {
        if (sleeps == 30) {
            g_nLiChessLookupsGivenUp.fetch_add(1, std::memory_order_relaxed);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

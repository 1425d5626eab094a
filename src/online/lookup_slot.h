// The single online-lookup slot, shared by the lookups of the move ordering
// and the background query start: at most one query runs at a time.
#pragma once
#include <atomic>
#include <cstdint>

// Running lookups (0 or 1).
extern std::atomic<uint32_t> g_nLiChessLookupSlot;
// Lookups given up because the slot stayed busy.
extern std::atomic<uint64_t> g_nLiChessLookupsGivenUp;

// Takes the slot when it is free (0 -> 1 in one step, so two threads cannot
// both see it free and both take it).
bool TryTakeLiChessLookupSlot();
void ReleaseLiChessLookupSlot();
// Takes the slot, waiting for it: 4,097 yields, then 50 ms sleeps up to
// 1.5 s. False (counted in g_nLiChessLookupsGivenUp) when it stayed busy.
bool TakeLiChessLookupSlotWaiting();

// Releases the slot once when it goes out of scope, however the query ends.
class TLiChessSlotRelease {
public:
    TLiChessSlotRelease() = default;
    TLiChessSlotRelease(const TLiChessSlotRelease&) = delete;
    TLiChessSlotRelease& operator=(const TLiChessSlotRelease&) = delete;
    ~TLiChessSlotRelease() { ReleaseLiChessLookupSlot(); }
};

// The process-wide pool of four solve slots that limits how many problems
// solve for all solutions at the same time.
#pragma once
#include <atomic>
#include <cstdint>

constexpr uint32_t SOLVE_SLOT_COUNT = 4;
constexpr uint32_t SOLVE_SLOT_BYTES = 1024;

// 1,024 bytes: bytes 0 and 1 are cleared when the slot is handed out, byte 2
// marks it in use, the rest belongs to its user.
struct TSolveSlot {
    std::atomic<uint8_t> m_aCleared[2];
    std::atomic<uint8_t> m_bInUse;
    uint8_t m_aData[SOLVE_SLOT_BYTES - 3];
};
static_assert(sizeof(TSolveSlot) == SOLVE_SLOT_BYTES);

struct TSolveSlotPool {
    TSolveSlot m_aSlots[SOLVE_SLOT_COUNT];
    std::atomic<uint64_t> m_nInUse;
};

// The pool of the process, zero at start-up.
TSolveSlotPool& SolveSlotPool();

// On the caller's stack: the slot taken, or null, and the caller's slot
// field to fill (the problem's). The destructor gives the slot back.
struct TSolveSlotHolder {
    explicit TSolveSlotHolder(TSolveSlotPool& pool = SolveSlotPool()) : m_pPool(&pool) {}
    ~TSolveSlotHolder();
    TSolveSlotHolder(const TSolveSlotHolder&) = delete;
    TSolveSlotHolder& operator=(const TSolveSlotHolder&) = delete;

    TSolveSlotPool* m_pPool;
    TSolveSlot* m_pSlot = nullptr;
    TSolveSlot** m_ppCallerSlot = nullptr;
};

// Takes a free slot into the holder and *slotField, or sets both to null
// when all four are in use.
void AcquireSolveSlot(TSolveSlotHolder& holder, TSolveSlot** slotField);
void ReleaseSolveSlot(TSolveSlotHolder& holder);

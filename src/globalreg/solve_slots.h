// The process-wide pool of four solve slots that limits how many problems
// solve for all solutions at the same time.
#pragma once
#include <atomic>
#include <cstdint>

constexpr uint32_t SOLVE_SLOT_COUNT = 4;
constexpr uint32_t SOLVE_SLOT_BYTES = 1024;
// Byte 2 of a slot marks it in use; bytes 0 and 1 are cleared when it is
// handed out; the rest belongs to its user.
constexpr uint32_t SOLVE_SLOT_IN_USE = 2;

struct TSolveSlotPool {
    uint8_t m_aSlots[SOLVE_SLOT_COUNT][SOLVE_SLOT_BYTES];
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
    uint8_t* m_pSlot = nullptr;
    uint8_t** m_ppCallerSlot = nullptr;
};

// Takes a free slot into the holder and *slotField, or sets both to null
// when all four are in use.
void AcquireSolveSlot(TSolveSlotHolder& holder, uint8_t** slotField);
void ReleaseSolveSlot(TSolveSlotHolder& holder);

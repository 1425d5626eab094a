#include "globalreg/solve_slots.h"

TSolveSlotPool& SolveSlotPool() {
    static TSolveSlotPool pool{};
    return pool;
}

TSolveSlotHolder::~TSolveSlotHolder() { ReleaseSolveSlot(*this); }

void AcquireSolveSlot(TSolveSlotHolder& holder, uint8_t** slotField) {
    holder.m_ppCallerSlot = slotField;
    TSolveSlotPool& pool = *holder.m_pPool;
    // Lock-free: the in-use marks are taken by exchange, so two solves never
    // get one slot; a slot taken meanwhile sends the caller round again.
    while (pool.m_nInUse.load(std::memory_order_acquire) < SOLVE_SLOT_COUNT) {
        for (uint8_t* slot : pool.m_aSlots) {
            if (std::atomic_ref<uint8_t>(slot[SOLVE_SLOT_IN_USE]).exchange(1, std::memory_order_acq_rel) != 0) continue;
            std::atomic_ref<uint8_t>(slot[1]).exchange(0);
            std::atomic_ref<uint8_t>(slot[0]).exchange(0);
            pool.m_nInUse.fetch_add(1, std::memory_order_acq_rel);
            holder.m_pSlot = slot;
            if (slotField) *slotField = slot;
            return;
        }
    }
    holder.m_pSlot = nullptr;
    if (slotField) *slotField = nullptr;
}

void ReleaseSolveSlot(TSolveSlotHolder& holder) {
    if (!holder.m_pSlot) return;
    if (holder.m_ppCallerSlot) *holder.m_ppCallerSlot = nullptr;
    std::atomic_ref<uint8_t>(holder.m_pSlot[SOLVE_SLOT_IN_USE]).exchange(0, std::memory_order_acq_rel);
    holder.m_pPool->m_nInUse.fetch_sub(1, std::memory_order_acq_rel);
    holder.m_pSlot = nullptr;
}

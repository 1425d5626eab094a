#include "globalreg/store/register_list.h"

#include <mutex>
#include <vector>

#include "globalreg/store/global_register.h"
#include "globalreg/types/position_types.h"
#include "platform/system.h"

namespace {

platform::CriticalSection g_csGenerating;

// Takes the register out of the list (under m_csRegisters): true when it was
// there, and then the caller alone owns its deletion.
bool EraseMapEntriesOf(TGlobalRegisterList& list, TGlobalRegister* reg) {
    bool erased = false;
    for (auto it = list.m_mapRegisters.begin(); it != list.m_mapRegisters.end();) {
        if (it->second == reg) {
            it = list.m_mapRegisters.erase(it);
            erased = true;
        } else {
            ++it;
        }
    }
    list.NoteRegistersChanged();
    return erased;
}

// Waits until nobody uses a register that no look-up can find any more,
// then forgets its usage record. With a deadline (milliseconds of the tick
// count) it gives up when the uses are still held then: false.
bool WaitUntilUnused(TGlobalRegisterList& list, TGlobalRegister* reg, uint64_t deadline = 0) {
    for (;;) {
        {
            std::lock_guard<platform::CriticalSection> usage(list.m_csUsage);
            auto it = list.m_mapUsage.find(reg);
            if (it == list.m_mapUsage.end()) return true;
            if (it->second.m_nUses <= 0) {
                list.m_mapUsage.erase(it);
                return true;
            }
        }
        if (deadline && platform::TickCount64() > deadline) return false;
        platform::YieldThread();
    }
}

// How long unloading every register waits for the uses that other threads
// hold (they give them back within a probe).
constexpr uint64_t kUnloadWaitMs = 5000;

void DeleteRegister(TGlobalRegister* reg) {
    if (!reg) return;
    reg->Unload();
    delete reg;
}

} // namespace

TGlobalRegisterList::~TGlobalRegisterList() {
    for (auto& entry : m_mapRegisters)
        DeleteRegister(entry.second);
}

bool TGlobalRegisterList::AcquireGlobalRegister(TGlobalRegister* reg) {
    std::lock_guard<platform::CriticalSection> guard(m_csUsage);
    auto it = m_mapUsage.find(reg);
    if (it == m_mapUsage.end()) return false;
    ++it->second.m_nUses;
    return true;
}

void TGlobalRegisterList::TouchPosType(TGlobalRegister* reg) {
    if (!reg) return;
    std::lock_guard<platform::CriticalSection> guard(m_csUsage);
    auto it = m_mapUsage.find(reg);
    if (it == m_mapUsage.end()) return;
    --it->second.m_nUses;
    it->second.m_nLastUseTick = platform::TickCount64();
}

TRegisterUsage TGlobalRegisterList::GetUsage(TGlobalRegister* reg) {
    std::lock_guard<platform::CriticalSection> guard(m_csUsage);
    auto it = m_mapUsage.find(reg);
    return it == m_mapUsage.end() ? TRegisterUsage{} : it->second;
}

uint64_t TGlobalRegisterList::GetMemoryOfOtherRegisters(uint64_t key) const {
    uint64_t sum = 0;
    for (const auto& entry : m_mapRegisters)
        if (entry.second) sum += entry.second->GetRegisterDataSize();
    for (const auto& reservation : RegisterReservations())
        if (reservation.first != key) sum += reservation.second;
    return sum;
}

bool TGlobalRegisterList::IsTypeBeingGenerated(const std::string& typeText) {
    std::lock_guard<platform::CriticalSection> guard(g_csGenerating);
    return m_mapGenerating.count(typeText) != 0;
}

bool TGlobalRegisterList::IsWorkFormType(const std::string& typeText) {
    std::lock_guard<platform::CriticalSection> guard(g_csGenerating);
    return m_mapWorkForm.count(typeText) != 0;
}

TGlobalRegisterList& GlobalRegisterList() {
    static TGlobalRegisterList list;
    return list;
}

void ReleaseGlobalRegisterRef(TGlobalRegister** reg) {
    if (reg && *reg) GlobalRegisterList().TouchPosType(*reg);
}

void TGlobalRegisterUse::Reset() {
    TGlobalRegister* reg = m_pRegister;
    m_pRegister = nullptr;
    if (reg) GlobalRegisterList().TouchPosType(reg);
}

platform::CriticalSection& RegisterLoadLock() {
    static platform::CriticalSection lock;
    return lock;
}

platform::CriticalSection& ReservationsLock() {
    static platform::CriticalSection lock;
    return lock;
}

std::map<uint64_t, uint64_t>& RegisterReservations() {
    static std::map<uint64_t, uint64_t> reservations;
    return reservations;
}

bool IsRegisterLoadInProgress(uint64_t key) {
    std::lock_guard<platform::CriticalSection> guard(ReservationsLock());
    return RegisterReservations().count(key) != 0;
}

void EndRegisterReservation(uint64_t key) {
    std::lock_guard<platform::CriticalSection> guard(ReservationsLock());
    RegisterReservations().erase(key);
}

bool IsRegisterListBusy() {
    if (GlobalRegisterList().m_nGenerating.load()) return true;
    std::lock_guard<platform::CriticalSection> guard(ReservationsLock());
    return !RegisterReservations().empty();
}

void SetGenerationInProgress(bool start, const std::string& typeText) {
    TGlobalRegisterList& list = GlobalRegisterList();
    std::lock_guard<platform::CriticalSection> guard(g_csGenerating);
    if (start) {
        ++list.m_nGenerating;
        ++list.m_mapGenerating[typeText];
        return;
    }
    if (list.m_nGenerating) --list.m_nGenerating;
    auto it = list.m_mapGenerating.find(typeText);
    if (it != list.m_mapGenerating.end() && --it->second == 0) list.m_mapGenerating.erase(it);
}

void SetWorkFormType(bool start, const std::string& typeText) {
    TGlobalRegisterList& list = GlobalRegisterList();
    std::lock_guard<platform::CriticalSection> guard(g_csGenerating);
    if (start) {
        ++list.m_mapWorkForm[typeText];
        return;
    }
    auto it = list.m_mapWorkForm.find(typeText);
    if (it != list.m_mapWorkForm.end() && --it->second == 0) list.m_mapWorkForm.erase(it);
}

bool DetachIfUnused(TGlobalRegister* reg) {
    TGlobalRegisterList& list = GlobalRegisterList();
    std::lock_guard<platform::CriticalSection> registers(list.m_csRegisters);
    std::lock_guard<platform::CriticalSection> usage(list.m_csUsage);
    auto it = list.m_mapUsage.find(reg);
    if (it != list.m_mapUsage.end()) {
        if (it->second.m_nUses > 0) return false;
        list.m_mapUsage.erase(it);
    }
    EraseMapEntriesOf(list, reg);
    return true;
}

void ReleaseRegisterPart(TGlobalRegister* reg, bool) {
    TGlobalRegisterList& list = GlobalRegisterList();
    bool taken;
    {
        std::lock_guard<platform::CriticalSection> registers(list.m_csRegisters);
        taken = EraseMapEntriesOf(list, reg);
    }
    // A register another thread took out of the list meanwhile (a second
    // release, an unload) is that thread's to delete.
    if (!reg || !taken) return;
    WaitUntilUnused(list, reg);
    DeleteRegister(reg);
}

void UnloadRegisterParts(bool onlyUnused) {
    TGlobalRegisterList& list = GlobalRegisterList();
    // No load may be in progress: its register is not in the map yet.
    auto loading = [] {
        std::lock_guard<platform::CriticalSection> guard(ReservationsLock());
        return !RegisterReservations().empty();
    };
    for (;;) {
        while (loading())
            platform::YieldThread();
        RegisterLoadLock().lock();
        if (!loading()) break;
        RegisterLoadLock().unlock();
    }
    std::vector<TGlobalRegister*> doomed;
    if (onlyUnused) {
        std::lock_guard<platform::CriticalSection> registers(list.m_csRegisters);
        std::lock_guard<platform::CriticalSection> usage(list.m_csUsage);
        for (auto it = list.m_mapRegisters.begin(); it != list.m_mapRegisters.end();) {
            TGlobalRegister* reg = it->second;
            auto use = reg ? list.m_mapUsage.find(reg) : list.m_mapUsage.end();
            if (reg && (use == list.m_mapUsage.end() || use->second.m_nUses <= 0)) {
                if (use != list.m_mapUsage.end()) list.m_mapUsage.erase(use);
                doomed.push_back(reg);
                it = list.m_mapRegisters.erase(it);
            } else {
                ++it;
            }
        }
        list.NoteRegistersChanged();
    } else {
        std::map<uint64_t, TGlobalRegister*> taken;
        {
            std::lock_guard<platform::CriticalSection> registers(list.m_csRegisters);
            taken.swap(list.m_mapRegisters);
            list.NoteRegistersChanged();
        }
        // Out of the map, no new use can be taken; the uses held are given
        // back within a probe. A register whose use is never given back (a
        // holder that forgot it) stays loaded rather than being deleted under it.
        const uint64_t deadline = platform::TickCount64() + kUnloadWaitMs;
        std::map<uint64_t, TGlobalRegister*> kept;
        for (auto& entry : taken) {
            if (!entry.second) continue;
            if (WaitUntilUnused(list, entry.second, deadline))
                doomed.push_back(entry.second);
            else
                kept.insert(entry);
        }
        std::lock_guard<platform::CriticalSection> registers(list.m_csRegisters);
        std::lock_guard<platform::CriticalSection> usage(list.m_csUsage);
        for (auto it = list.m_mapUsage.begin(); it != list.m_mapUsage.end();) {
            bool keep = false;
            for (auto& entry : kept)
                keep = keep || entry.second == it->first;
            it = keep ? std::next(it) : list.m_mapUsage.erase(it);
        }
        list.m_mapRegisters.insert(kept.begin(), kept.end());
        list.NoteRegistersChanged();
    }
    for (TGlobalRegister* reg : doomed)
        DeleteRegister(reg);
    RegisterLoadLock().unlock();
}

void ReleaseGlobalRegisterOfPosition(TChessboard& board) {
    SquareList64 fixed{}, held{};
    const uint64_t key = GetGlobalRegisterKey(board, fixed, held);
    TGlobalRegisterList& list = GlobalRegisterList();
    TGlobalRegister* reg = nullptr;
    {
        // Found and taken out under one hold: between two holds another
        // release or an unload could take and delete it first.
        std::lock_guard<platform::CriticalSection> registers(list.m_csRegisters);
        auto it = list.m_mapRegisters.find(key);
        if (it == list.m_mapRegisters.end()) return;
        reg = it->second;
        if (!reg) {
            list.m_mapRegisters.erase(it);
            list.NoteRegistersChanged();
            return;
        }
        EraseMapEntriesOf(list, reg);
    }
    WaitUntilUnused(list, reg);
    DeleteRegister(reg);
}

#include "globalreg/loaded_registers.h"

#include <mutex>

#include "globalreg/position_types.h"
#include "platform/system.h"

TGlobalRegisterList& GlobalRegisterList() {
    static TGlobalRegisterList list;
    return list;
}

TGlobalRegister* GetGlobalRegisterForPosition(TGlobalRegisterList& list, const TChessboard& node) {
    uint64_t key = GetPosTypeKey(node);
    if (!key) return nullptr;
    TGlobalRegister* reg = nullptr;
    {
        std::lock_guard<platform::CriticalSection> guard(list.m_csRegisters);
        auto it = list.m_mapRegisters.find(key);
        if (it == list.m_mapRegisters.end()) return nullptr;
        reg = it->second;
    }
    if (!reg) return nullptr;
    std::lock_guard<platform::CriticalSection> guard(list.m_csUsage);
    auto usage = list.m_mapUsage.find(reg);
    if (usage == list.m_mapUsage.end()) return nullptr; // being deleted
    ++usage->second.m_nUses;
    return reg;
}

TGlobalRegister* GetGlobalRegisterForSearch(TGlobalRegisterList& list, const TChessboard& node) {
    return GetGlobalRegisterForPosition(list, node);
}

void TouchPosType(void*, TGlobalRegister* reg, bool force) {
    TGlobalRegisterList& l = GlobalRegisterList();
    if (!reg || (l.m_bClosing.load(std::memory_order_relaxed) && !force)) return;
    std::lock_guard<platform::CriticalSection> guard(l.m_csUsage);
    auto usage = l.m_mapUsage.find(reg);
    if (usage == l.m_mapUsage.end()) return;
    --usage->second.m_nUses;
    usage->second.m_nLastUseTick = platform::TickCount64();
}

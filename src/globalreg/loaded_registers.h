// The process-wide list of loaded global registers, which the move-makers
// probe after captures and promotions.
#pragma once
#include <atomic>
#include <cstdint>
#include <map>

#include "chess/board/board.h"
#include "globalreg/global_register_interim.h"
#include "platform/threads.h"

// A packed table that may read its blocks from the open data file.
class CRandomAccessPackedBufferBase {
  public:
    virtual ~CRandomAccessPackedBufferBase() = default;
    virtual bool IsDiskBased() const = 0;
};

// interim: the list without loading, generation and the memory quota. A
// look-up finds only registers already entered in m_mapRegisters (none until
// the register store exists).
struct TGlobalRegisterList {
    struct TUsage {
        int32_t m_nUses = 0;
        uint64_t m_nLastUseTick = 0;
    };
    std::map<uint64_t, TGlobalRegister*> m_mapRegisters;
    std::map<TGlobalRegister*, TUsage> m_mapUsage;
    platform::CriticalSection m_csUsage;
    platform::CriticalSection m_csRegisters;
    std::atomic<uint8_t> m_bClosing{0};
};

TGlobalRegisterList& GlobalRegisterList();

// The register of the node's position type with one use taken, or null.
// interim: plain position types only, and no loading of a type not in the list.
TGlobalRegister* GetGlobalRegisterForPosition(TGlobalRegisterList& list, const TChessboard& node);
// The form the searches use (the gates before a new load do not apply while
// nothing is loaded). interim: as GetGlobalRegisterForPosition.
TGlobalRegister* GetGlobalRegisterForSearch(TGlobalRegisterList& list, const TChessboard& node);
// Gives a use back to the process-wide list and stamps the time of last use;
// nothing while the list is closing, unless forced. The first argument is not used.
void TouchPosType(void* unused, TGlobalRegister* reg, bool force);

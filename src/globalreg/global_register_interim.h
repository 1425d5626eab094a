// Services of the global register store used before it exists.
// interim: stand-ins with the least behaviour their callers rely on.
#pragma once
#include <cstdint>
#include <mutex>

struct TChessboard;

// interim: the mate data of one position type; only what the problem touches.
struct TGlobalRegister {
    uint64_t m_nLastAccessTick = 0;
};

// interim: no register can be loaded yet; always null.
TGlobalRegister* GetGlobalRegisterForPosition(TChessboard* node);

// The lock of the process-wide list of loaded registers and its busy byte.
std::recursive_mutex& GlobalRegisterListLock();
// Whether the list of loaded global registers is busy (being loaded or trimmed).
bool IsRegisterListBusy();

// Services of the global register store used before it exists.
// interim: stand-ins with the least behaviour their callers rely on.
#pragma once
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <mutex>

struct TChessboard;
class CRandomAccessPackedBufferBase;

// interim: the mate data of one position type; only what the problem and the
// make-move's register probe touch.
struct TGlobalRegister {
    uint64_t m_nLastAccessTick = 0;
    uint8_t m_bDataComplete = 0;     // the table is complete in memory
    FILE* m_pDataFile = nullptr;     // non-null while the data is read from the file
    std::atomic<uint8_t> m_bBusy{0}; // being generated or loaded
    CRandomAccessPackedBufferBase* m_pPackedBuffer = nullptr;
};

// interim: no register can be loaded yet; always null.
TGlobalRegister* GetGlobalRegisterForPosition(TChessboard* node);

// The lock of the process-wide list of loaded registers and its busy byte.
std::recursive_mutex& GlobalRegisterListLock();
// Whether the list of loaded global registers is busy (being loaded or trimmed).
bool IsRegisterListBusy();

#include "globalreg/global_register_interim.h"

#include <atomic>

namespace {
std::atomic<uint8_t> g_bRegisterListBusy{0};
}

TGlobalRegister* GetGlobalRegisterForPosition(TChessboard*) {
    return nullptr;
}

std::recursive_mutex& GlobalRegisterListLock() {
    static std::recursive_mutex lock;
    return lock;
}

bool IsRegisterListBusy() {
    return g_bRegisterListBusy.load(std::memory_order_relaxed) != 0;
}

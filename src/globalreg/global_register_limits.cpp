#include "globalreg/global_register_limits.h"

std::atomic<uint64_t> g_qwGlobalRegisterMemoryLimit{0};

// The memory the global register may take for its loaded data.
#pragma once
#include <atomic>
#include <cstdint>

// Bytes; written per solve by the solve entry, read by the loader.
// interim: the loader of the global register is not built; nothing reads it yet.
extern std::atomic<uint64_t> g_qwGlobalRegisterMemoryLimit;

// Loading a global register under the memory quota: the quota, the memory
// the loaded registers take, and the reservation that evicts unused
// registers, least recently used first.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class TGlobalRegister;

// The memory quota in bytes (signed: what is used may exceed it, and then
// the free room is negative and never enough). Until a solve or the options
// set it, MaxMemRatioForPrecalculatedData percent of the physical memory.
int64_t GetGlobalRegisterQuota();
void SetGlobalRegisterQuota(int64_t bytes);
// Back to the ratio of the physical memory.
void ResetGlobalRegisterQuota();

// The largest data a load may read into memory: half the physical memory,
// three quarters while a generation runs.
int64_t GetRegisterInMemoryLimit(bool generating);

// Quota test with eviction: records `size` as the reservation of `key`;
// true when the room is there, or has been made by releasing unused
// registers (oldest last use first). A size not below the quota fails at
// once without releasing anything.
bool ReserveRegisterMemory(uint64_t size, uint64_t key);

struct TRegisterAge {
    uint64_t m_nMemory;
    int32_t m_nUses;
    int64_t m_nLastUseTick;
    TGlobalRegister* m_pRegister;
};
// The loaded registers ordered for eviction (last use, then address).
void BuildRegisterAgeTable(std::vector<TRegisterAge>& table);
// Memory of all loaded registers plus every reservation.
uint64_t GetRegisterMemoryUse();

// The remembered answer to "use data from disk" (255 not asked yet, 1 yes, 0 no).
uint8_t GetDiskDataAnswer();
void SetDiskDataAnswer(uint8_t answer);

// The flag byte of a data file: its first byte (0..255), or -1 when the file
// cannot be read or is empty.
int ReadFirstByteOfFile(const std::string& path);

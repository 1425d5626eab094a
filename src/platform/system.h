// Clocks, sleeping, processor and memory figures: the few services of the
// operating system the engine needs, behind one small interface.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// Milliseconds from an arbitrary start, monotonic; never goes back.
uint64_t TickCount64();
// The same, truncated to 32 bits (wraps after 49.7 days, as callers expect).
uint32_t TickCount();

struct LocalTime {
    int year, month, day;          // month 1..12, day 1..31
    int dayOfWeek;                 // 0 = Sunday
    int hour, minute, second, milliseconds;
};
LocalTime GetLocalTime();
// Local time formatted with strftime, e.g. "%Y-%m-%d %H:%M:%S".
std::string FormatLocalTime(const char* format);

void SleepMs(uint32_t ms);
void YieldThread();

// A small number, unique per live thread of the process, starting at 1.
uint32_t CurrentThreadOrdinal();
uint32_t CurrentProcessId();

unsigned LogicalProcessorCount();
// Physical cores from sysfs; falls back to the logical count.
unsigned PhysicalProcessorCount();
uint64_t PhysicalMemoryBytes();
uint64_t AvailableMemoryBytes();
// Resident set size of this process.
uint64_t WorkingSetBytes();

// A zeroed table of `bytes` read at random (a hash table of megabytes),
// backed by huge pages where the system lends them, so that its reads miss
// the address-translation cache less often. Throws std::bad_alloc.
void* AllocateTable(size_t bytes);
// Frees a table of AllocateTable with the size it was made with.
void FreeTable(void* table, size_t bytes) noexcept;

// Has the allocator map every block of 128 KiB or more apart, and give it
// back to the system when it is freed, whatever blocks were freed before.
// The tables a solve makes and frees (bucket arrays, node stacks) then never
// split the heap between the few bytes each problem keeps, and a run over
// many problems stays at its size. Called once, at the start of a program.
void MapLargeBlocksApart();

// The process's nice level (-20 the most urgent, 19 the least), read as the
// calling thread's, and setting it: the calling thread gets the level and
// every other thread of the process moves by the same step (threads started
// later inherit their creator's); raising the priority needs a right the user
// may not have (false then, nothing changed).
int ProcessNiceLevel();
bool SetProcessNiceLevel(int nice);
// The processors 0..63 the process may run on, one bit each; false when the
// system does not tell. Setting an empty mask is refused; a mask set reaches
// every thread of the process and those started later.
bool GetProcessAffinityMask(uint64_t& mask);
bool SetProcessAffinityMask(uint64_t mask);

// Whether the process holds this file descriptor open (1 is standard output):
// a stream the caller did not get would be the first file the program opens.
bool IsDescriptorOpen(int fd);

} // namespace platform

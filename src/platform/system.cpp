#include "platform/system.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/sysinfo.h>
#include <unistd.h>

namespace platform {

uint64_t TickCount64() {
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

uint32_t TickCount() { return static_cast<uint32_t>(TickCount64()); }

LocalTime GetLocalTime() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    LocalTime lt{};
    lt.year = tm.tm_year + 1900;
    lt.month = tm.tm_mon + 1;
    lt.day = tm.tm_mday;
    lt.dayOfWeek = tm.tm_wday;
    lt.hour = tm.tm_hour;
    lt.minute = tm.tm_min;
    lt.second = tm.tm_sec;
    lt.milliseconds = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    return lt;
}

std::string FormatLocalTime(const char* format) {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[128];
    size_t n = std::strftime(buf, sizeof buf, format, &tm);
    return std::string(buf, n);
}

void SleepMs(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void YieldThread() { std::this_thread::yield(); }

uint32_t CurrentThreadOrdinal() {
    static std::atomic<uint32_t> next{1};
    thread_local uint32_t ordinal = next.fetch_add(1, std::memory_order_relaxed);
    return ordinal;
}

uint32_t CurrentProcessId() { return static_cast<uint32_t>(getpid()); }

unsigned LogicalProcessorCount() {
    long n = sysconf(_SC_NPROCESSORS_ONLN);
    if (n < 1) n = std::thread::hardware_concurrency();
    return n < 1 ? 1u : static_cast<unsigned>(n);
}

unsigned PhysicalProcessorCount() {
    // Count distinct (package, core) pairs of the online processors.
    std::set<std::pair<int, int>> cores;
    unsigned logical = LogicalProcessorCount();
    for (unsigned cpu = 0; cpu < 4096 && cores.size() <= logical; ++cpu) {
        std::string base = "/sys/devices/system/cpu/cpu" + std::to_string(cpu) + "/topology/";
        std::ifstream core(base + "core_id"), package(base + "physical_package_id");
        int coreId = -1, packageId = -1;
        if (!(core >> coreId)) {
            if (cpu >= logical) break;
            continue;
        }
        package >> packageId;
        cores.insert({packageId, coreId});
    }
    if (cores.empty() || cores.size() > logical) return logical;
    return static_cast<unsigned>(cores.size());
}

uint64_t PhysicalMemoryBytes() {
    struct sysinfo info {};
    if (sysinfo(&info) != 0) return 0;
    return static_cast<uint64_t>(info.totalram) * info.mem_unit;
}

uint64_t AvailableMemoryBytes() {
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    uint64_t value = 0;
    std::string unit;
    while (meminfo >> key >> value >> unit) {
        if (key == "MemAvailable:") return value * 1024;
    }
    struct sysinfo info {};
    if (sysinfo(&info) != 0) return 0;
    return static_cast<uint64_t>(info.freeram) * info.mem_unit;
}

uint64_t WorkingSetBytes() {
    std::ifstream statm("/proc/self/statm");
    uint64_t size = 0, resident = 0;
    if (!(statm >> size >> resident)) return 0;
    return resident * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
}

void* AllocateTable(size_t bytes) {
    // From the heap, not a private mapping: the leak checker of the test
    // builds scans heap blocks for the pointers the table holds, and a mapping
    // would hide them.
    constexpr size_t HUGE_PAGE = size_t(2) << 20;
    const size_t alignment = bytes >= HUGE_PAGE ? HUGE_PAGE : 64;
    const size_t rounded = (bytes + alignment - 1) / alignment * alignment;
    void* table = std::aligned_alloc(alignment, rounded);
    if (!table) throw std::bad_alloc();
#if defined(MADV_HUGEPAGE)
    // Only a hint: without huge pages the table works the same, only slower.
    if (alignment == HUGE_PAGE) madvise(table, rounded, MADV_HUGEPAGE);
#endif
    std::memset(table, 0, rounded);
    return table;
}

void FreeTable(void* table, size_t) noexcept { std::free(table); }

void MapLargeBlocksApart() {
#if defined(M_MMAP_THRESHOLD)
    // A threshold that is set stays: the allocator no longer raises it to the
    // size of each large block freed, which would move those blocks into the heap.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

bool IsDescriptorOpen(int fd) {
    return ::fcntl(fd, F_GETFD) != -1 || errno != EBADF;
}

int ProcessNiceLevel() {
    errno = 0;
    return ::getpriority(PRIO_PROCESS, 0);
}

namespace {

// The ids of the process's threads as the system lists them now. A thread
// inherits its creator's nice level and processors, so one started after the
// walk from any thread of the list gets the changed ones.
std::vector<pid_t> ProcessThreadIds() {
    std::vector<pid_t> tids;
    if (DIR* tasks = ::opendir("/proc/self/task")) {
        while (const dirent* entry = ::readdir(tasks)) {
            char* end = nullptr;
            const long tid = std::strtol(entry->d_name, &end, 10);
            if (end != entry->d_name && *end == '\0' && tid > 0) tids.push_back(pid_t(tid));
        }
        ::closedir(tasks);
    }
    return tids;
}

int ClampedNice(int nice) { return nice < -20 ? -20 : nice > 19 ? 19 : nice; }

} // namespace

bool SetProcessNiceLevel(int nice) {
    // Linux keeps a nice level per thread: the calling thread's level stands
    // for the process's, and every other thread moves by the same step, so a
    // solving thread keeps its own offset from the window's.
    errno = 0;
    const int before = ::getpriority(PRIO_PROCESS, 0);
    if (errno != 0) return false;
    if (::setpriority(PRIO_PROCESS, 0, nice) != 0) return false;
    const pid_t self = pid_t(::syscall(SYS_gettid));
    for (const pid_t tid : ProcessThreadIds()) {
        if (tid == self) continue;
        errno = 0;
        const int own = ::getpriority(PRIO_PROCESS, id_t(tid));
        if (errno != 0) continue; // the thread has ended meanwhile
        // A refusal leaves that thread as it was; the process's own level changed.
        (void)::setpriority(PRIO_PROCESS, id_t(tid), ClampedNice(own + nice - before));
    }
    return true;
}

bool GetProcessAffinityMask(uint64_t& mask) {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) != 0) return false;
    mask = 0;
    for (int j = 0; j < 64; ++j)
        if (CPU_ISSET(j, &set)) mask |= uint64_t(1) << j;
    return true;
}

bool SetProcessAffinityMask(uint64_t mask) {
    if (mask == 0) return false;
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int j = 0; j < 64; ++j)
        if (mask & (uint64_t(1) << j)) CPU_SET(j, &set);
    // The processors are kept per thread too: every thread of the process gets the mask.
    if (::sched_setaffinity(0, sizeof set, &set) != 0) return false;
    const pid_t self = pid_t(::syscall(SYS_gettid));
    for (const pid_t tid : ProcessThreadIds())
        if (tid != self) (void)::sched_setaffinity(tid, sizeof set, &set); // an ended thread needs none
    return true;
}

} // namespace platform

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

#include <errno.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/system.h"

namespace platform_process_priority_test {

// Threads that report their own id and wait until told to end.
struct Waiters {
    std::atomic<bool> m_bEnd{false};
    std::vector<std::atomic<long>> m_Tids;
    std::vector<std::thread> m_Threads;
    explicit Waiters(size_t count) : m_Tids(count) {
        for (size_t i = 0; i < count; ++i)
            m_Threads.emplace_back([this, i] {
                m_Tids[i].store(long(syscall(SYS_gettid)));
                while (!m_bEnd.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            });
        for (auto& tid : m_Tids)
            while (tid.load() == 0) std::this_thread::yield();
    }
    ~Waiters() {
        m_bEnd = true;
        for (auto& t : m_Threads) t.join();
    }
};

int NiceOf(long tid) {
    errno = 0;
    return getpriority(PRIO_PROCESS, id_t(tid));
}

uint64_t AffinityOf(long tid) {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(pid_t(tid), sizeof set, &set) != 0) return 0;
    uint64_t mask = 0;
    for (int j = 0; j < 64; ++j)
        if (CPU_ISSET(j, &set)) mask |= uint64_t(1) << j;
    return mask;
}

// The exit code names the first check that failed; 0 when all held. Run in
// a child process: a lowered priority cannot always be raised again.
int ChangeReachesEveryThread() {
    Waiters before(3);
    const int start = platform::ProcessNiceLevel();
    if (start > 16) return 10; // no room to lower the priority
    // One thread runs at its own offset: the process change keeps it.
    if (setpriority(PRIO_PROCESS, id_t(before.m_Tids[2].load()), start + 1) != 0) return 11;
    if (!platform::SetProcessNiceLevel(start + 2)) return 12;
    if (platform::ProcessNiceLevel() != start + 2) return 13;
    if (NiceOf(before.m_Tids[0]) != start + 2 || NiceOf(before.m_Tids[1]) != start + 2) return 14;
    if (NiceOf(before.m_Tids[2]) != start + 3) return 15;
    {
        Waiters after(1);
        if (NiceOf(after.m_Tids[0]) != start + 2) return 16;
    }
    uint64_t mask = 0;
    if (!platform::GetProcessAffinityMask(mask)) return 20;
    if (mask & (mask - 1)) { // more than one processor: keep only the lowest
        const uint64_t one = mask & ~(mask - 1);
        if (!platform::SetProcessAffinityMask(one)) return 21;
        for (auto& tid : before.m_Tids)
            if (AffinityOf(tid) != one) return 22;
        Waiters after(1);
        if (AffinityOf(after.m_Tids[0]) != one) return 23;
        if (!platform::SetProcessAffinityMask(mask)) return 24;
        for (auto& tid : before.m_Tids)
            if (AffinityOf(tid) != mask) return 25;
    }
    return 0;
}

// The priority and the processors chosen for the process reach every thread
// it runs, those running now and those started after.
TEST(ProcessPriority, AChangeReachesEveryThreadOfTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(ChangeReachesEveryThread()), ::testing::ExitedWithCode(0), "");
}

} // namespace platform_process_priority_test

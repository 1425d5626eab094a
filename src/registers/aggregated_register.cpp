#include "registers/aggregated_register.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "chess/board/board.h"
#include "platform/system.h"
#include "services/options.h"

namespace {

// One clean-up at a time in the whole program, whatever register.
std::mutex g_csCleanup;

// Clean-ups closer together than this do nothing.
constexpr uint64_t CLEANUP_INTERVAL_MS = 16;

} // namespace

TAggregatedTemporaryChessboardRegister::TAggregatedTemporaryChessboardRegister() {
    uint64_t now = platform::TickCount64();
    m_nLastCleanupTick = now > 100 ? now - 100 : 0;
}

TAggregatedTemporaryChessboardRegister::~TAggregatedTemporaryChessboardRegister() { Clear(0, true); }

TAggregatedTemporaryChessboardRegister::TSubregister* TAggregatedTemporaryChessboardRegister::Subregister(int64_t key) {
    auto it = m_Subregisters.find(key);
    return it == m_Subregisters.end() ? nullptr : it->second.get();
}

TSpinLock::TExclusiveGuard TAggregatedTemporaryChessboardRegister::LockRegister() {
    auto hold = m_RegisterLock.Lock();
    WaitForReaders();
    return hold;
}

void TAggregatedTemporaryChessboardRegister::WaitForReaders() {
    if (TSpinLockReaders* readers = m_pReaders.load(std::memory_order_acquire)) readers->WaitForReaders();
}

// ---------------------------------------------------------------- look-ups

uint8_t TAggregatedTemporaryChessboardRegister::Find(uint16_t plies, const uint8_t* board, uint32_t lo, uint32_t hi) {
    return Find(plies, board, lo, hi, GetChessboardHash(board));
}

uint8_t TAggregatedTemporaryChessboardRegister::Find(uint16_t plies, const uint8_t* board, uint32_t lo, uint32_t hi,
                                                     uint32_t hash) {
    auto hold = ShareRegister();
    uint8_t r = FindInSteadyStore(plies, board, hash);
    if (r != REG_UNKNOWN || m_Subregisters.empty()) return r;
    TSubregister* sub = Subregister(SubregisterKey(lo, hi));
    if (!sub) return REG_UNKNOWN;
    return sub->FindInSteadyStore(plies, board, hash) == REG_NO_MATE ? uint8_t(REG_DOUBTFUL) : uint8_t(REG_UNKNOWN);
}

uint8_t TAggregatedTemporaryChessboardRegister::FindBounded(uint16_t plies, uint16_t bound, const uint8_t* board,
                                                            uint32_t lo, uint32_t hi) {
    return FindBounded(plies, bound, board, lo, hi, GetChessboardHash(board));
}

uint8_t TAggregatedTemporaryChessboardRegister::FindBounded(uint16_t plies, uint16_t bound, const uint8_t* board,
                                                            uint32_t lo, uint32_t hi, uint32_t hash) {
    auto hold = ShareRegister();
    uint8_t r = FindBoundedInSteadyStore(plies, bound, board, hash);
    if (r != REG_UNKNOWN || m_Subregisters.empty()) return r;
    TSubregister* sub = Subregister(SubregisterKey(lo, hi));
    if (!sub) return REG_UNKNOWN;
    return sub->FindInSteadyStore(plies, board, hash) == REG_NO_MATE ? uint8_t(REG_DOUBTFUL) : uint8_t(REG_UNKNOWN);
}

uint8_t TAggregatedTemporaryChessboardRegister::FindInSubregister(uint16_t plies, uint16_t bound, const uint8_t* board,
                                                                  uint32_t lo, uint32_t hi) {
    auto hold = ShareRegister();
    TSubregister* sub = Subregister(SubregisterKey(lo, hi));
    if (!sub) return REG_DOUBTFUL;
    uint8_t r = sub->FindBoundedInSteadyStore(plies, bound, board, GetChessboardHash(board));
    return r == REG_UNKNOWN ? uint8_t(REG_DOUBTFUL) : r;
}

int16_t TAggregatedTemporaryChessboardRegister::FindShortestKnownMate(uint16_t plies, const uint8_t* board, uint32_t lo,
                                                                      uint32_t hi) {
    const uint32_t hash = GetChessboardHash(board);
    // Step down by two while the mate is still proven.
    uint8_t r = Find(plies, board, lo, hi, hash);
    if (r != REG_MATE) return static_cast<int16_t>(static_cast<int8_t>(r));
    uint16_t shortest = plies;
    while (shortest > 1 && Find(uint16_t(shortest - 2), board, lo, hi, hash) == REG_MATE) shortest -= 2;
    return static_cast<int16_t>(shortest);
}

// ---------------------------------------------------------------- insertion

void TAggregatedTemporaryChessboardRegister::Add(uint16_t plies, const TChessboard& node, bool isMate) {
    Add(plies, node, isMate, GetChessboardHash(node.m_aBoard));
}

void TAggregatedTemporaryChessboardRegister::Add(uint16_t plies, const TChessboard& node, bool isMate, uint32_t hash) {
    const uint32_t capacity = m_nCapacity.load(std::memory_order_relaxed);
    if (m_nItems.load(std::memory_order_relaxed) >= capacity) {
        if (capacity == 0) return;
        EmptySomeDataWhenRegisterFull(false);
        if (m_nItems.load(std::memory_order_relaxed) >= capacity) return;
    }
    Insert(plies, node, isMate, hash);
}

void TAggregatedTemporaryChessboardRegister::Add(uint16_t plies, const uint8_t* board, bool isMate) {
    const uint32_t capacity = m_nCapacity.load(std::memory_order_relaxed);
    if (m_nItems.load(std::memory_order_relaxed) >= capacity) {
        if (capacity == 0) return;
        EmptySomeDataWhenRegisterFull(false);
        if (m_nItems.load(std::memory_order_relaxed) >= capacity) return;
    }
    InsertBoard(plies, board, isMate);
}

void TAggregatedTemporaryChessboardRegister::AddToSubregister(uint16_t plies, const uint8_t* board, uint32_t lo,
                                                              uint32_t hi, uint8_t isDoubtful) {
    const uint32_t capacity = m_nCapacity.load(std::memory_order_relaxed);
    if (GetElementsIn() >= capacity) {
        if (capacity == 0) return;
        EmptySomeDataWhenRegisterFull(false);
    }
    if (!m_bStoreShortResults.load(std::memory_order_relaxed) && plies == 3 && isDoubtful) return;
    const int64_t key = SubregisterKey(lo, hi);
    try {
        // The map of sub-registers changes only under the register lock held
        // exclusively, so a shared hold finds a setting's sub-register; the
        // insertion itself takes the sub-register's own store and shard locks,
        // so the searches of all threads store side by side.
        TSubregister* sub = nullptr;
        {
            auto hold = ShareRegister();
            sub = Subregister(key);
        }
        if (!sub) {
            // The bucket table is made before the lock that serializes the
            // making: zeroing megabytes of fresh memory takes long on a loaded
            // machine, and the other threads that make a sub-register
            // meanwhile must not sleep on it. One thread publishes a setting's
            // sub-register with its first board in it; one that comes second
            // drops its own table and stores into the one made.
            auto fresh = std::make_unique<TSubregister>();
            fresh->Resize(m_nSubregisterBucketCount, false);
            std::lock_guard<std::mutex> serial(m_csSubregisters);
            {
                auto hold = ShareRegister();
                sub = Subregister(key);
            }
            if (!sub) {
                fresh->m_pOwner = this;
                fresh->InsertBoard(plies, board, !isDoubtful);
                {
                    auto hold = LockRegister();
                    m_Subregisters.emplace(key, std::move(fresh));
                }
                m_nDoubtfulItems.fetch_add(1, std::memory_order_relaxed);
                return;
            }
        }
        // Counted by the insertion's own answer: another thread's insertion
        // into the same sub-register meanwhile is not counted twice.
        if (sub->InsertBoard(plies, board, !isDoubtful)) m_nDoubtfulItems.fetch_add(1, std::memory_order_relaxed);
    } catch (...) {
        if (capacity != 0) EmptySomeDataWhenRegisterFull(false);
    }
}

// ---------------------------------------------------------------- references and removal

void TAggregatedTemporaryChessboardRegister::AddDoubtfulReference(uint32_t lo, uint32_t hi) {
    auto hold = LockRegister();
    ++m_DoubtfulReferences[SubregisterKey(lo, hi)];
}

uint32_t TAggregatedTemporaryChessboardRegister::RemoveDoubtfulLocked(int64_t key, uint32_t lo, uint32_t hi) {
    uint32_t& count = m_DoubtfulReferences[key];
    if (count != 0) {
        --count;
        return 0;
    }
    TSubregister* sub = Subregister(key);
    if (!sub) return 0;
    uint32_t n = sub->GetElementsIn();
    m_nDoubtfulItems.fetch_sub(std::min(n, m_nDoubtfulItems.load(std::memory_order_relaxed)), std::memory_order_relaxed);
    sub->ClearStore(true, nullptr, false);
    return n;
}

uint32_t TAggregatedTemporaryChessboardRegister::RemoveDoubtful(uint32_t lo, uint32_t hi) {
    WriteRegisterInfoLog("RemoveDoubtful start.", int32_t(lo), int32_t(hi));
    auto hold = LockRegister();
    uint32_t removed = RemoveDoubtfulLocked(SubregisterKey(lo, hi), lo, hi);
    WriteRegisterInfoLog("RemoveDoubtful complete.", int32_t(lo), int32_t(hi));
    return removed;
}

uint32_t TAggregatedTemporaryChessboardRegister::RemoveUnreferencedDoubtful() {
    auto hold = LockRegister();
    uint32_t removed = 0;
    for (auto& [key, count] : m_DoubtfulReferences) {
        if (count != 0) continue;
        removed += RemoveDoubtful(uint32_t(uint64_t(key)), uint32_t(uint64_t(key) >> 32));
    }
    return removed;
}

uint32_t TAggregatedTemporaryChessboardRegister::RemoveNMovers(uint16_t n) {
    WriteRegisterInfoLog("TAggregatedTemporaryChessboardRegister::RemoveNMovers start.", n, 0);
    WriteRegisterInfoLog("TTemporaryChessboardRegister::RemoveNMovers start.", n, 0);
    // The register lock first: the look-ups hold it, not the store locks.
    auto hold = LockRegister();
    uint32_t removed;
    {
        auto storeHold = LockStore();
        removed = TTemporaryChessboardRegister<0>::RemoveNMovers(n, n);
        m_nItems.fetch_sub(std::min(removed, m_nItems.load(std::memory_order_relaxed)), std::memory_order_relaxed);
        WriteRegisterInfoLog("TTemporaryChessboardRegister::RemoveNMovers complete.", n, 0);
    }
    // Sub-registers keep their refutations two plies longer.
    const uint16_t maxNoMate = n < 2 ? 0 : uint16_t(n - 2);
    for (auto& [key, sub] : m_Subregisters) {
        WriteRegisterInfoLog("TTemporaryChessboardRegister::RemoveNMovers start.", n, 0);
        auto subHold = sub->LockStore();
        uint32_t s = sub->RemoveNMovers(n, maxNoMate);
        sub->m_nItems.fetch_sub(std::min(s, sub->m_nItems.load(std::memory_order_relaxed)), std::memory_order_relaxed);
        m_nDoubtfulItems.fetch_sub(std::min(s, m_nDoubtfulItems.load(std::memory_order_relaxed)),
                                   std::memory_order_relaxed);
        WriteRegisterInfoLog("TTemporaryChessboardRegister::RemoveNMovers complete.", n, 0);
        removed += s;
    }
    WriteRegisterInfoLog("TAggregatedTemporaryChessboardRegister::RemoveNMovers complete.", n, 0);
    return removed;
}

void TAggregatedTemporaryChessboardRegister::EmptySomeDataWhenRegisterFull(bool big) {
    WriteRegisterInfoLog("EmptySomeDataWhenRegisterFull started", big ? 1 : 0, 0);
    std::lock_guard<std::mutex> serial(g_csCleanup);
    if (platform::TickCount64() <= m_nLastCleanupTick + CLEANUP_INTERVAL_MS) return;
    const int64_t capacity = m_nCapacity.load(std::memory_order_relaxed);
    // Free space is signed: a register above its capacity has none.
    if (big && FreeSpace() >= capacity / 4) return;

    uint64_t removed = RemoveUnreferencedDoubtful();
    bool done = removed > (big ? 0x40000u : 4096u);
    if (!done && m_bStoreShortResults.load(std::memory_order_relaxed)) {
        removed += RemoveNMovers(3);
        done = removed > 4096;
        if (int64_t(removed) < capacity / 3) {
            // From now on results of 3 plies or fewer are not stored.
            m_bStoreShortResults.store(0, std::memory_order_relaxed);
            auto hold = LockRegister();
            for (auto& [key, sub] : m_Subregisters) sub->m_bStoreShortResults.store(0, std::memory_order_relaxed);
        }
    }
    for (uint16_t i = 5;; i += 2) {
        if (done) {
            char* probe = new (std::nothrow) char[1024];
            if (probe) {
                delete[] probe;
                break;
            }
        }
        removed += RemoveNMovers(i);
        removed += RemoveNMovers(uint16_t(i - 1));
        if (big)
            done = done || int64_t(removed) > std::max<int64_t>(capacity / 12, 524288);
        else
            done = done || int64_t(removed) > std::max<int64_t>(capacity / 25, 4096);
        if (FreeSpace() >= capacity / 5) done = true;
        if (i == 255) {
            WriteRegisterInfoLog("!!!! EmptySomeDataWhenRegisterFull failed.", 0, 0);
            break;
        }
    }
    WriteRegisterInfoLog("EmptySomeDataWhenRegisterFull complete", 0, 0);
    m_nLastCleanupTick = platform::TickCount64();
}

// ---------------------------------------------------------------- sizing

void TAggregatedTemporaryChessboardRegister::Clear(int8_t which, bool noRepaint) {
    auto hold = LockRegister();
    if (which >= 0) ClearStore(which != 0, nullptr, noRepaint);
    if (which <= 0) {
        for (auto& [key, sub] : m_Subregisters) sub->ClearStore(false, &m_nDoubtfulItems, noRepaint);
        m_Subregisters.clear();
        m_nDoubtfulItems.store(0, std::memory_order_relaxed);
    }
}

void TAggregatedTemporaryChessboardRegister::SetCapacity(uint32_t bucketCount, bool keep) {
    auto hold = LockRegister();
    // Published under the exclusive hold: a reader that sees the slots sees
    // the lock taken and waits for it.
    if (!m_pReadersOwner) {
        m_pReadersOwner = std::make_unique<TSpinLockReaders>();
        m_pReaders.store(m_pReadersOwner.get(), std::memory_order_release);
    }
    const bool changed = !m_Store.m_pBuckets || std::bit_ceil(std::max<uint32_t>(bucketCount, 1)) != m_Store.m_nBucketCount;
    m_nSubregisterBucketCount = bucketCount;
    Resize(bucketCount, keep);
    for (auto& [key, sub] : m_Subregisters) sub->Resize(bucketCount, keep);
    if (changed || !keep) m_nDoubtfulItems.store(0, std::memory_order_relaxed);
}

void TAggregatedTemporaryChessboardRegister::ReleaseIdleParts() {
    auto hold = LockRegister();
    // A count of 0 reads as an absent key.
    std::erase_if(m_DoubtfulReferences, [](const auto& entry) { return entry.second == 0; });
    if (m_Store.m_pBuckets || !m_Subregisters.empty()) return;
    m_pReaders.store(nullptr, std::memory_order_release);
    m_pReadersOwner.reset();
    ReleaseStoreReaders();
}

void TAggregatedTemporaryChessboardRegister::Swap(TAggregatedTemporaryChessboardRegister& other) {
    // The callers hold the register lock but cannot know the reader slots.
    WaitForReaders();
    other.WaitForReaders();
    SwapRegisterFields(other);
    SwapTemporaryContents(other);
    std::swap(m_nLastCleanupTick, other.m_nLastCleanupTick);
    std::swap(m_pOwnerProblem, other.m_pOwnerProblem);
    std::swap(m_bOwnedByProblem, other.m_bOwnedByProblem);
    std::swap(m_nSubregisterBucketCount, other.m_nSubregisterBucketCount);
}

void TAggregatedTemporaryChessboardRegister::SwapTemporaryContents(TAggregatedTemporaryChessboardRegister& other) {
    std::swap(m_DoubtfulReferences, other.m_DoubtfulReferences);
    std::swap(m_Subregisters, other.m_Subregisters);
    SwapStore(other);
    uint32_t doubtful = m_nDoubtfulItems.load(std::memory_order_relaxed);
    m_nDoubtfulItems.store(other.m_nDoubtfulItems.load(std::memory_order_relaxed), std::memory_order_relaxed);
    other.m_nDoubtfulItems.store(doubtful, std::memory_order_relaxed);
}

// ---------------------------------------------------------------- event log

void TAggregatedTemporaryChessboardRegister::WriteRegisterInfoLog(const char* text, int32_t a, int32_t b) {
    if (!RegisterInfoLog.load(std::memory_order_relaxed)) return;
    std::lock_guard<std::mutex> serial(m_csLog);
    std::FILE* log = std::fopen("registerInfo.log", "a");
    if (!log) return;
    std::fprintf(log, "%s, msg params: %d, %d\n", text, a, b);
    std::fprintf(log, "\t\t\tElementsIn= %d, DoubtfulElementsIn=%d\n",
                 static_cast<int>(m_nMapItems.load(std::memory_order_relaxed)),
                 static_cast<int>(m_nDoubtfulItems.load(std::memory_order_relaxed)));
    std::fclose(log);
}

// The temporary register of a solve: the main store of proofs, one
// sub-register per special-heuristics setting for results that hold only
// under it, reference counts that keep a setting's sub-register alive, and
// the clean-up that frees room when the register is full.
#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "registers/temporary_register.h"

class TChessProblem;

// Key of a sub-register: the sub-problem key (hi) over the flag word (lo).
inline int64_t SubregisterKey(uint32_t lo, uint32_t hi) {
    return static_cast<int64_t>((uint64_t(hi) << 32) | lo);
}

// Final: its own members call GetElementsIn and the other counters of the
// register directly, not through the table, on the searches' per-node paths.
class TAggregatedTemporaryChessboardRegister final : public TTemporaryChessboardRegister<0> {
  public:
    using TSubregister = TTemporaryChessboardRegister<1>;

    TAggregatedTemporaryChessboardRegister();
    ~TAggregatedTemporaryChessboardRegister() override;

    uint32_t GetElementsIn() const override {
        return m_nDoubtfulItems.load(std::memory_order_relaxed) + m_nItems.load(std::memory_order_relaxed) +
               m_nMapItems.load(std::memory_order_relaxed);
    }
    uint32_t GetDoubtfulElementsIn() const override { return m_nDoubtfulItems.load(std::memory_order_relaxed); }
    uint32_t RemoveUnreferencedDoubtful() override;
    void EmptySomeDataWhenRegisterFull(bool big) override;
    void WriteRegisterInfoLog(const char* text, int32_t a, int32_t b) override;

    // 1 mate, 0 no mate, 0xFF doubtful, 0xFE nothing known. The forms with a
    // hash take the board's hash computed once by the caller.
    uint8_t Find(uint16_t plies, const uint8_t* board, uint32_t lo, uint32_t hi);
    uint8_t Find(uint16_t plies, const uint8_t* board, uint32_t lo, uint32_t hi, uint32_t hash);
    // As Find, and 2 when a mate is known in more plies than asked.
    uint8_t FindBounded(uint16_t plies, uint16_t bound, const uint8_t* board, uint32_t lo, uint32_t hi);
    uint8_t FindBounded(uint16_t plies, uint16_t bound, const uint8_t* board, uint32_t lo, uint32_t hi, uint32_t hash);
    // 0, 1, or 0xFF when the sub-register has nothing.
    uint8_t FindInSubregister(uint16_t plies, uint16_t bound, const uint8_t* board, uint32_t lo, uint32_t hi);
    // The least ply count (stepping by two) at which a mate is still proven,
    // or 0, -1 (doubtful), -2 (nothing known).
    int16_t FindShortestKnownMate(uint16_t plies, const uint8_t* board, uint32_t lo, uint32_t hi);

    // The searches' insertion behind the capacity test.
    void Add(uint16_t plies, const TChessboard& node, bool isMate);
    void Add(uint16_t plies, const TChessboard& node, bool isMate, uint32_t hash);
    // The file loader's insertion of a bare board.
    void Add(uint16_t plies, const uint8_t* board, bool isMate);
    void AddToSubregister(uint16_t plies, const uint8_t* board, uint32_t lo, uint32_t hi, uint8_t isDoubtful = 1);

    void AddDoubtfulReference(uint32_t lo, uint32_t hi);
    uint32_t RemoveDoubtful(uint32_t lo, uint32_t hi);
    uint32_t RemoveNMovers(uint16_t n);

    // which >= 0: the main store (its bucket array kept when which != 0);
    // which <= 0: every sub-register.
    void Clear(int8_t which, bool noRepaint = false);
    void SetCapacity(uint32_t bucketCount, bool keep = true);
    // What a register emptied by Clear(0) still holds after a solve: the
    // look-ups' reader slots (SetCapacity makes them again) and the reference
    // counts that came back to 0. Only while no search uses the register.
    void ReleaseIdleParts();
    void Swap(TAggregatedTemporaryChessboardRegister& other);
    void SwapTemporaryContents(TAggregatedTemporaryChessboardRegister& other);

    // Files (register_files.cpp). One level of every store: a marker and the
    // entries of the main store, then of each sub-register in key order;
    // false when the running count reached the limit.
    bool SaveExact(std::FILE* file, uint64_t limit, uint64_t& written, uint16_t level);
    bool SerializeExact(uint8_t* buffer, uint64_t size, uint64_t& written, uint16_t level);
    // Merges a saved file (raw or compressed) into the register; a file with
    // a record whose board is no position throws and stores nothing. With
    // logging, every entry goes to the load log and a compressed file's
    // decoded bytes to a file beside it.
    void Load(std::FILE* file, uint32_t bucketCount, uint64_t fileSize, bool logging = false);

    // The sub-register of a key, or null (for the file writer and tests).
    TSubregister* Subregister(int64_t key);

    // Read by every look-up (beside the reader slots below), on a line of
    // their own: the main store's insertion counters end the line before.
    alignas(64) std::map<int64_t, std::unique_ptr<TSubregister>> m_Subregisters;

  private:
    std::unique_ptr<TSpinLockReaders> m_pReadersOwner;
    std::atomic<TSpinLockReaders*> m_pReaders{nullptr};

  public:
    // Written by the sub-registers' insertions.
    alignas(64) std::atomic<uint32_t> m_nDoubtfulItems{0};
    std::map<int64_t, uint32_t> m_DoubtfulReferences;
    std::mutex m_csLog;
    std::mutex m_csSubregisters;
    uint64_t m_nLastCleanupTick;
    TChessProblem* m_pOwnerProblem = nullptr;
    uint8_t m_bOwnedByProblem = 0; // set by the owning problem
    uint32_t m_nSubregisterBucketCount = 0;

  private:
    // The register lock's holds. Look-ups hold it shared through the reader
    // slots (once the register is sized); every exclusive hold taken here
    // waits for the readers in the slots.
    [[nodiscard]] TSpinLockReaders::TGuard ShareRegister() {
        return TSpinLockReaders::LockShared(m_pReaders.load(std::memory_order_acquire), m_RegisterLock);
    }
    [[nodiscard]] TSpinLock::TExclusiveGuard LockRegister();
    // With the register lock held exclusively by this thread or another
    // caller, or with no search running: lets the look-ups in flight finish.
    void WaitForReaders();

    uint32_t RemoveDoubtfulLocked(int64_t key, uint32_t lo, uint32_t hi);
    int64_t FreeSpace() const {
        return int64_t(m_nCapacity.load(std::memory_order_relaxed)) - int64_t(GetElementsIn());
    }
};

// The process-wide list of loaded global registers: a map from position-type
// key to register (a null register marks a type whose load failed), a use
// count and a last-use time per register, and the generations in progress.
// A caller that got a register from a look-up holds one use and gives it
// back with TouchPosType; a register with no use may be deleted at
// any time (eviction under the memory quota, unloading).
//
// Lock order: the load lock before the reservation lock and before the usage
// lock; m_csRegisters before the reservation lock and before m_csUsage.
// Nothing waits for a use to be given back while holding m_csRegisters.
#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <string>

#include "chess/board/board.h"
#include "platform/threads.h"

class TGlobalRegister;

struct TRegisterUsage {
    int32_t m_nUses = 0;
    uint64_t m_nLastUseTick = 0; // milliseconds, stamped when a use is given back
};

struct TGlobalRegisterList {
    TGlobalRegisterList() = default;
    ~TGlobalRegisterList();
    TGlobalRegisterList(const TGlobalRegisterList&) = delete;
    TGlobalRegisterList& operator=(const TGlobalRegisterList&) = delete;

    std::map<uint64_t, TGlobalRegister*> m_mapRegisters;
    // The size of m_mapRegisters, published after every change under
    // m_csRegisters: the move-maker asks on every node whether a register is
    // loaded, and with none in the map it must not take the lock to hear no.
    // Static (there is one list) so that the maker's inline test reads it
    // without the list's first-use guard.
    static inline std::atomic<size_t> m_nRegistersInMap{0};
    void NoteRegistersChanged() { m_nRegistersInMap.store(m_mapRegisters.size(), std::memory_order_release); }
    std::atomic<uint8_t> m_nGenerating{0};
    std::map<std::string, uint64_t> m_mapGenerating;
    std::map<TGlobalRegister*, TRegisterUsage> m_mapUsage;
    platform::CriticalSection m_csUsage;
    platform::CriticalSection m_csRegisters;

    // Takes one use; false when the register is no longer in the usage map
    // (it is being deleted). Uses are counted during generations too, so a
    // register is never deleted under a generator's reader.
    bool AcquireGlobalRegister(TGlobalRegister* reg);
    // Gives one use back and stamps the time of last use.
    void TouchPosType(TGlobalRegister* reg);
    // The register's usage record (zeros when it has none).
    TRegisterUsage GetUsage(TGlobalRegister* reg);
    // Memory of every loaded register plus the reservations of the other
    // keys. The caller holds m_csRegisters and the reservation lock.
    uint64_t GetMemoryOfOtherRegisters(uint64_t key) const;
    // A generation of the type runs.
    bool IsTypeBeingGenerated(const std::string& typeText);
    // The type's table is the work form of a running generation (the driver
    // marks it; pins of verifications and commands do not).
    std::map<std::string, uint64_t> m_mapWorkForm;
    bool IsWorkFormType(const std::string& typeText);
};

TGlobalRegisterList& GlobalRegisterList();

// The scope-exit form of TouchPosType for a caller's register
// variable; a null register is left alone.
void ReleaseGlobalRegisterRef(TGlobalRegister** reg);

// One use of a register, held while the handle lives and given back
// (TouchPosType) when it ends; the register cannot be deleted meanwhile.
class TGlobalRegisterUse {
  public:
    TGlobalRegisterUse() = default;
    // Takes over a use the caller already holds (a look-up's result).
    explicit TGlobalRegisterUse(TGlobalRegister* reg) noexcept : m_pRegister(reg) {}
    TGlobalRegisterUse(TGlobalRegisterUse&& other) noexcept : m_pRegister(other.m_pRegister) {
        other.m_pRegister = nullptr;
    }
    TGlobalRegisterUse& operator=(TGlobalRegisterUse&& other) noexcept {
        if (this != &other) {
            Reset();
            m_pRegister = other.m_pRegister;
            other.m_pRegister = nullptr;
        }
        return *this;
    }
    TGlobalRegisterUse(const TGlobalRegisterUse&) = delete;
    TGlobalRegisterUse& operator=(const TGlobalRegisterUse&) = delete;
    ~TGlobalRegisterUse() { Reset(); }

    TGlobalRegister* Get() const { return m_pRegister; }
    explicit operator bool() const { return m_pRegister != nullptr; }
    // Gives the use back now.
    void Reset();

  private:
    TGlobalRegister* m_pRegister = nullptr;
};

// Held while a register object is created, and by the unloading of all registers.
platform::CriticalSection& RegisterLoadLock();
// Guards the reservations.
platform::CriticalSection& ReservationsLock();
// Key -> bytes reserved by the load of that type in progress; a key is present
// exactly while its load runs.
std::map<uint64_t, uint64_t>& RegisterReservations();
// Whether a load of the key is in progress (takes the reservation lock).
bool IsRegisterLoadInProgress(uint64_t key);
// Ends the reservation of a key when its load is over.
void EndRegisterReservation(uint64_t key);
// The list is busy: a load or a generation is in progress (the window skips
// its own look-ups meanwhile).
bool IsRegisterListBusy();

// Counts a generation of `typeText` in (start) or out.
void SetGenerationInProgress(bool start, const std::string& typeText);
// Marks (start) or unmarks the type whose data file holds a running
// generation's work form: its loads read that file alone, into memory.
void SetWorkFormType(bool start, const std::string& typeText);
// Takes the register out of the list, waits until nobody uses it and deletes
// it; one that another thread took out first is left to that thread. The
// caller must not hold a use of it. (`force` is kept for the callers
// of the generator; uses are always counted, so every release waits.)
void ReleaseRegisterPart(TGlobalRegister* reg, bool force);
// After any load in progress, deletes every loaded register that nobody uses
// (onlyUnused), or every loaded register, each once its uses are given back,
// leaving both maps empty. A use held for seconds is taken as never given
// back: that register stays loaded instead of being deleted under its holder.
void UnloadRegisterParts(bool onlyUnused);
// Releases the register of the board's type; a failed type's marker is
// removed so that the next look-up tries to load it again.
void ReleaseGlobalRegisterOfPosition(TChessboard& board);
// Under m_csRegisters and m_csUsage together: when the register has no use,
// its usage record and its map entry are erased and true is returned (the
// caller then deletes it); a look-up can no longer acquire it.
bool DetachIfUnused(TGlobalRegister* reg);

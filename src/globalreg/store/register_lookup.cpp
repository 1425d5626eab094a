#include "globalreg/store/register_lookup.h"

#include <mutex>
#include <set>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "globalreg/store/global_register.h"
#include "globalreg/store/register_list.h"
#include "globalreg/types/position_types.h"
#include "platform/system.h"
#include "problems/problem.h"
#include "services/options.h"

namespace {

enum class TForm { Position, Search, PlainType, PosType, Window };

// Heuristics that keep the black king confined; with none of them and a
// white queen, registers pay off at fewer plies.
constexpr uint32_t kConfiningHeuristics =
    SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE | SH_DONTLETFIGUREUNBLOCK | SH_ASSERTBLACKKINGSURROUNDED;

uint8_t SideMen(const TChessboard& b, bool white) {
    static constexpr uint8_t kWhite[5] = {CNT_WQ, CNT_WR, CNT_WB, CNT_WN, CNT_WP};
    static constexpr uint8_t kBlack[5] = {CNT_BQ, CNT_BR, CNT_BB, CNT_BN, CNT_BP};
    uint8_t n = 0;
    for (uint8_t i : white ? kWhite : kBlack)
        n = uint8_t(n + b.m_aPieceCounts[i]);
    return n;
}

// The found path: the register under its key, with one use taken; the usage
// map is asked while the key still maps to the register, so a register
// being deleted is never handed out.
bool FindInList(uint64_t key, TGlobalRegister*& out) {
    TGlobalRegisterList& list = GlobalRegisterList();
    std::lock_guard<platform::CriticalSection> registers(list.m_csRegisters);
    auto it = list.m_mapRegisters.find(key);
    if (it == list.m_mapRegisters.end()) return false;
    out = it->second && list.AcquireGlobalRegister(it->second) ? it->second : nullptr;
    return true;
}

// The plies and material that make a new load worth it in the search.
bool SearchMayLoad(const TChessboard& b) {
    const int plies = b.m_nPlies;
    const int others = SideMen(b, true) + SideMen(b, false);
    const bool whiteQueen = b.m_aPieceCounts[CNT_WQ] != 0;
    const bool allSolutions = b.m_pProblem && (b.m_pProblem->m_nSolveMode & 2);
    if (!(b.m_nHeuristics & kConfiningHeuristics) && whiteQueen) {
        const int full = allSolutions ? 13 : 19, few = allSolutions ? 9 : 15;
        return plies >= full || (plies >= few && others <= 2);
    }
    const int full = allSolutions ? 15 : 21, few = allSolutions ? 13 : 19, queen = allSolutions ? 11 : 17;
    return plies >= full || (plies >= few && others <= 2) || (plies >= queen && whiteQueen && others <= 2);
}

bool MaterialAllows(const TChessboard& b, TForm form, bool plainType) {
    if (form == TForm::Search && b.m_pSearchData &&
        (b.m_pSearchData->m_nOrderingNesting || b.m_pSearchData->m_bInDefenceOrdering)) {
        const int men = SideMen(b, true) + SideMen(b, false) + 2;
        if (men > 5) return false;
        if (men > 4 && UseDataPackedForRandomAccess.load() < 2) return false;
        return true;
    }
    return !plainType || uint8_t(SideMen(b, false) + 1) + uint8_t(SideMen(b, true) + 1) <= 7;
}

// The board's problem wants no global register at all (NOGLOBREG): neither
// a table in memory nor one served from disk.
bool RegistersRefused(const TChessboard& b) {
    return b.m_pProblem && (b.m_pProblem->GetOptionFlags() & OPT_NOGLOBREG);
}

bool StopForAll(const TChessboard& b) {
    const TChessProblem* p = b.m_pProblem;
    return p && p->m_nControl.load(std::memory_order_relaxed) == 3 &&
           p->m_shControlThreadNo.load(std::memory_order_relaxed) == -1;
}

// Deletes a register that was never published.
void DiscardRegister(TGlobalRegister* reg) {
    if (!reg) return;
    TGlobalRegisterList& list = GlobalRegisterList();
    {
        std::lock_guard<platform::CriticalSection> usage(list.m_csUsage);
        list.m_mapUsage.erase(reg);
    }
    reg->Unload();
    delete reg;
}

// Publishes the outcome of a load under its key and returns the register the
// caller may use (with one use taken), null when there is none. A register
// already published under the key stays there and `reg` is freed: two loads
// of one type (a reservation ended by another loader of the same key) must
// neither overwrite the first register nor hide it behind a failed load, or
// that register is owned by no one.
TGlobalRegister* EnterResult(uint64_t key, TGlobalRegister* reg) {
    TGlobalRegisterList& list = GlobalRegisterList();
    TGlobalRegister* published = nullptr;
    {
        std::lock_guard<platform::CriticalSection> registers(list.m_csRegisters);
        auto it = list.m_mapRegisters.find(key);
        if (it == list.m_mapRegisters.end() || !it->second || it->second == reg) {
            list.m_mapRegisters[key] = reg;
            list.NoteRegistersChanged();
            return reg;
        }
        published = list.AcquireGlobalRegister(it->second) ? it->second : nullptr;
    }
    DiscardRegister(reg);
    return published;
}

TGlobalRegister* LookUp(TChessboard& b, TForm form) {
    SquareList64 fixed{}, held{};
    uint64_t key;
    switch (form) {
    case TForm::PlainType:
    case TForm::PosType:
        key = GetPosTypeKey(b);
        break;
    case TForm::Window:
        key = GetGlobalRegisterKeyAnyPly(b, fixed, held);
        break;
    default:
        key = GetGlobalRegisterKey(b, fixed, held);
        break;
    }
    if (!key || RegistersRefused(b)) return nullptr;
    TGlobalRegister* found = nullptr;
    if (FindInList(key, found)) return found;
    if (form == TForm::Search && !SearchMayLoad(b)) return nullptr;

    TGlobalRegisterList& list = GlobalRegisterList();
    const bool plainType = fixed.Count() == 0;
    for (;;) {
        if (FindInList(key, found)) return found;
        if (!MaterialAllows(b, form, plainType)) return nullptr;
        RegisterLoadLock().lock();
        bool loading;
        {
            std::lock_guard<platform::CriticalSection> guard(ReservationsLock());
            loading = RegisterReservations().count(key) != 0;
            if (!loading) RegisterReservations()[key] = 0;
        }
        if (loading) {
            RegisterLoadLock().unlock();
            platform::SleepMs(1);
            if (StopForAll(b)) return nullptr;
            continue;
        }
        // A load of the key may have ended between the look above and the
        // reservation: its register is in the list now, and a second one
        // loaded beside it would be lost.
        if (FindInList(key, found)) {
            EndRegisterReservation(key);
            RegisterLoadLock().unlock();
            return found;
        }
        // This thread loads the type; the others wait for its result.
        TGlobalRegister* reg = nullptr;
        bool loadLockHeld = true;
        TGlobalRegister* result = nullptr;
        try {
            if (plainType) {
                reg = new TGlobalRegister(key);
            } else {
                std::set<uint8_t> squares;
                for (int i = 0; i < fixed.Count(); ++i)
                    squares.insert(fixed[i]);
                reg = new TGlobalRegister(key, b, squares);
            }
            {
                std::lock_guard<platform::CriticalSection> usage(list.m_csUsage);
                list.m_mapUsage[reg] = TRegisterUsage{1, 0};
            }
            RegisterLoadLock().unlock();
            loadLockHeld = false;
            const TSearchData* sd = b.m_pSearchData;
            const bool force = form != TForm::PosType && sd && sd->m_nQuickerMateNesting != 0 &&
                               sd->m_shAdditionalMoves != 0;
            if (reg->LoadRegister(list.m_nGenerating.load() != 0, force)) {
                reg->m_bLoaded = 1;
                result = EnterResult(key, reg);
            } else {
                DiscardRegister(reg);
                result = EnterResult(key, nullptr);
            }
        } catch (...) {
            if (loadLockHeld) RegisterLoadLock().unlock();
            DiscardRegister(reg);
            result = EnterResult(key, nullptr);
        }
        EndRegisterReservation(key);
        return result;
    }
}

} // namespace

TGlobalRegister* GetGlobalRegisterForPosition(TChessboard& b) {
    return LookUp(b, TForm::Position);
}

TGlobalRegister* GetGlobalRegisterForSearch(TChessboard& b) {
    return LookUp(b, TForm::Search);
}

TGlobalRegister* GetGlobalRegisterForPlainType(TChessboard& b) {
    return LookUp(b, TForm::PlainType);
}

TGlobalRegister* GetGlobalRegisterForPosType(TChessboard& b) {
    return LookUp(b, TForm::PosType);
}

TGlobalRegister* GetGlobalRegisterForWindow(TChessboard& b) {
    return LookUp(b, TForm::Window);
}

TGlobalRegister* FindLoadedGlobalRegister(const TChessboard& b) {
    if (RegistersRefused(b)) return nullptr;
    const uint64_t key = GetPosTypeKey(b);
    TGlobalRegisterList& list = GlobalRegisterList();
    std::lock_guard<platform::CriticalSection> registers(list.m_csRegisters);
    auto it = list.m_mapRegisters.find(key);
    return it == list.m_mapRegisters.end() ? nullptr : it->second;
}

namespace {

// The plain-table register of the board's type; the caller holds m_csRegisters.
TGlobalRegister* LoadedInMemoryUnderLock(TGlobalRegisterList& list, const TChessboard& b) {
    const uint64_t key = GetPosTypeKey(b);
    if (!key || RegistersRefused(b)) return nullptr;
    auto it = list.m_mapRegisters.find(key);
    if (it == list.m_mapRegisters.end() || !it->second) return nullptr;
    TGlobalRegister* reg = it->second;
    return reg->IsPlainArrayInMemory() && !list.IsTypeBeingGenerated(reg->m_sPosType) ? reg : nullptr;
}

} // namespace

bool IsGlobalRegisterLoadedInMemory(const TChessboard& b) {
    TGlobalRegisterList& list = GlobalRegisterList();
    if (list.m_nRegistersInMap.load(std::memory_order_acquire) == 0) return false;
    std::lock_guard<platform::CriticalSection> registers(list.m_csRegisters);
    return LoadedInMemoryUnderLock(list, b) != nullptr;
}

TGlobalRegister* AcquireGlobalRegisterLoadedInMemory(const TChessboard& b) {
    TGlobalRegisterList& list = GlobalRegisterList();
    std::lock_guard<platform::CriticalSection> registers(list.m_csRegisters);
    TGlobalRegister* reg = LoadedInMemoryUnderLock(list, b);
    return reg && list.AcquireGlobalRegister(reg) ? reg : nullptr;
}

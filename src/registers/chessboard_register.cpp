#include "registers/chessboard_register.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <new>
#include <utility>
#include <vector>

#include "chess/board/board.h"
#include "chess/board/texts.h"
#include "platform/files.h"
#include "platform/system.h"
#include "registers/board_text.h"
#include "services/options.h"

namespace {

template <class T> void SwapAtomic(std::atomic<T>& a, std::atomic<T>& b) {
    T t = a.load(std::memory_order_relaxed);
    a.store(b.load(std::memory_order_relaxed), std::memory_order_relaxed);
    b.store(t, std::memory_order_relaxed);
}

// Restores the pruning flag however a load ends.
struct TPruneOff {
    explicit TPruneOff(uint8_t& flag) : m_Flag(flag) { m_Flag = 0; }
    ~TPruneOff() { m_Flag = 1; }
    uint8_t& m_Flag;
};

} // namespace

template <class TResult> TChessboardRegister<TResult>::TChessboardRegister() {
    m_SolveRecord.m_nSingleVersion = REGISTER_STAMP;
    m_SolveRecord.m_nAllVersion = REGISTER_STAMP;
    ComputeMemoryLimits();
}

template <class TResult> TChessboardRegister<TResult>::~TChessboardRegister() = default;

template <class TResult> void TChessboardRegister<TResult>::ComputeMemoryLimits() {
    // The limit in MiB that the options set, or the share of the installed
    // memory that their ratio gives while they have not been applied.
    uint64_t limitMiB = TempRegMemLimitMB.load(std::memory_order_relaxed);
    if (!limitMiB) limitMiB = (platform::PhysicalMemoryBytes() >> 20) * MaxMemRatioForTempReg.load() / 100;
    uint64_t limit = limitMiB << 20;
    m_nMemoryLimit = std::min<uint64_t>(platform::PhysicalMemoryBytes(), limit);
    m_nMemoryBudget = static_cast<uint64_t>(0.73 * static_cast<double>(m_nMemoryLimit));
    m_nCapacity.store(static_cast<uint32_t>(std::min<uint64_t>(m_nMemoryBudget / 96, UINT32_MAX)),
                      std::memory_order_relaxed);
}

template <class TResult> void TChessboardRegister<TResult>::Clear() {
    m_PlyMaps.clear();
    m_SolveRecord.m_bSingleResult = 0;
    m_SolveRecord.m_bAllSolutionsResult = 0;
    m_KeyMoves.clear();
    m_nMapItems.store(0, std::memory_order_relaxed);
    m_nDoubtfulElements.store(0, std::memory_order_relaxed);
    m_bStoreShortResults.store(1, std::memory_order_relaxed);
}

template <class TResult> void TChessboardRegister<TResult>::SetProblemIdentity(const uint8_t* board, TChessProblem* problem) {
    if (SameBoard(board, m_IdentityBoard.m_aBoard)) return;
    m_IdentityBoard = TChessboardRegisterItem::FromBoard(board);
    m_Identity.Clear();
    SetFromChessboard(m_Identity, board);
    Clear();
    if (m_bTemporary) return;
    if (problem) {
        MarkResultFilesPending(problem);
        return;
    }
    m_sPositionsFile = GetCspdbFileName(m_Identity);
    m_sResultFile = GetCpdbFileName(m_Identity);
    LoadFromFile();
    LoadResultFile();
}

template <class TResult>
template <bool Defence>
uint8_t TChessboardRegister<TResult>::FindResult(uint16_t plies, const uint8_t* board, TMove* move) {
    auto hold = m_RegisterLock.LockShared();
    // The result that holds for every longer count (a mate for White to
    // move, Black mated for Black to move) and the one that holds for every
    // shorter count.
    const bool upward = !Defence;
    const auto item = TChessboardRegisterItem::FromBoard(board);
    for (auto& [key, boards] : m_PlyMaps) {
        if ((key & 1) == (Defence ? 1 : 0)) continue;
        auto it = boards.find(item);
        if (it == boards.end()) continue;
        bool r = static_cast<bool>(it->second.m_Result);
        bool answers = (r == upward) ? plies >= key : plies <= key;
        if (answers) {
            if (move) *move = it->second.m_Move;
            return r ? 1 : 0;
        }
    }
    return 0xFE;
}

template <class TResult> uint8_t TChessboardRegister<TResult>::Find(uint16_t plies, const uint8_t* board) {
    return FindResult<false>(plies, board, nullptr);
}

template <class TResult>
uint8_t TChessboardRegister<TResult>::FindDefence(uint16_t plies, const uint8_t* board, TMove* move) {
    return FindResult<true>(plies, board, move);
}

template <class TResult>
template <bool Defence>
void TChessboardRegister<TResult>::InsertResult(uint16_t plies, const uint8_t* board, TResult result,
                                                const TMove* move, bool save) {
    if (!m_bStoreShortResults.load(std::memory_order_relaxed) && plies <= 3) return;
    TChessboardRegister* counted = m_pOwner ? m_pOwner : this;
    if (counted->GetElementsIn() >= m_nCapacity.load(std::memory_order_relaxed)) {
        if (m_pOwner)
            m_pOwner->EmptySomeDataWhenRegisterFull(false);
        else if (m_bTemporary)
            EmptySomeDataWhenRegisterFull(false);
        if (counted->GetElementsIn() >= m_nCapacity.load(std::memory_order_relaxed)) return;
    }
    auto hold = m_RegisterLock.Lock();
    try {
        uint8_t known = FindResult<Defence>(plies, board, nullptr);
        if (known == 0xFE) {
            TInfo info{};
            info.m_nPlies = plies;
            info.m_nStamp = REGISTER_STAMP;
            if (move) info.m_Move = *move;
            info.m_Result = result;
            const auto item = TChessboardRegisterItem::FromBoard(board);
            m_PlyMaps[plies][item] = info;
            m_nMapItems.fetch_add(1, std::memory_order_relaxed);
            if (m_bPrune) {
                // A result makes redundant the same result stored on the side
                // it covers: a mate (or Black mated) covers longer counts, a
                // refutation (or Black holding) shorter ones.
                const bool upward = (static_cast<bool>(result) == !Defence);
                for (auto it = m_PlyMaps.begin(); it != m_PlyMaps.end(); ++it) {
                    uint16_t key = it->first;
                    if ((key & 1) == (Defence ? 1 : 0) || key == plies) continue;
                    if (upward ? key < plies : key > plies) continue;
                    auto found = it->second.find(item);
                    if (found != it->second.end() && static_cast<bool>(found->second.m_Result) == static_cast<bool>(result)) {
                        it->second.erase(found);
                        m_nMapItems.fetch_sub(1, std::memory_order_relaxed);
                    }
                }
            }
            if (save) SaveToFile();
        } else if (known != (result ? 1 : 0)) {
            throw NotationError(LanguageId() == 0
                                    ? (Defence ? "Sprzeczna informacja w TChessboardRegister::InsertDefence()"
                                               : "Sprzeczna informacja w TChessboardRegister::Insert()")
                                    : "Incoherent information in TChessboardRegister::Insert()");
        }
    } catch (const std::bad_alloc&) {
        if constexpr (Defence) throw;
        hold.Release();
        LogRegisterEvent("Exception caught in method TChessboardRegister::Insert", 0);
        if (m_pOwner)
            m_pOwner->EmptySomeDataWhenRegisterFull(false);
        else if (m_bTemporary)
            EmptySomeDataWhenRegisterFull(false);
    }
}

template <class TResult>
void TChessboardRegister<TResult>::Insert(uint16_t plies, const uint8_t* board, TResult result, const TMove* move,
                                          bool save) {
    InsertResult<false>(plies, board, result, move, save);
}

template <class TResult>
void TChessboardRegister<TResult>::InsertDefence(uint16_t plies, const uint8_t* board, TResult result,
                                                 const TMove* move, bool save) {
    InsertResult<true>(plies, board, result, move, save);
}

template <class TResult> bool TChessboardRegister<TResult>::WritePositions(std::FILE* file, bool& cut) const {
    uint32_t records = 0;
    cut = false;
    for (const auto& [key, boards] : m_PlyMaps) {
        for (const auto& [item, info] : boards) {
            if (std::fwrite(item.m_aBoard, 64, 1, file) != 1) return false;
            if (std::fwrite(&info, sizeof info, 1, file) != 1) return false;
            if (++records == MAX_POSITIONS_RECORDS) {
                cut = true;
                return true;
            }
        }
    }
    return true;
}

template <class TResult> bool TChessboardRegister<TResult>::SaveToFile() {
    if (m_bTemporary || m_bNoFiles || m_sPositionsFile.empty()) return false;
    if (platform::DirectoryExists(m_sPositionsFile)) return false;
    auto hold = m_RegisterLock.LockShared();
    platform::AtomicFile file(m_sPositionsFile);
    if (!file.IsOpen()) return false;
    bool cut = false;
    if (!WritePositions(file.Get(), cut)) return false;
    // A register cut at the record limit still keeps the records written.
    return file.Commit(true) && !cut;
}

template <class TResult> bool TChessboardRegister<TResult>::LoadFromFile() {
    if (m_bTemporary || m_bNoFiles) return false;
    Clear();
    std::FILE* file = m_sPositionsFile.empty() ? nullptr : std::fopen(m_sPositionsFile.c_str(), "rb");
    if (!file) return false;
    bool ok = true;
    try {
        TPruneOff pruneOff(m_bPrune);
        uint8_t board[64];
        while (std::fread(board, 64, 1, file) == 1) {
            TSubproblemRegisterInfo<bool> info;
            if (std::fread(&info, sizeof info, 1, file) != 1) {
                ok = false;
                break;
            }
            TResult result = static_cast<TResult>(reinterpret_cast<const uint8_t&>(info.m_Result) != 0);
            // The file is outside input: a record that contradicts one read
            // before it is damage, not a reason to give up the others. It is
            // skipped and the load reports the damage.
            try {
                if (info.m_nPlies & 1)
                    Insert(info.m_nPlies, board, result, &info.m_Move, false);
                else
                    InsertDefence(info.m_nPlies, board, result, &info.m_Move, false);
            } catch (const NotationError&) {
                ok = false;
            }
        }
    } catch (...) {
        std::fclose(file);
        throw;
    }
    std::fclose(file);
    return ok;
}

template <class TResult> bool TChessboardRegister<TResult>::SaveResultInfo() {
    if (m_bNoFiles || m_bTemporary || m_sResultFile.empty()) return false;
    if (platform::DirectoryExists(m_sResultFile)) return false;
    std::vector<uint8_t> bytes(sizeof m_SolveRecord);
    std::memcpy(bytes.data(), &m_SolveRecord, sizeof m_SolveRecord);
    if (m_SolveRecord.m_bAllSolutionsResult && !m_KeyMoves.empty()) {
        size_t at = bytes.size();
        bytes.resize(at + 4 * m_KeyMoves.size());
        std::memcpy(bytes.data() + at, m_KeyMoves.m_vMoves.data(), 4 * m_KeyMoves.size());
    }
    // The new contents are complete on disk before the old file becomes the
    // backup, so a failed write never leaves a truncated result file.
    platform::AtomicFile file(m_sResultFile);
    if (!file.IsOpen() || !file.Write(bytes.data(), bytes.size())) return false;
    return file.Commit(true);
}

template <class TResult> bool TChessboardRegister<TResult>::LoadResultFile() {
    if (m_bTemporary || m_bNoFiles || m_sResultFile.empty()) return false;
    std::FILE* file = std::fopen(m_sResultFile.c_str(), "rb");
    if (!file) return false;
    bool ok = std::fread(&m_SolveRecord, sizeof m_SolveRecord, 1, file) == 1;
    if (ok) {
        m_SolveRecord.m_SingleKey.promo &= 0x3F;
        // The key list is sized by what the file holds, never by the count
        // alone; a negative count reads nothing.
        uint64_t claimed = m_SolveRecord.m_nAllKeyCount > 0 ? uint64_t(m_SolveRecord.m_nAllKeyCount) : 0;
        long long size = platform::FileSize(m_sResultFile);
        uint64_t available = size > 48 ? uint64_t(size - 48) / 4 : 0;
        uint64_t wanted = std::min(claimed, available);
        m_KeyMoves.m_vMoves.assign(wanted, TMove{});
        size_t read = wanted ? std::fread(m_KeyMoves.m_vMoves.data(), 4, wanted, file) : 0;
        if (read < claimed) {
            if (m_SolveRecord.m_bAllSolutionsResult || read > 0) m_KeyMoves.clear();
            else m_KeyMoves.m_vMoves.resize(read);
            ok = false;
        }
    }
    std::fclose(file);
    return ok;
}

template <class TResult> bool TChessboardRegister<TResult>::IsAllSolutionsRecordFor(int16_t plies) const {
    if (plies < 0) return m_SolveRecord.m_bAllSolutionsResult != 0;
    return m_SolveRecord.m_bAllSolutionsResult != 0 && plies == m_SolveRecord.m_shPlies;
}

template <class TResult> bool TChessboardRegister<TResult>::IsFirstSolutionRecordFor(int16_t plies) const {
    if (plies < 0) return m_SolveRecord.m_bSingleResult != 0;
    if (!m_SolveRecord.m_bSingleResult) return false;
    if (m_SolveRecord.m_nSingleKeyFound) return plies >= m_SolveRecord.m_shPlies;
    return plies <= m_SolveRecord.m_shPlies;
}

template <class TResult> void TChessboardRegister<TResult>::SwapRegisterFields(TChessboardRegister& other) {
    std::swap(m_PlyMaps, other.m_PlyMaps);
    std::swap(m_IdentityBoard, other.m_IdentityBoard);
    std::swap(m_bPrune, other.m_bPrune);
    std::swap(m_bTemporary, other.m_bTemporary);
    SwapAtomic(m_bStoreShortResults, other.m_bStoreShortResults);
    std::swap(m_bNoFiles, other.m_bNoFiles);
    std::swap(m_Identity, other.m_Identity);
    std::swap(m_SolveRecord, other.m_SolveRecord);
    std::swap(m_KeyMoves, other.m_KeyMoves);
    std::swap(m_sPositionsFile, other.m_sPositionsFile);
    std::swap(m_sResultFile, other.m_sResultFile);
    SwapAtomic(m_nMapItems, other.m_nMapItems);
    SwapAtomic(m_nDoubtfulElements, other.m_nDoubtfulElements);
    std::swap(m_nMemoryLimit, other.m_nMemoryLimit);
    std::swap(m_nMemoryBudget, other.m_nMemoryBudget);
    SwapAtomic(m_nCapacity, other.m_nCapacity);
    std::swap(m_pOwner, other.m_pOwner);
}

template class TChessboardRegister<bool>;

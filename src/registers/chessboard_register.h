// The base of every position store, and in its own right the result register
// of a problem: results found while the user plays through the problem, one
// map of boards per ply count, with a positions file and a result file.
#pragma once
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>

#include "chess/board/position_id.h"
#include "chess/board/square_lists.h"
#include "registers/spin_lock.h"

static_assert(std::endian::native == std::endian::little, "the register files are little-endian images");

class TChessProblem;

// The 64-byte key of every position store: the piece codes of the squares.
// Side to move and rights are not part of it; the ply count's parity tells
// the side.
struct TChessboardRegisterItem {
    uint8_t m_aBoard[64];

    static TChessboardRegisterItem FromBoard(const uint8_t* board) {
        TChessboardRegisterItem item;
        std::memcpy(item.m_aBoard, board, 64);
        return item;
    }
    uint64_t Word(int i) const {
        uint64_t w;
        std::memcpy(&w, m_aBoard + 8 * i, 8);
        return w;
    }
    bool operator==(const TChessboardRegisterItem& other) const {
        return std::memcmp(m_aBoard, other.m_aBoard, 64) == 0;
    }
    // Any strict total order serves the maps: the eight words as unsigned numbers.
    bool operator<(const TChessboardRegisterItem& other) const {
        for (int i = 0; i < 8; ++i) {
            uint64_t a = Word(i), b = other.Word(i);
            if (a != b) return a < b;
        }
        return false;
    }
};
static_assert(sizeof(TChessboardRegisterItem) == 64);

// True when all 64 bytes agree (eight word compares).
inline bool SameBoard(const uint8_t* a, const uint8_t* b) {
    uint64_t diff = 0;
    for (int i = 0; i < 8; ++i) {
        uint64_t x, y;
        std::memcpy(&x, a + 8 * i, 8);
        std::memcpy(&y, b + 8 * i, 8);
        diff |= x ^ y;
    }
    return diff == 0;
}

constexpr uint16_t REGISTER_STAMP = 981;

// The value of a result-register entry, in memory and in the positions file.
template <class TResult> struct TSubproblemRegisterInfo {
    uint16_t m_nPlies;     // equal to the map key
    uint16_t m_nStamp;     // always 981
    TMove m_Move;          // key move or best defence; 0 when none
    TResult m_Result;      // the answer the matching find returns
    uint8_t m_aZero[3];
};
static_assert(sizeof(TSubproblemRegisterInfo<bool>) == 12);

// The 48-byte record of a problem's last solves, as held in memory and
// written at the start of the result file; the all-solutions keys follow it.
struct TProblemResultInfo {
    int16_t m_shPlies;             // plies of the result stored last (shared by both results)
    uint8_t m_bSingleResult;       // a single-solution result is stored
    uint8_t m_bAllSolutionsResult; // an all-solutions result is stored; its keys follow
    uint32_t m_nSingleDate;        // year * 10000 + month * 100 + day
    uint32_t m_nSingleTime;        // hour * 10000 + minute * 100 + second
    uint32_t m_nSingleSolvingMs;
    uint32_t m_nSingleVersion;     // 981
    uint32_t m_nSingleKeyFound;    // 1 when m_SingleKey holds the key move
    TMove m_SingleKey;             // from, to, promotion kind; byte 3 reserved
    uint32_t m_nAllDate;
    uint32_t m_nAllTime;
    uint32_t m_nAllSolvingMs;
    uint32_t m_nAllVersion;        // 981
    int32_t m_nAllKeyCount;        // number of key moves that follow in the file
};
static_assert(sizeof(TProblemResultInfo) == 48);
static_assert(offsetof(TProblemResultInfo, m_SingleKey) == 24);
static_assert(offsetof(TProblemResultInfo, m_nAllKeyCount) == 44);

// Bytes of one positions-file record: the board, then the value.
constexpr size_t POSITIONS_RECORD_SIZE = 64 + sizeof(TSubproblemRegisterInfo<bool>);
// A positions file is cut after this many records.
constexpr uint32_t MAX_POSITIONS_RECORDS = 13797;

template <class TResult> class TChessboardRegister {
  public:
    using TInfo = TSubproblemRegisterInfo<TResult>;
    using TBoardMap = std::map<TChessboardRegisterItem, TInfo>;

    TChessboardRegister();
    virtual ~TChessboardRegister();
    TChessboardRegister(const TChessboardRegister&) = delete;
    TChessboardRegister& operator=(const TChessboardRegister&) = delete;

    // Entries in the store (the ply maps here; every store of a temporary register there).
    virtual uint32_t GetElementsIn() const { return m_nMapItems.load(std::memory_order_relaxed); }
    virtual uint32_t GetDoubtfulElementsIn() const { return m_nDoubtfulElements.load(std::memory_order_relaxed); }
    virtual uint32_t RemoveUnreferencedDoubtful() { return 0; }
    // Frees room in a full temporary register; nothing to do in other registers.
    virtual void EmptySomeDataWhenRegisterFull(bool big) {}
    // The event log of a temporary register; other registers write nothing.
    virtual void WriteRegisterInfoLog(const char* text, int32_t a, int32_t b) {}
    // The event log of the owner, or of this register when it has none.
    void LogRegisterEvent(const char* text, int32_t a) {
        (m_pOwner ? m_pOwner : this)->WriteRegisterInfoLog(text, a, 0);
    }

    // Sets the memory limit, the budget and the capacity from the
    // temporary-register limit and the installed memory.
    void ComputeMemoryLimits();

    // Binds the register to a problem position; a new position clears it.
    void SetProblemIdentity(const uint8_t* board, TChessProblem* problem = nullptr);
    void Clear();

    // Odd ply counts: 1 mate within plies, 0 no mate within them, 0xFE unknown.
    uint8_t Find(uint16_t plies, const uint8_t* board);
    // Even ply counts: 1 Black holds out, 0 Black is mated, 0xFE unknown.
    uint8_t FindDefence(uint16_t plies, const uint8_t* board, TMove* move = nullptr);
    // Throw NotationError with the incoherence text when the new result
    // contradicts a stored one.
    void Insert(uint16_t plies, const uint8_t* board, TResult result, const TMove* move = nullptr, bool save = false);
    void InsertDefence(uint16_t plies, const uint8_t* board, TResult result, const TMove* move = nullptr,
                       bool save = false);

    bool SaveToFile();
    // False when the file is missing, a record is cut short, or a record
    // contradicts one read before it (that record is skipped).
    bool LoadFromFile();
    // The result file: the 48-byte record and, for an all-solutions result,
    // its key moves. Written through a temporary file; the previous file
    // is kept as ".BAK".
    bool SaveResultInfo();
    bool LoadResultFile();

    bool IsAllSolutionsRecordFor(int16_t plies) const;
    bool IsFirstSolutionRecordFor(int16_t plies) const;
    TProblemResultInfo* GetSolveRecord() { return &m_SolveRecord; }

    // Exchanges everything but the lock.
    void SwapRegisterFields(TChessboardRegister& other);

    std::map<uint16_t, TBoardMap> m_PlyMaps;
    TChessboardRegisterItem m_IdentityBoard{};
    uint8_t m_bPrune = 1;
    uint8_t m_bTemporary = 0;
    std::atomic<uint8_t> m_bStoreShortResults{1};
    uint8_t m_bNoFiles = 0;             // neither file is read or written
    TChessboardId m_Identity;           // identifier of m_IdentityBoard, for the file names
    TProblemResultInfo m_SolveRecord{};
    TMoveList m_KeyMoves;               // all-solutions keys; m_bUnique is their flag
    std::string m_sPositionsFile;
    std::string m_sResultFile;
    std::atomic<uint32_t> m_nMapItems{0};
    std::atomic<uint32_t> m_nDoubtfulElements{0};
    TSpinLock m_RegisterLock;
    uint64_t m_nMemoryLimit = 0;
    uint64_t m_nMemoryBudget = 0;
    std::atomic<uint32_t> m_nCapacity{0};
    TChessboardRegister* m_pOwner = nullptr;

  private:
    template <bool Defence>
    void InsertResult(uint16_t plies, const uint8_t* board, TResult result, const TMove* move, bool save);
    template <bool Defence> uint8_t FindResult(uint16_t plies, const uint8_t* board, TMove* move);
    bool WritePositions(std::FILE* file, bool& cut) const;
};

extern template class TChessboardRegister<bool>;

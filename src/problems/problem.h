// The problem object: one chess problem of an open collection and, at the
// same time, the shared state of every solve of it. Search threads reach it
// from any node through m_pProblem.
//
// The operations live in files by concern:
//   problem.cpp            construction, copy, thread count, move limit, accessors
//   solving_control.cpp    control value, spin lock, progress (solving_control.h)
//   solve_bookkeeping.cpp  solve preparation, key moves, first moves, preloads,
//                          observed positions, REQUIRES, expected moves, defences
//   variants.cpp           variants and the main variant
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "chess/board/board.h"
#include "chess/board/position_cache.h"
#include "chess/board/square_lists.h"
#include "problems/board_snapshot.h"
#include "problems/made_on_first_use.h"
#include "problems/node_counter.h"
#include "problems/sort_indications.h"
#include "problems/variants.h"
#include "registers/aggregated_register.h"

struct TSearchData;
struct TRootMoveSolver;

// Indices into m_aStartMaterial.
enum : uint8_t {
    SM_OFFICERS = 0,
    SM_PAWNS = 1,
    SM_WHITE_OFFICERS = 2,
    SM_WHITE_PAWNS = 3,
    SM_BLACK_OFFICERS = 4,
    SM_BLACK_PAWNS = 5,
    SM_PIECES = 6,
    SM_WHITE_PIECES = 7,
    SM_BLACK_PIECES = 8,
    SM_BLACK_QUEENS = 9,
};

// Option bits of m_nOptions.
enum : uint16_t {
    OPT_NOMIRROR = 0x1,
    OPT_ALLSOLUTIONS = 0x2,
    OPT_ANSWER = 0x4,
    OPT_STOPONDUAL = 0x8,
    OPT_STOPON3SOL = 0x10,
    OPT_USEMAINVARIANTASSORTINDICATIONS = 0x20,
    OPT_NOGLOBREG = 0x40,
    OPT_SAFEMODE = 0x80,
    OPT_MIRRORONLY = 0x100,
    OPT_EXPECTEDSORTWHITEMOVES = 0x200,
    OPT_EXPECTEDSORTWHITEMOVESONLY = 0x400,
    OPT_GUICHECKBESTDEFENCE = 0x800,
    OPT_GUICHECK = 0x1000,
    OPT_REQUIRESSYZYGY = 0x2000,
    OPT_ALLSOLUTIONSREQUIRESSYZYGY = 0x4000,
    OPT_STOPON4SOL = 0x8000,
};

// The order check marks the expected move it found out of place with 64 on
// both squares, for the regression report; the move as the file wrote it.
inline TMove WithoutOrderCheckMark(TMove move) {
    if (move.from >= 64 && move.to >= 64) {
        move.from = uint8_t(move.from - 64);
        move.to = uint8_t(move.to - 64);
    }
    return move;
}

constexpr int32_t THREAD_PRIORITY_BELOW_NORMAL = -1;

// A move as a key of the first-move map and the sea-snake move sets:
// from, to and promotion kind, ordered in that order.
using TMoveKey3 = std::array<uint8_t, 3>;
inline TMoveKey3 MoveKey3(const TMove& m) {
    return {m.from, m.to, uint8_t(m.promo & PROMO_KIND_MASK)};
}

using TBoardImage = std::array<uint8_t, 64>;
inline TBoardImage BoardImage(const uint8_t* board) {
    TBoardImage image;
    std::copy(board, board + 64, image.begin());
    return image;
}

// The node a first move leads to, with the squares from which Black's
// replies to it start (the root pre-analysis' data for it).
struct TFirstMoveEntry {
    TChessboard m_Node;
    SquareList23 m_ReplySquares;
};
using TFirstMoveMap = std::map<TMoveKey3, TFirstMoveEntry>;

// Positions put into the temporary register before a solve: board, plies.
using TPreloadPositions = std::set<std::pair<TBoardImage, uint16_t>>;
// Nodes spent per analysed position, under the key b << 32 | a.
using TAnalysedPositions = std::map<uint64_t, std::map<TBoardImage, uint64_t>>;

// The analysed positions with the lock that guards them: the White levels
// record into them from the threads of a split while the defender levels look
// positions up.
struct TAnalysedPositionsRecord {
    TAnalysedPositions m_mapPositions;
    std::mutex m_csPositions;
};

// What the best-defence analysis found: the defence list and its bits (the
// best-defence thread writes them while the window reads them, so every
// access takes m_csBestDefences) and the nodes spent per defence tried.
struct TBestDefenceRecord {
    std::vector<TMove> m_vBestDefences;
    std::vector<bool> m_vBestDefenceBits;
    std::mutex m_csBestDefences;
    std::map<uint32_t, uint64_t> m_mapDefenceNodeCounts;
};

// One defence tried by the best-defence level, in the order tried.
struct TDefenceRecord {
    TMove m_Move;
    uint64_t m_nNodes;
    int32_t m_nMilliseconds;
    uint8_t m_bFlag;
};

// What the threads of a solve share beyond the problem's own data: made by
// the first thread that needs it (TChessProblem::SolveTables) and given back
// by the idle problem, so that a loaded problem that is not being solved
// holds none of it.
struct TSolveTables {
    // Tick at which each relaxation count (0-64) was first reached in this
    // solve; a stamp older than m_nSolveStartTick counts as unset.
    std::atomic<uint64_t> m_aRelaxationTicks[65] = {};
    // The relaxed heuristic settings counted into the progress total.
    std::set<std::pair<uint32_t, uint32_t>> m_setRelaxedHeuristicSettings;
    std::mutex m_csRelaxedHeuristicSettings;
};

// Moves that White's ordering puts first when a node's flag word has its top
// bit set: the piece expected on each from-square and the square it goes to,
// for the black king on m_chPreferredMoveSquare (-1 anywhere). Made by the
// first setter: a problem without them holds no tables.
struct TPreferredMoves {
    uint8_t m_aPreferredMoveTable1[64] = {};
    uint8_t m_aPreferredMoveTable2[64] = {};
    int8_t m_chPreferredMoveSquare = -1;
};

// The slot of the shared list of problems being solved: byte 0 counts the
// key moves written, byte 1 those published, byte 2 marks the slot in use;
// the key moves follow from kSolveSlotMovesOffset as 32-bit values.
constexpr size_t kSolveSlotBytes = 1024;
constexpr size_t kSolveSlotMovesOffset = 4;

// Called by the root drivers for a key move (move, its text, problem id,
// description) and by the best-defence levels for the refutations so far.
using TKeyMoveCallback = void (*)(uint32_t move, const char* text, uint32_t problemId,
                                  const wchar_t* description);
// The root pre-analysis' ordered list (node, count, moves); 1 to go on.
using TPreanalysisCallback = int (*)(TChessboard* node, int count, TMove* moves);
// After the root object was rebuilt for a solve (problem, thread count).
using TBoardRebuiltCallback = void (*)(TChessProblem* problem, uint8_t threads);

// A solve that changes a problem's thread count replaces its root object, and
// with it the start board and the played nodes a window may be painting from
// another thread. The window installs this pair: the first runs before the
// old object goes (the problem), the second once the new one stands (the
// problem and whether the window showed a board of the old one), so that
// replacing the object and re-pointing the view are one step for the painter.
using TRootRebuildBegin = bool (*)(const TChessProblem& problem);
using TRootRebuildEnd = void (*)(TChessProblem& problem, bool wasShown);
void SetRootRebuildHooks(TRootRebuildBegin begin, TRootRebuildEnd end);

// Physical processor cores as the problem counts them (cached). Tests may
// pin the figure; 0 goes back to the machine's count.
unsigned ProblemProcessorCount();
void OverrideProblemProcessorCount(unsigned count);

class TChessProblem {
  public:
    TChessProblem();
    // The solving copy: a problem to probe a position without touching this one.
    TChessProblem(const TChessProblem& source);
    ~TChessProblem();
    TChessProblem& operator=(const TChessProblem&) = delete;

    // ---------------------------------------------------------------- problem.cpp
    // Chooses the root thread count (THREADS of the file before the request;
    // 0 = the processor count) and rebuilds the root object when it changes.
    void SetThreadCount(uint8_t requested);
    // The worker count the root solver had before the driver last changed it; 0 when none.
    uint32_t GetRootMoveThreadCount() const;
    // Adds n moves (2n plies), kept within 1..599 plies; the new plies.
    uint16_t ChangeMoveLimit(int moves);
    // A directmate in n: 2n - 1 plies.
    void SetMoveCount(int moves);
    // THREADS n of the file, kept within what m_chThreadsOption can hold (-1 none, at most 127).
    void SetThreadsOption(int threads);
    int GetOptionFlags() const { return m_nOptions; }
    TChessboard* GetStartBoard() { return m_pBoard; }
    std::wstring* GetDescription() { return &m_sDescription; }
    uint32_t GetProblemId() const { return m_nId; }
    std::map<uint32_t, uint64_t>* GetDefenceNodeCounts() { return &BestDefences().m_mapDefenceNodeCounts; }
    // The best-defence findings, made empty on first use by whichever thread
    // asks; BestDefencesIfMade reads without making them.
    TBestDefenceRecord& BestDefences();
    TBestDefenceRecord* BestDefencesIfMade() const { return m_pBestDefences.load(std::memory_order_acquire); }
    // A copy of the defence list, taken under its lock.
    std::vector<TMove> GetBestDefences() const;
    // Whether the defence list holds anything (under its lock).
    bool HasBestDefences() const;
    // The bit of `move` in the defence list: -1 when the move is not listed,
    // else 0 or 1 (under the lock).
    int8_t GetMoveFlag(const TMove& move) const;
    TRootMoveSolver* RootSolver() const;
    // The root board's search data (its node stack and working state, about
    // 100 KB) is needed by a solve; a loaded problem that is not being solved
    // can do without. EnsureSearchData gives the root board one when it has
    // none; ReleaseSearchData frees it when nothing points into its stack
    // (the problem is idle and shows its start position) and then forgets the
    // node after the key move, which lived there. True when it was freed. An
    // idle problem gives back the rest of what a solve left as well: the node
    // counters' shards, the emptied register's reader slots and the solve's
    // shared tables (TSolveTables).
    void EnsureSearchData();
    bool ReleaseSearchData();
    // The solve's shared tables, made on first use by whichever thread asks
    // (one allocation per solve); SolveTablesIfMade reads without making them.
    TSolveTables& SolveTables();
    const TSolveTables* SolveTablesIfMade() const { return m_pSolveTables.load(std::memory_order_acquire); }
    // The composer's preferred moves, made empty when there are none yet (not
    // while a solve reads them).
    TPreferredMoves& PreferredMoves();

    // ---------------------------------------------------------------- solving_control.cpp
    // Sets the control value for a thread ordinal (-1 all); refused once stopped.
    bool SetSolvingState(uint8_t value, int16_t threadNo);
    // Raises the control value; at an equal value only widens to all threads or repeats.
    bool RaiseSolvingState(uint8_t value, int16_t threadNo);
    // A pending skip (2) becomes run (0); pause and stop stay.
    void ClearSkipRequest();
    // Asks the threads (-1 all) to abandon the move they analyse at `plyBound`
    // plies; `action` 0 leaves it behind, 1 swaps it with the next, else to the end.
    void RequestSkip(int16_t plyBound, int16_t threadNo, uint8_t action);
    // One more analysed root move: the percentage of factor x moves.
    void UpdateProgressPercent();
    // Counts a relaxed heuristic setting once into the progress total; a new
    // solve forgets the settings of the one before.
    void RecordRelaxedHeuristicSetting(uint32_t heuristics, uint32_t subproblemKey);
    void ForgetRelaxedHeuristicSettings();
    void SetCoreMarker() { m_bCoreMarker.store(1, std::memory_order_relaxed); }
    // Waits (100 ms steps, up to the limit) while more lookups than `bound`
    // are pending; true when none is pending at the last look.
    bool WaitForLookups(uint32_t timeLimitMs, uint64_t bound);

    // ---------------------------------------------------------------- solve_bookkeeping.cpp
    TChessboard* PrepareSolve(uint8_t threads);
    void AddKeyMove(const TMove& move);
    bool HasWildcardFirstMove() const;
    bool FindSelectedFirstMove(const TMove& move) const;
    void AddFirstMoveEntry(TChessboard* root, const TMove& move, const SquareList23& replySquares);
    void UpdateDeepestPosition(const TChessboard* node);
    bool RestoreKeySnapshot(TChessboard* node);
    void AddPreloadPosition(const uint8_t* board, uint16_t plies);
    void PreloadPositionsIntoTempRegister(const TChessboard* root);
    void RecordObservedPosition(const uint8_t* board, uint32_t a, uint32_t b, uint64_t nodes2AtStart);
    void ClearObservedPositions();
    // The positions recorded so far (empty when none was); not while a search records.
    const TAnalysedPositions& ObservedPositions() const;
    bool RequiresSatisfied();
    bool AllSolutionsRequiresSatisfied();
    bool WarnAboutPieceCount(void* window);
    void ApplySpecialHeuristicsOptions(TChessboard* root);
    void CheckExpectedSortWhiteMoves(const TMove* ordered, int count, TChessboard* node);
    void SetMoveFlag(const TMove& move, bool flag);
    bool RemoveFlaggedMove(const TMove& move);
    void PickBestDefence(const std::vector<TDefenceRecord>& records);
    // The process-wide lock of the key moves and the solve slot.
    static std::recursive_mutex& KeyMovesLock();
    // A root-move worker has ended.
    void NoteFinishedWorker();

    // ---------------------------------------------------------------- variants.cpp
    TProblemVariant* FindMainVariant();
    uint16_t GetMainVariantAgreement(const TChessboard* node, const std::vector<TMove>& movesAfter);
    uint16_t FindBestAgreeingVariant(const TChessboard* node, const std::vector<TMove>& movesAfter,
                                     TProblemVariant** best = nullptr);
    bool IsMainVariantShown();
    void GroupVariantsAlongLine(const TChessboard* shown, TVariantsByNode& divergingAt,
                                TVariantsByNode& aliveAt, TVariantsByText& byNextMove);

    // ================================================================ fields
    // The position stores of its solves. First: its cache-line alignment would
    // leave a hole before it anywhere else. (The small fields below sit where
    // alignment would leave holes, so that a loaded problem takes little room.)
    TAggregatedTemporaryChessboardRegister m_TempRegister;

    // Stipulation and identity
    uint8_t m_nType = 1;            // 1 #n, 2 s#n, 4 other or a game
    uint8_t m_bHasMovesSection = 0; // the position is a game's, played from the start (MOVES)
    uint16_t m_nPlies = 3;          // 2n-1 for #n, 2n+1 for s#n, 255 open
    uint32_t m_nId = 0;
    TChessboard* m_pBoard = nullptr;       // root: a TRootMoveSolver when m_nBoardThreads > 1; owned
    TChessboard* m_pCurrentNode = nullptr; // node the window shows
    TChessboard* m_pKeyMoveNode = nullptr; // the start board after the first key move of the last solve

    // Threading
    uint8_t m_nThreads = 1;
    uint8_t m_nMultithreadingLevels = 0;
    uint8_t m_nBoardThreads = 1; // thread count m_pBoard was built for
    std::atomic<uint8_t> m_nFinishedWorkers{0};
    // Raised by every skip request: a search that began before it, or while one
    // was pending, may hold answers made up by the skip (solving_control.h).
    std::atomic<uint32_t> m_nSkipEpoch{0};

    // File content, per-solve flags and records
    TMoveList m_vAnswer;
    TMoveList m_vExpectedSortWhiteMoves;
    uint8_t m_bMirrored = 0;
    uint8_t m_bMirrorRun = 0;
    uint16_t m_nOptions = 0;
    int8_t m_chThreadsOption = -1;
    int8_t m_chLevelsOption = -1;
    int16_t m_shSchedulerLevelsOption = -1;
    int16_t m_shLichessLevels = -1;
    int32_t m_nGlobRegMB = -1;
    uint8_t m_bStopRelaxOnFirstSolution = 0;
    uint8_t m_nRequestedSolveMode = 0;
    uint8_t m_nRequestedThreads = 0;
    std::atomic<uint8_t> m_bStopRelaxing{0};
    std::atomic<float> m_fProgressPercent{0.0f};
    std::wstring m_sDescription;
    // Made by the first best-defence analysis (BestDefences); null reads as none found.
    std::atomic<TBestDefenceRecord*> m_pBestDefences{nullptr};
    uint16_t m_shGuiCheckDepth = 1;
    std::atomic<int16_t> m_shPendingLookups{0};
    std::atomic<uint8_t> m_bHeuristicsDialogOpen{0};
    // The user refused the heuristics the pre-analysis asked to confirm; the solve was stopped.
    std::atomic<uint8_t> m_bHeuristicsRefused{0};
    std::atomic<uint8_t> m_bResultFilesPending{0}; // m_ResultRegister's files are to be read when shown
    uint8_t m_nProgressFactor = 0;
    TMoveList m_vKeyMoves;
    TChessboard* m_pResetNode = nullptr; // the window's node of its return to the start
    FILE* m_pLogFile = nullptr;          // closed by the destructor when open
    TBoardSnapshot m_KeySnapshot{};
    TMadeOnFirstUse<TPreloadPositions> m_mapPreloadPositions;
    TMadeOnFirstUse<std::map<uint32_t, std::string>> m_mapSpecialHeuristics;
    TMadeOnFirstUse<std::set<std::string>> m_setRequires;
    TMadeOnFirstUse<std::set<std::string>> m_setAllSolutionsRequires;
    // Set (SetCoreMarker) by the White-move ordering when a main-line node shows the
    // remote black-king pattern; while set, the scheduler searches the first move of
    // its levels alone and no further node starts a scheduler level. Cleared when a
    // solve starts.
    std::atomic<uint8_t> m_bCoreMarker{0};
    // A trial search of a heuristic setting runs, or the set-up of a pass
    // changed the heuristics on its own (the relaxation dropped SH_SEASNAKE,
    // no sea snake was found, a material-keeping rule fired).
    std::atomic<uint8_t> m_bTrialSearch{0};
    uint8_t m_bHeuristicsRestored = 0; // a played position continues with its restored heuristics
    uint16_t m_nRootWhiteMaterial = 0; // material at the root, as the pre-analysis counted it
    uint16_t m_nRootBlackMaterial = 0;
    uint8_t* m_pSolveSlot = nullptr;
    std::atomic<uint64_t> m_nAnalysedMoves{0};
    std::atomic<uint64_t> m_nProgressMoves{0};
    std::map<std::wstring, TProblemVariant> m_mapVariants;

    // Solve control (solving_control.h)
    std::atomic<uint8_t> m_bStopRequested{0};
    std::atomic<uint8_t> m_bThreadCountAdjusted{0};
    std::atomic<uint8_t> m_chControlLock{0};
    std::atomic<uint8_t> m_nControl{0};           // 0 run, 1 pause, 2 skip, 3 stop
    std::atomic<int16_t> m_shControlThreadNo{-1}; // -1 every thread
    std::atomic<uint8_t> m_bIdle{1};
    uint8_t m_nSavedControl = 0; // written and read under m_chControlLock
    int16_t m_shSavedControlThreadNo = -1;
    std::atomic<int16_t> m_shSkipPlyBound{0};
    std::atomic<uint8_t> m_nSkipParam{0}; // 1 swap with the next move, else to the end; 0 keep
    // A first move was still open when the solve ended (a skip crossed its
    // search, or no pass decided it): its keys are no complete answer
    // (cleared when a solve starts).
    std::atomic<uint8_t> m_bFirstMoveLeftOpen{0};
    TNodeCounter<0> m_nNodes;
    TNodeCounter<1> m_nNodes2;
    // Two words of the root pre-analysis.
    uint16_t m_aPreanalysisWords[2] = {};

    // Solve mode and results
    uint8_t m_nSolveMode = 1; // 0x1 first solution, 0x2 all, 0x4 root-move threads
    int8_t m_chKeyLineFile = -1;
    int16_t m_shKeyDiagonal = -1;
    TChessboardRegister<bool> m_ResultRegister; // results of played positions, solve record
    TMadeOnFirstUse<std::set<TBoardImage>>
        m_ReplyPositions; // positions the candidate-move analysis marks with bit 32
    int32_t m_nThreadPriority = THREAD_PRIORITY_BELOW_NORMAL;
    uint32_t m_nRequiredHeuristics = 0;
    uint8_t m_aStartMaterial[10] = {};
    // Safe mode: set at the start of a solve when quick mode is off, and set
    // by the searches themselves when they change the special heuristics'
    // footing (a figure added, a lone white unit). While it is set the
    // orderings of Black's replies defer repetitions instead of ending the
    // node, and the searches take their quick-mode shortcuts no more.
    std::atomic<uint8_t> m_bSafeMode{0};
    uint8_t m_nSchedulerLevels = 0;
    uint8_t m_bCustomScheduler = 0;
    uint8_t m_bUseAnalysedPositions = 0;
    uint8_t m_bFromPlayedPosition = 0;
    // Bytes of the solve-from-played-position thread.
    uint8_t m_bPlayedPreanalysis = 0;
    uint8_t m_bNoProgressWhilePlayed = 0;
    uint8_t m_bPlayedProgressDisplay = 0;
    uint16_t m_nPliesCopy = 3; // kept equal to m_nPlies
    uint8_t m_bQuickBestDefence = 1;
    uint8_t m_bUseMainVariantAsSortIndications = 0;
    // Sea-snake containers.
    TPositionCache m_PositionCache;
    TMadeOnFirstUse<std::map<uint8_t, std::map<uint8_t, SquareList23>>> m_SeaSnakeGuardMap;
    TMadeOnFirstUse<std::set<TMoveKey3>> m_SeaSnakeOnlyAfter;
    TMadeOnFirstUse<std::set<TMoveKey3>> m_SeaSnakeSecondMoves;
    TMadeOnFirstUse<std::set<std::wstring>> m_mapTags;
    std::unique_ptr<TFirstMoveMap> m_pFirstMoveMap; // made by the first entry; null reads as empty
    TMadeOnFirstUse<TSortIndicationMap> m_mapSortIndications;
    TMadeOnFirstUse<TSortIndicationMap> m_mapMainVariantSortIndications;
    // The composer's preferred moves (TPreferredMoves); null when there are none.
    std::unique_ptr<TPreferredMoves> m_pPreferredMoves;
    std::atomic<uint64_t> m_nSolveStartTick{0};
    std::atomic<uint64_t> m_nPassStartTick{0};
    // The solve's caller's count of milliseconds spent in dialogs (not solving
    // time), while a driver runs; null outside a solve.
    uint64_t* m_pExcludedMs = nullptr;
    // Owned; null while no solve has needed them since the problem was last idle.
    std::atomic<TSolveTables*> m_pSolveTables{nullptr};
    void* m_pRelaxationState = nullptr;
    TKeyMoveCallback m_pfnOnFoundSoFar = nullptr;
    TKeyMoveCallback m_pfnOnRefutationsFound = nullptr;
    TPreanalysisCallback m_pfnOnPreanalysis = nullptr;
    TBoardRebuiltCallback m_pfnOnBoardRebuilt = nullptr;
    // Made by the first record (RecordObservedPosition); null reads as none recorded.
    std::atomic<TAnalysedPositionsRecord*> m_pAnalysedPositions{nullptr};
    // First moves whose threads stop themselves, as a move-list record (the count in
    // byte 1, the moves from byte 4 on, as in a solve slot); null when none.
    const uint8_t* m_pAbandonedFirstMoves = nullptr;

  private:
    // Builds the root object for n threads (a plain board below 2).
    void BuildRootObject(uint8_t threads, unsigned processors);
    void DeleteRootObject();
};

// Makes a solving copy, lets the root driver settle its automatic heuristics
// and returns the copy's root flag word (0 after any error). With a target
// whose key-white-figure square is unset, the copy's key-figure squares go there.
uint32_t ProbeHeuristicsOnCopy(const TChessProblem& problem, TSearchData* target);

// Byte i (0-3) of the single-queen mating squares of a search data; 255 none.
uint8_t GetSingleQueenMateSquare(const TSearchData& searchData, int i);

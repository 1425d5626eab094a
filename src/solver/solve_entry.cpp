#include "solver/solve_entry.h"

#include <deque>
#include <mutex>

#include "chess/board/board.h"
#include "chess/board/fen.h"
#include "chess/board/node_queries.h"
#include "chess/board/search_data.h"
#include "chess/board/setup.h"
#include "chess/board/texts.h"
#include "chess/movegen/make_move.h"
#include "chess/predicates/heuristic_tests/subproblem_key.h"
#include "globalreg/engine_progress.h"
#include "globalreg/solve_records.h"
#include "globalreg/solve_slots.h"
#include "globalreg/store/register_list.h"
#include "globalreg/store/register_loading.h"
#include "online/tablebase_cache.h"
#include "platform/prompt.h"
#include "platform/system.h"
#include "platform/text_encoding.h"
#include "problems/problem.h"
#include "problems/root_move_solver.h"
#include "problems/solving_control.h"
#include "problems/sort_indications.h"
#include "services/options.h"
#include "solver/driver_utilities.h"
#include "solver/regression.h"
#include "solver/root/global_root_probe.h"
#include "solver/root/preanalysis.h"
#include "solver/root/root_driver.h"
#include "solver/root/root_moves.h"
#include "solver/root/root_workers.h"
#include "solver/threads/watchdog.h"

std::atomic<uint8_t> g_bKeepStoreAfterSolve{0};

namespace {

std::mutex g_csPendingLookups;
std::deque<TChessProblem*> g_PendingLookups;

std::mutex g_csLastLine;
std::string g_sLastResultLine;
std::atomic<TResultLineSink> g_pfnResultLineSink{nullptr};

void PrintProgressToConsole(TChessboard* node, const void*) {
    if (node) PrintProgressLine(node);
}

// Puts back on every way out what a call sets in the problem for its duration.
struct TCallRestore {
    TChessProblem& m_Problem;
    uint32_t m_nRequiredHeuristics;
    ~TCallRestore() {
        m_Problem.m_nRequiredHeuristics = m_nRequiredHeuristics;
        m_Problem.m_pExcludedMs = nullptr; // the caller's counter ends with the call
        RemovePendingLookup(&m_Problem);
    }
};

// The idle flag of a pass, put back when the pass ends.
struct TIdleRestore {
    TChessProblem& m_Problem;
    uint8_t m_nSaved;
    explicit TIdleRestore(TChessProblem& problem)
        : m_Problem(problem), m_nSaved(problem.m_bIdle.exchange(0, std::memory_order_relaxed)) {}
    ~TIdleRestore() { m_Problem.m_bIdle.store(m_nSaved, std::memory_order_relaxed); }
};

int PieceCount(const TChessboard& board) {
    int n = 2;
    for (int i = 0; i < 10; ++i) n += board.m_aPieceCounts[i];
    return n;
}

void WriteResultLine(TChessProblem& problem, const std::string& line, bool regression, TClockCallback clock) {
    {
        std::lock_guard lock(g_csLastLine);
        g_sLastResultLine = line;
    }
    const TResultLineSink sink = g_pfnResultLineSink.load();
    if (sink) sink(line);
    if (!regression) {
        if (!sink) {
            std::fputs(line.c_str(), stdout);
            std::fflush(stdout);
        }
        return;
    }
    if (clock && !clock(problem.m_nId)) return; // the test was stopped meanwhile
    WriteRegressionTestLog(&problem, line);
}

// The window's runner of a solve's questions (SetSolveQuestionRunner).
std::atomic<TSolveQuestionRunner> g_pfnSolveQuestionRunner{nullptr};

// The thread count a thread request of the engine gets; 0 when refused or
// when it changes nothing. With a window the user is asked; else a request
// for fewer threads is granted and one for more is held to the user's thread
// count (else the machine's hardware threads).
int GrantThreadRequest(int threads, int inUse, bool askUser) {
    if (threads <= 0 || threads == inUse) return 0;
    if (askUser) {
        const std::string question =
            std::string(PickText("Silnik chce wymusić inną liczbę wątków (",
                                 "Engine wants to force a different number of threads (",
                                 "Двигун хоче форсувати різну кількість потоків (")) +
            std::to_string(threads) + PickText("). Czy akceptujesz?", "). Do you accept it?", "). Ви приймаєте? ");
        return platform::AskYesNo(PickText("Pytanie", "Question", "Питання"), question) ? threads : 0;
    }
    if (threads < inUse) return threads;
    const uint32_t given = ThreadRequestCap.load(std::memory_order_relaxed);
    const int cap = int(std::min<uint32_t>(given != 0 ? given : ProblemProcessorCount(), 255));
    const int granted = std::min(threads, cap);
    return granted > inUse ? granted : 0;
}

void StoreResult(TChessProblem& problem, const TChessboard& root, const TMoveList& keys, uint64_t ms) {
    TChessboardRegister<bool>& reg = problem.m_ResultRegister;
    if (problem.m_nSolveMode & 1)
        RecordSingleSolution(reg, keys.empty() ? nullptr : &keys[0], root.m_nRootPlies, ms);
    else
        RecordAllSolutions(reg, keys, root.m_nRootPlies, ms);
}

// The stored result of the problem answers the position: the key moves (and
// the stored figures) come from it.
bool AnswerFromStoredResult(TChessProblem& problem, const TChessboard& root, TMoveList& keys, int32_t* stats) {
    TChessboardRegister<bool>& reg = problem.m_ResultRegister;
    const TProblemResultInfo& info = *reg.GetSolveRecord();
    const int16_t plies = int16_t(root.m_nRootPlies);
    if (reg.IsAllSolutionsRecordFor(plies)) {
        if (stats) {
            stats[0] = int32_t(info.m_nAllDate), stats[1] = int32_t(info.m_nAllTime);
            stats[2] = int32_t(info.m_nAllVersion), stats[3] = int32_t(info.m_nAllSolvingMs);
        }
        keys = reg.m_KeyMoves;
        return true;
    }
    if (reg.IsFirstSolutionRecordFor(plies)) {
        if (stats) {
            stats[0] = int32_t(info.m_nSingleDate), stats[1] = int32_t(info.m_nSingleTime);
            stats[2] = int32_t(info.m_nSingleVersion), stats[3] = int32_t(info.m_nSingleSolvingMs);
        }
        if (info.m_nSingleKeyFound) {
            TMove key = info.m_SingleKey;
            key.score = 0;
            keys.push_back(key);
        }
        return true;
    }
    return false;
}

// Runs the driver chosen for the problem's thread count: the root-move
// solver with two or more threads, else the single-thread driver.
int8_t RunDriver(TChessboard* root, uint16_t plies, TMoveList& keys, bool allowThreadRequest, bool topLevel,
                 bool windowGiven) {
    const bool logMoves = LogMoves.load(std::memory_order_relaxed) != 0;
    if (TRootMoveSolver* solver = root->m_pProblem->RootSolver())
        return RunRootMoveSolver(solver, plies, &keys, allowThreadRequest, windowGiven, logMoves);
    if (logMoves) return FindMateFirstPly(root, plies, &keys, 0, allowThreadRequest, topLevel, false, true, 1);
    return StartSolving(root, plies, &keys, 0, allowThreadRequest, topLevel, false, true, 1);
}

} // namespace

void SetResultLineSink(TResultLineSink sink) { g_pfnResultLineSink.store(sink); }
void SetSolveQuestionRunner(TSolveQuestionRunner runner) { g_pfnSolveQuestionRunner.store(runner); }

std::string LastResultLine() {
    std::lock_guard lock(g_csLastLine);
    return g_sLastResultLine;
}

uint64_t GlobalRegisterMemoryLimitFor(const TChessProblem& problem) {
    if (problem.GetOptionFlags() & OPT_NOGLOBREG) return 0;
    if (problem.m_nGlobRegMB >= 0) return uint64_t(problem.m_nGlobRegMB) * 1048576;
    return platform::PhysicalMemoryBytes() * MaxMemRatioForPrecalculatedData.load(std::memory_order_relaxed) / 100;
}

void AddPendingLookup(TChessProblem* problem) {
    std::lock_guard lock(g_csPendingLookups);
    g_PendingLookups.push_back(problem);
    problem->m_shPendingLookups.fetch_add(1, std::memory_order_relaxed);
}

void RemovePendingLookup(TChessProblem* problem) {
    std::lock_guard lock(g_csPendingLookups);
    for (auto it = g_PendingLookups.begin(); it != g_PendingLookups.end();) {
        if (*it == problem) {
            problem->m_shPendingLookups.fetch_sub(1, std::memory_order_relaxed);
            it = g_PendingLookups.erase(it);
        } else {
            ++it;
        }
    }
}

void OnOnlineLookupAnswered(const char* positionText, uint8_t) {
    if (!positionText) return;
    std::string key(positionText);
    if (size_t cut = key.find('_'); cut != std::string::npos) key.resize(cut);
    std::lock_guard lock(g_csPendingLookups);
    for (auto it = g_PendingLookups.begin(); it != g_PendingLookups.end(); ++it) {
        const std::string fen = GetFENString(*(*it)->GetStartBoard(), false);
        if (fen.compare(0, key.size(), key) == 0) {
            (*it)->m_shPendingLookups.fetch_sub(1, std::memory_order_relaxed);
            g_PendingLookups.erase(it);
            return;
        }
    }
}

size_t PendingLookupCount() {
    std::lock_guard lock(g_csPendingLookups);
    return g_PendingLookups.size();
}

std::string MainVariantToSortIndications(const std::vector<TMove>& variantMoves, TChessboard* startBoard) {
    std::string text;
    TChessboard* node = startBoard;
    for (size_t i = 0; i < variantMoves.size() && node->m_nPlies != 0; ++i) {
        TChessboard* child = NextStackRecord(*node);
        *child = *node;
        child->m_pPrev = node;
        TMove move = variantMoves[i];
        const bool white = i % 2 == 0;
        const int made = white ? MakeWhiteMove<false>(*child, move) : MakeBlackMove<false>(*child, move, 0);
        if (made != 1) break;
        if (white) {
            const uint8_t piece = node->m_aBoard[move.from];
            const bool enPassant = (child->m_aBoard[move.to] & KIND_MASK) == PAWN && FileOf(move.from) != FileOf(move.to) &&
                                   node->m_aBoard[move.to] == EMPTY;
            const bool capture = (node->m_aBoard[move.to] != EMPTY && move.from != move.to) || enPassant;
            if (!text.empty()) text += "; ";
            text += std::to_string(i / 2 + 1) + "." + MoveToString(move, piece, capture);
            if (child->m_chBlackCheck != -1) text += "+";
        }
        node = child;
    }
    return text;
}

TMoveList SolveProblem(TChessProblem* problem, void* window, uint64_t* elapsedOut, uint8_t useStoredResult,
                       int32_t* storedStatsOut, uint64_t* excludedMs, int32_t requiredHeuristics,
                       uint8_t regressionRunning, TClockCallback clockCallback, uint8_t* timedOutOut) {
    TChessProblem& p = *problem;
    if (p.m_nPlies > kMaxSolvePlies)
        throw ChessException(PickText("Zadanie może mieć najwyżej 599 półruchów.", "A problem can have at most 599 plies.",
                                      "Задача може мати щонайбільше 599 півходів.") +
                             std::string(" (") + std::to_string(p.m_nPlies) + ")");
    const bool windowGiven = window != nullptr;
    const bool regression = regressionRunning != 0;

    // Preparation, once per call.
    TCallRestore restore{p, p.m_nRequiredHeuristics};
    p.m_nRequiredHeuristics = uint32_t(requiredHeuristics);
    // Leftovers of an earlier solve of the problem: a stop the user gave it, and
    // the remote-king marker that keeps the scheduler off the first moves.
    p.m_bStopRequested.store(0, std::memory_order_relaxed);
    p.m_bFirstMoveLeftOpen.store(0, std::memory_order_relaxed);
    p.m_bThreadCountAdjusted.store(0, std::memory_order_relaxed);
    p.m_bStopRelaxing.store(0, std::memory_order_relaxed);
    p.m_bCoreMarker.store(0, std::memory_order_relaxed);
    p.m_bHeuristicsRefused.store(0, std::memory_order_relaxed);
    p.m_fProgressPercent.store(0.0f, std::memory_order_relaxed);
    p.m_nAnalysedMoves.store(0, std::memory_order_relaxed);
    p.m_nProgressMoves.store(1, std::memory_order_relaxed);
    p.ForgetRelaxedHeuristicSettings(); // each counts as a further pass of this solve
    g_qwHeuristicsDialogMs.store(0, std::memory_order_relaxed);
    p.ClearObservedPositions();
    p.m_TempRegister.SetCapacity(TemporaryRegisterCapacity(p.m_nPlies), true);
    SetGlobalRegisterQuota(int64_t(std::min<uint64_t>(GlobalRegisterMemoryLimitFor(p), INT64_MAX)));
    if ((p.GetOptionFlags() & OPT_MIRRORONLY) && !regression) return {};

    // Start of the pass.
    TSolveSlotHolder channel;
    if (p.m_nSolveMode & 2) {
        AcquireSolveSlot(channel, &p.m_pSolveSlot);
        if (!p.m_pSolveSlot && windowGiven)
            platform::ShowMessageBox(PickText("Ostrzeżenie", "Warning", "Увага"),
                                     "Too many problems being solved at the same time.",
                                     platform::MessageKind::Information);
    }
    p.m_bSafeMode.store(!QuickMode.load(std::memory_order_relaxed) || (p.GetOptionFlags() & OPT_SAFEMODE) ? 1 : 0,
                        std::memory_order_relaxed);
    p.m_bThreadCountAdjusted.store(0, std::memory_order_relaxed);
    uint8_t requested = 0;
    bool mainVariantHasMove = false;
    bool hasMainVariant = false;
    TMove mainVariantFirst{};
    std::vector<TMove> mainVariantMoves;
    if (TProblemVariant* variant = p.FindMainVariant()) {
        hasMainVariant = true;
        for (const TVariantMove& m : variant->m_vMoves) mainVariantMoves.push_back(m.m_Move);
        if (!mainVariantMoves.empty()) {
            mainVariantFirst = mainVariantMoves[0];
            mainVariantHasMove = true;
        }
    }
    const int mirroredAtStart = p.m_bMirrorRun;
    p.m_bMirrorRun = 0;
    uint64_t start = platform::TickCount64();
    uint8_t localTimedOut = 0;
    uint8_t* const timedOut = timedOutOut ? timedOutOut : &localTimedOut;

    for (;;) { // one run per granted thread request on one thread
        if (!windowGiven || requested || regression) {
            p.PrepareSolve(requested);
            SetEngineProgressCallback(PrintProgressToConsole);
            if (windowGiven && p.m_pfnOnBoardRebuilt) p.m_pfnOnBoardRebuilt(problem, requested);
        }
        p.EnsureSearchData(); // an idle problem may have given its node stack back
        TChessboard* root = p.GetStartBoard();
        g_nProgressProblemId.store(int32_t(p.m_nId), std::memory_order_relaxed);
        g_bProgressMirrored.store(0, std::memory_order_relaxed);
        g_nProgressSeconds.store(0, std::memory_order_relaxed);

        TIdleRestore idle(p);
        p.m_nFinishedWorkers.store(0, std::memory_order_relaxed);
        root->m_pSearchData->m_pRootBoard = root;
        SetStartPosition(*root, p.m_nPlies, true, nullptr);

        // The register the root's flag names stays loaded while the flag says so.
        TGlobalRegisterUse rootRegister;
        if (p.m_nPlies >= 15 && PieceCount(*root) <= 7) {
            const TSearchData& sd = *root->m_pSearchData;
            const bool formA = sd.m_nQuickerMateNesting != 0 && sd.m_shQuickerMateSavedMoves != 0;
            rootRegister = ProbeRootInGlobalRegister(root, formA ? TRootProbeForm::A : TRootProbeForm::B);
            if (!rootRegister) {
                ReadLiChessCacheFile(0, root, 1);
                const uint32_t t0 = platform::TickCount();
                const int16_t old = p.m_shPendingLookups.load(std::memory_order_relaxed);
                AddPendingLookup(problem);
                if (StartLiChessLookupThread(root, OnOnlineLookupAnswered) == 1)
                    p.WaitForLookups(1500, uint64_t(std::max<int16_t>(old, 0)));
                RemovePendingLookup(problem); // not started, gave up, or answered meanwhile
                start += uint32_t(platform::TickCount() - t0);
            }
        }

        const int16_t levels = SchedulerLevels.load(std::memory_order_relaxed);
        p.m_nSchedulerLevels = uint8_t(ClampSchedulerLevelsToDepth(
            *root, p.m_shSchedulerLevelsOption >= 0 ? p.m_shSchedulerLevelsOption : levels));
        if (p.m_nSchedulerLevels == 0) p.m_bCustomScheduler = 0;
        p.m_bUseMainVariantAsSortIndications =
            UseMainVariantAsSortIndications.load(std::memory_order_relaxed) ||
                    (p.GetOptionFlags() & OPT_USEMAINVARIANTASSORTINDICATIONS)
                ? 1
                : 0;

        TMoveList keys;
        bool answeredFromStore = false;
        if (!regression && !p.WarnAboutPieceCount(window)) return {};
        int8_t result = 0;
        if (p.m_bUseMainVariantAsSortIndications && hasMainVariant) {
            p.m_mapMainVariantSortIndications.Clear();
            ParseSortIndicationList(p.m_mapMainVariantSortIndications.Make(),
                                    MainVariantToSortIndications(mainVariantMoves, root));
        } else {
            p.m_mapMainVariantSortIndications = p.m_mapSortIndications;
        }
        if (useStoredResult == 1) answeredFromStore = AnswerFromStoredResult(p, *root, keys, storedStatsOut);

        bool rerunOnOneThread = false;
        if (!answeredFromStore) {
            rootRegister = ProbeRootInGlobalRegister(root, TRootProbeForm::B);
            bool allowThreadRequest = p.m_chThreadsOption == -1;
            // A rerun after a thread request asks for heuristics again when this run may.
            const uint8_t askHeuristicsOnce = g_bAskForHeuristicsOnce.load();
            p.m_nSolveStartTick.store(start, std::memory_order_relaxed);
            p.m_nPassStartTick.store(start, std::memory_order_relaxed);
            p.m_pExcludedMs = excludedMs;
            TSolveWatchdog watchdog;
            watchdog.Start(&p, windowGiven, timedOut, start);
            bool topLevel = ClearRegisterOnStartSolving.load(std::memory_order_relaxed) != 0;
            for (;;) {
                result = RunDriver(root, p.m_nPlies, keys, allowThreadRequest, topLevel, windowGiven);
                const bool stopAll = p.m_nControl.load(std::memory_order_relaxed) == 3 &&
                                     p.m_shControlThreadNo.load(std::memory_order_relaxed) == -1;
                if (result >= 0 || stopAll || !allowThreadRequest) break;
                const bool askUser = windowGiven && !regression;
                // A thread request: another watchdog covers the question. Without
                // a question the clock goes on: the pre-analysis before the
                // request was solving time too.
                watchdog.Start(&p, windowGiven, timedOut, askUser ? 0 : start);
                const uint64_t asked = platform::TickCount64();
                g_bAskForHeuristicsOnce.store(askHeuristicsOnce);
                const int inUse = p.RootSolver() ? p.RootSolver()->m_shThreadCount : 1;
                const TSolveQuestionRunner runner = g_pfnSolveQuestionRunner.load();
                auto question = [&] { return GrantThreadRequest(-result, inUse, askUser); };
                const int k = askUser && runner ? runner(p, question) : question();
                if (k > 0) {
                    // The time the question stood open is no solving time.
                    if (excludedMs) *excludedMs += platform::TickCount64() - asked;
                    if (TRootMoveSolver* solver = p.RootSolver()) {
                        // Threads already: the solver takes the new count and runs again.
                        ApplyThreadRequest(*solver, k);
                        p.m_nBoardThreads = uint8_t(solver->m_shThreadCount);
                        allowThreadRequest = false;
                        continue;
                    }
                    // One thread: the run starts again at PrepareSolve with the new count.
                    if (excludedMs) *excludedMs = 0;
                    requested = uint8_t(k);
                    watchdog.End();
                    rerunOnOneThread = true;
                    break;
                }
                // Refused: the pre-analysis proposes no thread count again.
                ClearThreadRequestBytes(*root->m_pSearchData);
                if (askUser) start = platform::TickCount64(); // the question's wait is no solving time
                if (excludedMs) *excludedMs = 0;
                allowThreadRequest = false;
                topLevel = true;
            }
            watchdog.End();
            // The root-move solver enforces the limit too; either stop counts.
            if (const TRootMoveSolver* solver = p.RootSolver(); solver && solver->m_bTimeLimitHit) *timedOut = 1;
        }
        if (rerunOnOneThread) continue;
        TSolveCut cut = TSolveCut::None;
        if (!answeredFromStore && *timedOut)
            cut = TSolveCut::TimeLimit;
        else if (!answeredFromStore && (p.m_bStopRequested.load(std::memory_order_relaxed) ||
                                        p.m_bFirstMoveLeftOpen.load(std::memory_order_relaxed)))
            cut = TSolveCut::Stopped;

        // The result.
        const bool clearAtEnd = !answeredFromStore && !windowGiven;
        uint64_t end = platform::TickCount64();
        p.m_vKeyMoves = keys;
        if (excludedMs) end -= *excludedMs;
        TMoveList callResult;
        if (result != ROOT_REQUIRED_HEURISTICS_MISSING) {
            const bool stopped = p.m_nControl.load(std::memory_order_relaxed) == 3;
            if (!answeredFromStore && !p.m_bFirstMoveLeftOpen.load(std::memory_order_relaxed) &&
                (!stopped || (p.m_nThreads >= 2 && !keys.empty() && (p.m_nSolveMode & 1))) &&
                root->m_nRootPlies >= 13)
                StoreResult(p, *root, keys, end - start);
            if (!keys.empty()) {
                if (useStoredResult == 1) root->m_nSubproblemKey = GetSubproblemKey(root);
                TChessboard* child = NextStackRecord(*root);
                *child = *root;
                child->m_pPrev = root;
                TMove key = keys[0];
                if (MakeWhiteMove<false>(*child, key)) p.m_pKeyMoveNode = child;
            }
            if (elapsedOut) *elapsedOut = end - start;
            callResult = keys;
            if (!windowGiven || regression) {
                ClearLiChessCache();
                TResultLineInput line;
                line.m_pKeys = &keys;
                line.m_pMainVariantFirst = mainVariantHasMove ? &mainVariantFirst : nullptr;
                line.m_bHasMainVariant = hasMainVariant;
                line.m_nMirror = regression ? mirroredAtStart : 0;
                line.m_nMilliseconds = (long long)(end - start);
                line.m_nCut = cut;
                WriteResultLine(p, ComposeResultLine(p, line), regression, clockCallback);
            }
        }
        if (clearAtEnd) {
            rootRegister.Reset(); // no use held may keep a register from being freed
            if (!g_bKeepStoreAfterSolve.load()) p.m_TempRegister.Clear(0, false);
            UnloadRegisterParts(false);
        }
        p.m_pSolveSlot = nullptr;
        return callResult;
    }
}

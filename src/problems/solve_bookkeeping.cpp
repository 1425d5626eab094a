// Preparing a solve and recording what it finds.
#include <algorithm>
#include <cstring>
#include <new>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/board/setup.h"
#include "chess/board/texts.h"
#include "chess/movegen/make_move.h"
#include "chess/predicates/heuristic_tests/subproblem_key.h"
#include "chess/predicates/mobility/unblock_figures.h"
#include "globalreg/square_set_text.h"
#include "globalreg/store/register_list.h"
#include "globalreg/store/register_lookup.h"
#include "platform/prompt.h"
#include "platform/system.h"
#include "platform/text_encoding.h"
#include "problems/problem.h"
#include "problems/root_move_solver.h"
#include "problems/solving_control.h"
#include "search/ordering/sort_white_moves.h" // Calls up: the check of an expected order sorts White's moves again.
#include "services/options.h"

namespace {

std::mutex& KeySnapshotLock() {
    static std::mutex lock;
    return lock;
}

// Observed positions that could not be recorded for want of memory.
std::atomic<uint64_t> g_nObservedPositionsLost{0};

uint8_t MirrorFile(uint8_t square) {
    return square < 64 ? uint8_t((square & ~7) | (7 - (square & 7))) : square;
}

bool RequiresSetSatisfied(const std::set<std::string>& names) {
    for (const std::string& name : names) {
        // Kings on f8 and h8, the named pieces from a2 on: the position type to look up.
        if (name.size() > 53) return false; // more men than the board holds beside the kings
        TChessboard board{};
        InitNewBoardFields(board);
        board.m_aBoard[61] = WK;
        board.m_aBoard[63] = BK;
        for (size_t i = 0; i < name.size(); ++i)
            board.m_aBoard[8 + i] = g_aLetterToCode[static_cast<unsigned char>(name[i])];
        RecountPosition(board, false);
        TGlobalRegister* reg = GetGlobalRegisterForPosType(board);
        if (!reg) return false;
        // Giving the use back stamps the time of last use.
        GlobalRegisterList().TouchPosType(reg);
    }
    return true;
}

} // namespace

std::recursive_mutex& TChessProblem::KeyMovesLock() {
    static std::recursive_mutex lock;
    return lock;
}

void TChessProblem::NoteFinishedWorker() {
    m_nFinishedWorkers.fetch_add(1, std::memory_order_relaxed);
}

TChessboard* TChessProblem::PrepareSolve(uint8_t threads) {
    m_PositionCache.Clear();
    m_SeaSnakeGuardMap.Clear();
    m_SeaSnakeOnlyAfter.Clear();
    if (m_pFirstMoveMap) m_pFirstMoveMap->clear();

    int16_t levels = SchedulerLevels.load(std::memory_order_relaxed);
    if (m_shSchedulerLevelsOption >= 0) levels = m_shSchedulerLevelsOption;
    m_nSchedulerLevels = uint8_t(levels);
    if (m_nSchedulerLevels == 0) m_bCustomScheduler = 0;

    const uint64_t defaultThreads = EngineThreadCount.load(std::memory_order_relaxed);
    uint8_t mode = m_nRequestedSolveMode;
    if (mode == 0) {
        bool threaded = m_nRequestedThreads > 1 || (defaultThreads == 0 && ProblemProcessorCount() > 1) ||
                        defaultThreads > 1;
        bool all = g_bAllSolutionsDefault.load(std::memory_order_relaxed) != 0;
        mode = threaded ? (all ? 6 : 5) : (all ? 2 : 1);
    }
    if (m_nOptions & OPT_ALLSOLUTIONS) {
        if (mode == 5)
            mode = 6;
        else if (mode == 1)
            mode = 2;
    }
    m_nSolveMode = mode;
    unsigned t = threads;
    if (t != 0) {
        m_nSolveMode |= 0x4;
    } else {
        // The default may exceed what the byte holds: keep it at 255 rather than let it wrap.
        t = m_nRequestedThreads != 0 ? m_nRequestedThreads
                                     : unsigned(std::min<uint64_t>(defaultThreads, 255));
    }
    SetThreadCount(uint8_t(t));

    if (m_nSolveMode & 0x4) {
        uint8_t defaultLevels = g_nDefaultMultithreadingLevels.load(std::memory_order_relaxed);
        if (m_chLevelsOption >= 0)
            m_nMultithreadingLevels = uint8_t(m_chLevelsOption);
        else if (defaultLevels > 0)
            m_nMultithreadingLevels = defaultLevels;
        else
            m_nMultithreadingLevels = MultithreadingLevels.load(std::memory_order_relaxed);
    }
    if (m_pBoard->m_pSearchData) m_pBoard->m_pSearchData->m_nRelaxationCount = 0;
    return m_pBoard;
}

void TChessProblem::AddKeyMove(const TMove& move) {
    std::lock_guard lock(KeyMovesLock());
    if (MoveVectorContains(m_vKeyMoves.m_vMoves, move.from, move.to, move.promo)) return;
    if (m_pSolveSlot) {
        std::atomic_ref<uint8_t> written(m_pSolveSlot[0]);
        uint8_t index = written.fetch_add(1);
        if (kSolveSlotMovesOffset + 4 * (size_t(index) + 1) <= kSolveSlotBytes) {
            uint32_t value = move.AsU32();
            std::memcpy(m_pSolveSlot + kSolveSlotMovesOffset + 4 * size_t(index), &value, 4);
        }
        std::atomic_ref<uint8_t>(m_pSolveSlot[1]).fetch_add(1);
    }
    AddMoveIfMissing(m_vKeyMoves, move);
    const size_t keys = m_vKeyMoves.size();
    if (((m_nOptions & OPT_STOPONDUAL) && keys >= 2) || ((m_nOptions & OPT_STOPON3SOL) && keys >= 3) ||
        ((m_nOptions & OPT_STOPON4SOL) && keys >= 4)) {
        TChessProblem* target = m_pBoard && m_pBoard->m_pProblem ? m_pBoard->m_pProblem : this;
        StoreSolvingState(target, 3, -1);
    }
}

bool TChessProblem::HasWildcardFirstMove() const {
    if (!m_pFirstMoveMap) return false;
    return std::any_of(m_pFirstMoveMap->begin(), m_pFirstMoveMap->end(),
                       [](const auto& entry) { return entry.first[0] == entry.first[1]; });
}

bool TChessProblem::FindSelectedFirstMove(const TMove& move) const {
    return m_pFirstMoveMap && m_pFirstMoveMap->count(MoveKey3(move)) != 0;
}

void TChessProblem::AddFirstMoveEntry(TChessboard* root, const TMove& move,
                                      const SquareList23& replySquares) {
    if (!m_pFirstMoveMap) m_pFirstMoveMap = std::make_unique<TFirstMoveMap>();
    TFirstMoveEntry entry;
    if (move.IsNull() || !root->m_pSearchData) {
        entry.m_Node = *root;
    } else {
        TChessboard* child = NextStackRecord(*root);
        *child = *root;
        child->m_pPrev = root;
        TMove m = move;
        MakeWhiteMove(*child, m);
        entry.m_Node = *child;
    }
    entry.m_ReplySquares = replySquares;
    (*m_pFirstMoveMap)[MoveKey3(move)] = entry;
}

void TChessProblem::UpdateDeepestPosition(const TChessboard* node) {
    std::lock_guard lock(KeySnapshotLock());
    const int a = m_KeySnapshot.m_chSide;
    const int b = m_bFromPlayedPosition ? -1 : 1;
    if (a != 0 && a >= b && (a != b || std::memcmp(m_KeySnapshot.m_aBoard, node->m_aBoard, 64) == 0)) return;
    SaveBoardSnapshot(m_KeySnapshot, node, m_bFromPlayedPosition);
}

bool TChessProblem::RestoreKeySnapshot(TChessboard* node) {
    TBoardSnapshot snapshot;
    {
        std::lock_guard lock(KeySnapshotLock()); // a solve's workers may be saving a new one
        snapshot = m_KeySnapshot;
    }
    if (snapshot.m_chSide == 0) return false;
    RestoreBoardSnapshot(snapshot, node);
    return true;
}

void TChessProblem::AddPreloadPosition(const uint8_t* board, uint16_t plies) {
    m_mapPreloadPositions.Make().emplace(BoardImage(board), plies);
}

void TChessProblem::PreloadPositionsIntoTempRegister(const TChessboard* root) {
    for (const auto& [image, plies] : *m_mapPreloadPositions) {
        TChessboard node = *root;
        std::memcpy(node.m_aBoard, image.data(), 64);
        m_TempRegister.Add(plies, node, true);
    }
}

void TChessProblem::RecordObservedPosition(const uint8_t* board, uint32_t a, uint32_t b,
                                           uint64_t nodes2AtStart) {
    const uint64_t now = m_nNodes2.load(std::memory_order_relaxed);
    if (now == nodes2AtStart) return;
    try {
        TAnalysedPositionsRecord* record = m_pAnalysedPositions.load(std::memory_order_acquire);
        if (!record) {
            auto made = std::make_unique<TAnalysedPositionsRecord>();
            // Threads of a split may record the first position at once: the first one's record stands.
            if (m_pAnalysedPositions.compare_exchange_strong(record, made.get(), std::memory_order_acq_rel))
                record = made.release();
        }
        std::scoped_lock lock(record->m_csPositions);
        auto& inner = record->m_mapPositions[(uint64_t(b) << 32) | a];
        inner[BoardImage(board)] = now - nodes2AtStart;
    } catch (const std::bad_alloc&) {
        g_nObservedPositionsLost.fetch_add(1, std::memory_order_relaxed);
    } catch (...) {
    }
}

void TChessProblem::ClearObservedPositions() {
    TAnalysedPositionsRecord* record = m_pAnalysedPositions.load(std::memory_order_acquire);
    if (!record) return;
    std::scoped_lock lock(record->m_csPositions);
    record->m_mapPositions.clear();
}

const TAnalysedPositions& TChessProblem::ObservedPositions() const {
    static const TAnalysedPositions kNone;
    const TAnalysedPositionsRecord* record = m_pAnalysedPositions.load(std::memory_order_acquire);
    return record ? record->m_mapPositions : kNone;
}

bool TChessProblem::RequiresSatisfied() {
    return RequiresSetSatisfied(*m_setRequires);
}

bool TChessProblem::AllSolutionsRequiresSatisfied() {
    return RequiresSetSatisfied(*m_setAllSolutionsRequires);
}

bool TChessProblem::WarnAboutPieceCount(void* window) {
    const TChessboard& b = *m_pBoard;
    int white = b.m_aPieceCounts[CNT_WQ] + b.m_aPieceCounts[CNT_WP];
    int black = b.m_aPieceCounts[CNT_BQ] + b.m_aPieceCounts[CNT_BP];
    if (white <= 9 && black <= 9) return true;
    const wchar_t* note = PickText(
        L"Uwaga: Jest wi\u0119cej ni\u017c 9 hetman\u00f3w i pion\u00f3w tego samego koloru. Program "
        L"poprawnie "
        L"obs\u0142uguje tylko legalne pozycje (w kt\u00f3rych mo\u017cliwych jest nie wi\u0119cej ni\u017c "
        L"218 "
        L"ruch\u00f3w); w przeciwnym razie jego zachowanie mo\u017ce by\u0107 nieprzewidywalne.",
        L"Note: There are more than 9 queens and pawns of the same color. Program is able to properly handle "
        L"only "
        L"legal positions (in which no more than 218 moves are possible); otherwise its behaviour may be "
        L"unpredictable.",
        L"\u041f\u0440\u0438\u043c\u0456\u0442\u043a\u0430: \u0404 \u0431\u0456\u043b\u044c\u0448\u0435 "
        L"\u043d\u0456\u0436 "
        L"9 \u0444\u0435\u0440\u0437\u0456\u0432 \u0456 \u043f\u0456\u0448\u0430\u043a\u0456\u0432 "
        L"\u043e\u0434\u043d\u043e"
        L"\u0433\u043e \u043a\u043e\u043b\u044c\u043e\u0440\u0443. "
        L"\u041f\u0440\u043e\u0433\u0440\u0430\u043c\u0430 "
        L"\u043f\u0440\u0430\u0432\u0438\u043b\u044c\u043d\u043e "
        L"\u043e\u0431\u0440\u043e\u0431\u043b\u044f\u0454 "
        L"\u043b\u0438\u0448\u0435 \u043b\u0435\u0433\u0430\u043b\u044c\u043d\u0456 "
        L"\u043f\u043e\u0437\u0438\u0446\u0456"
        L"\u0457 (\u0443 \u044f\u043a\u0438\u0445 \u043c\u043e\u0436\u043b\u0438\u0432\u043e \u043d\u0435 "
        L"\u0431\u0456\u043b\u044c\u0448\u0435 218 \u0445\u043e\u0434\u0456\u0432); "
        L"\u0456\u043d\u0430\u043a\u0448"
        L"\u0435 \u0457\u0457 \u043f\u043e\u0432\u0435\u0434\u0456\u043d\u043a\u0430 "
        L"\u043c\u043e\u0436\u0435 "
        L"\u0431\u0443\u0442\u0438 "
        L"\u043d\u0435\u043f\u0435\u0440\u0435\u0434\u0431\u0430\u0447\u0443\u0432\u0430\u043d"
        L"\u043e\u044e.");
    if (!window) {
        std::fprintf(stderr, "\n%ls\n", note); // standard output carries result lines only
        return true;
    }
    std::wstring text = note;
    text += PickText(
        L"\nCzy mimo to chcesz kontynuowa\u0107?", L"\nDo you want to continue anyway?",
        L"\n\u0412\u0441\u0435 \u043e\u0434\u043d\u043e \u043f\u0440\u043e\u0434\u043e\u0432\u0436\u0438"
        L"\u0442\u0438?");
    const wchar_t* caption = PickText(L"Pytanie", L"Question", L"\u041f\u0438\u0442\u0430\u043d\u043d\u044f");
    return platform::AskYesNo(platform::WideToUtf8(caption), platform::WideToUtf8(text));
}

void TChessProblem::ApplySpecialHeuristicsOptions(TChessboard* root) {
    if (m_mapSpecialHeuristics->empty()) return;
    for (const auto& [id, text] : *m_mapSpecialHeuristics) {
        std::string upper = text;
        for (char& c : upper)
            if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        if (upper == "OFF") {
            root->m_nHeuristics &= ~id;
        } else {
            root->m_nHeuristics |= id;
            if (id == SH_KEEPKINGONTHEEDGE)
                root->m_nHeuristics &= ~uint32_t(SH_ASSERTBLACKKINGSURROUNDED | SH_KEEPKINGWITHINEXTEDGE);
            else if (id == SH_KEEPKINGWITHINEXTEDGE)
                root->m_nHeuristics &= ~uint32_t(SH_ASSERTBLACKKINGSURROUNDED | SH_KEEPKINGONTHEEDGE);
            else if (id == SH_ASSERTBLACKKINGSURROUNDED)
                root->m_nHeuristics &= ~uint32_t(SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE);
            else if (id == SH_DONTLETFIGUREUNBLOCK) {
                SquareList64 squares;
                ParseSetOfSquares(squares, text);
                int n = std::min(squares.Count(), 8);
                if (root->m_nRelaxStage < 2 && root->m_pSearchData) {
                    root->m_nHeuristics |= SH_DONTLETFIGUREUNBLOCK;
                    TSearchData& sd = *root->m_pSearchData;
                    sd.m_nUnblockFigures = uint8_t(n);
                    for (int i = 0; i < 8; ++i) {
                        uint8_t sq = i < n ? squares[i] : NO_SQUARE;
                        if (m_bMirrored) sq = MirrorFile(sq);
                        sd.m_aUnblockSquares[i] = sd.m_aUnblockOrigins[i] = sq;
                    }
                    SetDontLetFigureUnblockSquares(root);
                }
            }
        }
        root->m_nSubproblemKey = GetSubproblemKey(root);
    }
    root->m_nSubproblemKey = GetSubproblemKey(root);
}

void TChessProblem::CheckExpectedSortWhiteMoves(const TMove* ordered, int count, TChessboard* node) {
    // With no expected move nothing is sorted or compared, but the order
    // check alone (EXPECTEDSORTWHITEMOVESONLY) still ends the solve below.
    if (node && !m_vExpectedSortWhiteMoves.empty()) {
        std::vector<TMove> moves(ordered, ordered + count);
        int answers = 0;
        uint8_t hints = 0;
        int n = SortWhiteMoves(node, count, moves.data(), answers, hints);
        CheckExpectedSortWhiteMoves(moves.data(), n, nullptr);
        return;
    }
    // A mark left by an earlier check (a window solve writes no report that
    // takes it back) goes first: the moves are compared as written, and a
    // failed move carries one mark, never a second that pushes it off the board.
    for (TMove& expected : m_vExpectedSortWhiteMoves.m_vMoves)
        expected = WithoutOrderCheckMark(expected);
    for (size_t i = 0; i < m_vExpectedSortWhiteMoves.size(); ++i) {
        TMove& expected = m_vExpectedSortWhiteMoves[i];
        TMove wanted = expected;
        if (m_bMirrored) wanted.from = MirrorFile(wanted.from), wanted.to = MirrorFile(wanted.to);
        if (int(i) >= count || !IsSameMove(wanted, ordered[i])) {
            expected.from = uint8_t(expected.from + 64); // the failed move, marked for the report
            expected.to = uint8_t(expected.to + 64);
            m_nControl.store(3, std::memory_order_relaxed);
            m_shControlThreadNo.store(-1, std::memory_order_relaxed);
            break;
        }
    }
    if (m_nOptions & OPT_EXPECTEDSORTWHITEMOVESONLY) {
        m_nControl.store(3, std::memory_order_relaxed);
        m_shControlThreadNo.store(-1, std::memory_order_relaxed);
    }
}

void TChessProblem::SetMoveFlag(const TMove& move, bool flag) {
    TBestDefenceRecord& r = BestDefences();
    std::lock_guard<std::mutex> lock(r.m_csBestDefences);
    for (size_t i = 0; i < r.m_vBestDefences.size(); ++i)
        if (IsSameMove(r.m_vBestDefences[i], move)) {
            if (!flag && i < r.m_vBestDefenceBits.size() && r.m_vBestDefenceBits[i])
                r.m_vBestDefenceBits[i] = false;
            return;
        }
    r.m_vBestDefenceBits.resize(r.m_vBestDefences.size());
    r.m_vBestDefences.push_back(move);
    r.m_vBestDefenceBits.push_back(flag);
}

bool TChessProblem::RemoveFlaggedMove(const TMove& move) {
    TBestDefenceRecord* r = BestDefencesIfMade();
    if (!r) return false;
    std::lock_guard<std::mutex> lock(r->m_csBestDefences);
    for (size_t i = 0; i < r->m_vBestDefences.size(); ++i)
        if (IsSameMove(r->m_vBestDefences[i], move)) {
            if (i >= r->m_vBestDefenceBits.size() || !r->m_vBestDefenceBits[i]) return false;
            r->m_vBestDefences.erase(r->m_vBestDefences.begin() + long(i));
            r->m_vBestDefenceBits.erase(r->m_vBestDefenceBits.begin() + long(i));
            return true;
        }
    return false;
}

std::vector<TMove> TChessProblem::GetBestDefences() const {
    TBestDefenceRecord* r = BestDefencesIfMade();
    if (!r) return {};
    std::lock_guard<std::mutex> lock(r->m_csBestDefences);
    return r->m_vBestDefences;
}

bool TChessProblem::HasBestDefences() const {
    TBestDefenceRecord* r = BestDefencesIfMade();
    if (!r) return false;
    std::lock_guard<std::mutex> lock(r->m_csBestDefences);
    return !r->m_vBestDefences.empty();
}

int8_t TChessProblem::GetMoveFlag(const TMove& move) const {
    TBestDefenceRecord* r = BestDefencesIfMade();
    if (!r) return -1;
    std::lock_guard<std::mutex> lock(r->m_csBestDefences);
    for (size_t i = 0; i < r->m_vBestDefences.size(); ++i)
        if (IsSameMove(r->m_vBestDefences[i], move))
            return i < r->m_vBestDefenceBits.size() && r->m_vBestDefenceBits[i] ? 1 : 0;
    return -1;
}

void TChessProblem::PickBestDefence(const std::vector<TDefenceRecord>& records) {
    if (records.empty() || HasBestDefences()) return;
    std::map<uint32_t, uint64_t>& counts = BestDefences().m_mapDefenceNodeCounts;
    counts.clear();
    for (const TDefenceRecord& r : records)
        if (r.m_nNodes != 0) counts[r.m_Move.AsU32() & 0xFFFFFF] = r.m_nNodes;

    size_t candidate = 0, longest = 0;
    uint64_t candidateNodes = records[0].m_nNodes;
    int32_t candidateMs = 0, longestMs = records[0].m_nMilliseconds;
    // Record 0 opens the leading run whatever its own flag: the first
    // unflagged record after it takes the lead even with fewer nodes.
    bool leadingRun = true;
    for (size_t i = 1; i < records.size(); ++i) {
        const TDefenceRecord& r = records[i];
        if (leadingRun && r.m_bFlag == 0) {
            candidate = i;
            candidateNodes = r.m_nNodes;
            leadingRun = false;
        } else if (r.m_nNodes > candidateNodes) {
            candidate = i;
            candidateNodes = r.m_nNodes;
            candidateMs = r.m_nMilliseconds;
        }
        if (r.m_nMilliseconds > longestMs) {
            longest = i;
            longestMs = r.m_nMilliseconds;
        }
    }
    if (candidateNodes == 0) return;
    size_t chosen = candidate;
    if (candidateNodes <= 32 && longestMs > 50 && candidateMs < longestMs / 3) chosen = longest;
    SetMoveFlag(records[chosen].m_Move, true);
}

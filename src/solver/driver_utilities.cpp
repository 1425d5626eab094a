#include "solver/driver_utilities.h"

#include <cstdarg>
#include <cstdio>
#include <new>
#include <algorithm>
#include <unistd.h>

#include "chess/board/search_data.h"
#include "platform/system.h"
#include "problems/problem.h"
#include "problems/special_heuristics_names.h"
#include "solver/root/target_position.h"

std::vector<TCurrentLineItem> g_vCurrentLine;
uint8_t g_bCurrentLineUnique = 0;
std::atomic<uint64_t> g_nAllocationFailures{0};

namespace {

// One move of the line above a node, as the progress texts show it.
struct TLineMove {
    const TChessboard* m_pRecord; // the node the move led to
    uint8_t m_nPiece;
    uint16_t m_nPliesBefore;
    bool m_bCapture;
};

// Moves shown at most for a problem of this length.
size_t LineMoveLimit(uint16_t rootPlies) {
    if (rootPlies <= 40) return 24;
    if (rootPlies <= 80) return 48;
    if (rootPlies <= 140) return 144;
    return 288;
}

// The moves from the node's parent up to the root of the solve, root side first.
std::vector<TLineMove> CollectLineMoves(const TChessboard& node) {
    std::vector<TLineMove> moves;
    for (const TChessboard* r = node.m_pPrev; r && r->m_pPrev; r = r->m_pPrev) {
        if (r->m_nRootPlies < moves.size() || r->m_nPlies == r->m_nRootPlies) break;
        const TChessboard& parent = *r->m_pPrev;
        const TMove& m = r->m_LastMove;
        TLineMove lm{r, uint8_t(m.to < 64 ? r->m_aBoard[m.to] & 0x3F : 0), uint16_t(r->m_nPlies + 1), false};
        if (m.to < 64 && m.from < 64) {
            bool pawnSideStep = (lm.m_nPiece & KIND_MASK) == PAWN && FileOf(m.from) != FileOf(m.to);
            lm.m_bCapture = (parent.m_aBoard[m.to] != EMPTY && !m.IsNull()) ||
                            (pawnSideStep && parent.m_aBoard[m.to] == EMPTY);
        }
        moves.push_back(lm);
    }
    std::vector<TLineMove> rootFirst(moves.rbegin(), moves.rend());
    size_t limit = LineMoveLimit(node.m_nRootPlies);
    if (rootFirst.size() > limit) rootFirst.resize(limit);
    return rootFirst;
}

// -1: as standard error is (asked once); 0 off; 1 on.
std::atomic<int> g_nConsoleProgress{-1};
std::atomic<uint64_t> g_nLastProgressLineTick{0};
constexpr uint64_t kProgressLineIntervalMs = 250;

} // namespace

int FormatSmallText(char* buffer, size_t size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer, size, format, args);
    va_end(args);
    if (n < 0 || size_t(n) >= size) {
        if (size) buffer[0] = 0;
        return -1;
    }
    return n;
}

std::string FormatSolutionModeText(int mode, size_t threads) {
    std::string text;
    if (mode == 1 || mode == 5) text = "SnglSolution,";
    else if (mode == 2 || mode == 6) text = "AllSolutions,";
    char buffer[16];
    FormatSmallText(buffer, sizeof buffer, "%2zdthrd(s)", threads);
    return text + buffer;
}

void FormatProgressLine(const TChessboard& node, std::string& out) {
    std::string moves;
    std::vector<TLineMove> line = CollectLineMoves(node);
    size_t shown = 0;
    for (const TLineMove& lm : line) {
        char text[8];
        MoveToText(lm.m_pRecord->m_LastMove, text, lm.m_nPiece, lm.m_bCapture);
        if (!text[0]) continue;
        if (shown % 2 == 0) {
            char number[16];
            std::snprintf(number, sizeof number, "%d. ", (node.m_nRootPlies - lm.m_nPliesBefore) / 2 + 1);
            moves += number;
        }
        moves += text;
        moves += ", ";
        ++shown;
    }
    std::string extra;
    char buffer[64];
    if (node.m_nHeuristics) {
        std::snprintf(buffer, sizeof buffer, "SH:%xh", node.m_nHeuristics);
        extra += buffer;
    }
    double percent = 0;
    long long nodes = 0;
    if (node.m_pProblem) {
        const TAggregatedTemporaryChessboardRegister& reg = node.m_pProblem->m_TempRegister;
        const uint32_t elements = reg.GetElementsIn();
        const uint32_t doubtful = reg.GetDoubtfulElementsIn();
        if (elements) {
            std::snprintf(buffer, sizeof buffer, ",TR:%d(%d)", int(elements), int(elements - doubtful));
            extra += buffer;
        }
        percent = node.m_pProblem->m_fProgressPercent.load();
        nodes = (long long)node.m_pProblem->m_nNodes.load();
    }
    char line2[2048];
    std::snprintf(line2, sizeof line2, "Pass %d%s, %s%0.1f%% %lld             \r", int(node.m_nRelaxStage),
                  extra.c_str(), moves.c_str(), percent, nodes);
    out = line2;
}

bool ConsoleProgressEnabled() {
    int mode = g_nConsoleProgress.load(std::memory_order_relaxed);
    if (mode < 0) {
        mode = isatty(fileno(stderr)) ? 1 : 0;
        int expected = -1;
        g_nConsoleProgress.compare_exchange_strong(expected, mode, std::memory_order_relaxed);
        mode = g_nConsoleProgress.load(std::memory_order_relaxed);
    }
    return mode != 0;
}

void SetConsoleProgress(int mode) {
    g_nConsoleProgress.store(mode < 0 ? -1 : mode != 0, std::memory_order_relaxed);
    g_nLastProgressLineTick.store(0, std::memory_order_relaxed); // the next line is written at once
}

void PrintProgressLine(const TChessboard* node) {
    if (!node || !ConsoleProgressEnabled()) return;
    // The search reports far more often than a reader can follow.
    const uint64_t now = platform::TickCount64();
    uint64_t last = g_nLastProgressLineTick.load(std::memory_order_relaxed);
    if (now - last < kProgressLineIntervalMs ||
        !g_nLastProgressLineTick.compare_exchange_strong(last, now, std::memory_order_relaxed))
        return;
    std::string line;
    FormatProgressLine(*node, line);
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

uint32_t CollectCurrentLine(const TChessboard& node) {
    g_vCurrentLine.clear();
    bool isRoot = node.m_nPlies == node.m_nRootPlies;
    if (isRoot && !node.m_pPrev) return node.m_nHeuristics;
    try {
        int16_t threadNo = node.m_pSearchData ? node.m_pSearchData->m_shThreadNo : 0;
        for (const TLineMove& lm : CollectLineMoves(node)) {
            const TChessboard& r = *lm.m_pRecord;
            const TMove& m = r.m_LastMove;
            uint8_t piece = lm.m_nPiece;
            if (m.IsNull() && (r.m_nHeuristics & SH_ONECOLORPLAYPOSSIBLE) && (r.m_nColorPlay & 3)) piece = PAWN;
            if (g_bCurrentLineUnique) {
                bool listed = false;
                for (const TCurrentLineItem& item : g_vCurrentLine) listed = listed || IsSameMove(item.m_Move, m);
                if (listed) continue;
            }
            TCurrentLineItem item{};
            item.m_Move = m;
            item.m_strText = MoveToString(m, piece, lm.m_bCapture);
            item.m_nPliesBefore = lm.m_nPliesBefore;
            item.m_nDepth = uint16_t(node.m_nRootPlies - lm.m_nPliesBefore);
            item.m_shThreadNo = threadNo;
            // The position the move leads to: the window shows and copies it while the line is hovered.
            for (int i = 0; i < 64; ++i)
                item.m_aBoard[i] = r.m_aBoard[i];
            g_vCurrentLine.push_back(std::move(item));
        }
    } catch (const std::bad_alloc&) {
        g_nAllocationFailures.fetch_add(1);
    } catch (...) {
    }
    return 0;
}

uint8_t CollectHintMoves(TChessboard& node, TMove* out) {
    if (node.m_nPlies <= 13 || !node.m_pProblem || !node.m_pProblem->m_pFirstMoveMap) return 0;
    TTargetMoveSet set;
    for (const auto& [first, entry] : *node.m_pProblem->m_pFirstMoveMap)
        FindMoveTowardTargetPosition(node, entry.m_Node, entry.m_ReplySquares, set);
    std::copy(set.m_aMoves, set.m_aMoves + set.m_nCount, out);
    std::sort(out, out + set.m_nCount, [](const TMove& a, const TMove& b) { return a.AsU32() < b.AsU32(); });
    return set.m_nCount;
}

// The body of the quicker-mate template; included by its instantiation file
// (and by tests that run it over a trial search of their own).
#pragma once
#include <algorithm>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "problems/problem.h"
#include "search/findmate/findmate_levels.h"
#include "search/findmate/findmate_services_interim.h"
#include "search/findmate/level_support.h"
#include "search/findmate/quicker_mate.h"

template <int N, TQuickerMateTrial Trial> bool LookForQuickerMate(TChessboard* node) {
    TChessboard& b = *node;
    TSearchData& sd = *b.m_pSearchData;
    TChessProblem* problem = b.m_pProblem;
    const uint16_t P = b.m_nPlies;
    const uint8_t* n = b.m_aPieceCounts;

    findmate::TNestingGuard nesting(sd.m_nQuickerMateNesting);
    const uint64_t savedNodes = problem->m_nNodes.load(std::memory_order_relaxed);
    const int16_t savedCut = sd.m_shQuickerMateSavedMoves;
    const int16_t savedDepth = sd.m_shAdditionalMoves;
    const bool outermost = sd.m_nQuickerMateNesting == 1;
    const int count = std::min<int>(N, P);
    bool tempoDone = b.m_nRelaxStage > 1 || b.m_chWhiteCheck != -1 || sd.m_bZugzwangSearchActive ||
                     P <= ((b.m_nFlags112 & F112_LONG_PROBLEM) ? 13 : 11) ||
                     (b.m_nHeuristics & SH_SWEEPINGWHITEROOK);
    if (outermost) {
        sd.m_shQuickerMateSavedMoves = 0;
        sd.m_shAdditionalMoves = 0;
        sd.m_nQuickerMateRootPlies = P;
        sd.m_pQuickerMateRoot = node;
    }
    // Whatever ends the search (an answer or an exception), the bookkeeping
    // and the node count go back to their values at entry.
    struct TEnd {
        TChessboard& b;
        TSearchData& sd;
        TChessProblem* problem;
        uint64_t nodes;
        int16_t cut, depth;
        uint16_t plies;
        bool outermost;
        ~TEnd() {
            problem->m_nNodes.exchange(nodes);
            b.m_nPlies = plies;
            sd.m_shQuickerMateSavedMoves = outermost ? 0 : cut;
            sd.m_shAdditionalMoves = outermost ? 0 : depth;
        }
    } end{b, sd, problem, savedNodes, savedCut, savedDepth, P, outermost};

    for (int i = 1; i <= count; i += 2) {
        if (!tempoDone && b.m_bSlotsComplete && (i >= P / 3 || i >= count - 1)) {
            b.m_nPlies = P;
            bool mate;
            {
                --sd.m_nQuickerMateNesting;
                struct TRaise {
                    uint8_t& n;
                    ~TRaise() { ++n; }
                } raise{sd.m_nQuickerMateNesting};
                mate = TryPinnedRookTempo(node, 0);
            }
            if (mate) return true;
            tempoDone = true;
        }
        const TChessboard saved = b;
        const int16_t cut = int16_t((P - i) / 2);
        if (outermost) {
            sd.m_shQuickerMateSavedMoves = cut;
            if (i + 6 == count) {
                const bool material =
                    !sd.m_bGeneralScoring || (n[CNT_WQ] + n[CNT_WR] + n[CNT_WB] + n[CNT_WN] == 1 &&
                                              n[CNT_BQ] + n[CNT_BR] + n[CNT_BB] + n[CNT_BN] == 0);
                if (material && P - i > 14 && !(b.m_nFlags112 & findmate::F112_GLOBAL_REGISTER)) {
                    sd.m_bAdditionalMovesUsed = 0;
                    sd.m_shAdditionalMoves = cut;
                }
            } else if (i + 6 > count && sd.m_shAdditionalMoves > 0) {
                sd.m_shAdditionalMoves = cut;
            }
        } else {
            sd.m_shQuickerMateSavedMoves = int16_t(sd.m_shQuickerMateSavedMoves + cut);
            if (sd.m_shAdditionalMoves != 0) sd.m_shAdditionalMoves = int16_t(sd.m_shAdditionalMoves + cut);
        }
        sd.m_aDepthMark[i + 1] = sd.m_aDepthMark[P + 1];
        b.m_nPlies = uint16_t(i);
        int8_t r;
        if constexpr (Trial != nullptr)
            r = Trial(node, true);
        else
            r = FindMateLevel<0, false>(node, true);
        b = saved;
        if (!outermost && sd.m_shAdditionalMoves != 0)
            sd.m_shAdditionalMoves = int16_t(sd.m_shAdditionalMoves - cut);
        if (r > 0) return true;
    }
    return false;
}

#include "chess/board/node_queries.h"

#include <atomic>

#include "chess/board/attacks.h"
#include "chess/board/search_data.h"

namespace {

std::atomic<TCurrentBoardHook> g_pfnCurrentBoard{nullptr};

} // namespace

int16_t ClampSchedulerLevelsToDepth(const TChessboard& node, int16_t n) {
    int16_t rootPlies = int16_t(node.m_nRootPlies);
    int16_t margin = (node.m_nFlags112 & F112_LONG_PROBLEM) ? 17 : 15;
    if (rootPlies > margin) {
        int16_t bound = int16_t((rootPlies - margin) / 2);
        return n < bound ? n : bound;
    }
    return n < 0 ? n : 0;
}

int CountPlayedNodes(const TChessboard* current) {
    int count = 0;
    for (const TChessboard* n = current; n; n = n->m_pPrev) ++count;
    return count;
}

void SetCurrentBoardHook(TCurrentBoardHook hook) { g_pfnCurrentBoard.store(hook); }

int CountPlayedNodes() {
    const TCurrentBoardHook hook = g_pfnCurrentBoard.load();
    return CountPlayedNodes(hook ? hook() : nullptr);
}

namespace {

bool InQuickerMateLookup(const TChessboard& node) {
    return node.m_pSearchData && node.m_pSearchData->m_nQuickerMateNesting != 0;
}

} // namespace

uint32_t GetEffectiveHeuristics(const TChessboard& node) {
    const TChessboard* n = &node;
    while (InQuickerMateLookup(*n) && n->m_pPrev && n->m_pPrev->m_pPrev) n = n->m_pPrev->m_pPrev;
    return n->m_nHeuristics;
}

uint8_t GetLastMoveCheckKind(TChessboard& node) {
    const bool white = node.WhiteToMove();
    const int8_t check = white ? node.m_chWhiteCheck : node.m_chBlackCheck;
    if (check == -1) return 0;
    if (check == 64) return 2;
    const uint8_t own = white ? WHITE : BLACK;
    for (int s = 0; s < 64; ++s) {
        const uint8_t code = node.m_aBoard[s];
        if ((code & own) && (code & KIND_MASK) != KING && PieceAttacksSquare(node, check, s)) return 1;
    }
    const int king = white ? node.WhiteKingSquare() : node.BlackKingSquare();
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr) {
            const int f = FileOf(king) + df, r = RankOf(king) + dr;
            if ((df == 0 && dr == 0) || !OnBoard(f, r) || (node.m_aBoard[SquareOf(f, r)] & own)) continue;
            const uint8_t attacked = white ? IsSquareAttackedByBlackWithout(node, f, r, king)
                                           : IsAttackedByWhiteWithout(node, f, r, king);
            if (!attacked) return 1;
        }
    return 2;
}

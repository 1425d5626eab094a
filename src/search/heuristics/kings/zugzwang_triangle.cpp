#include "search/heuristics/kings/zugzwang_triangle.h"

#include <utility>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/predicates/heuristic_tests/subproblem_key.h"
#include "search/defence/black_reply_tests.h"

uint8_t GetSuggestedQueenMoves(TChessboard& node, TMove* out) {
    const uint8_t* n = node.m_aPieceCounts;
    if (n[CNT_WQ] != 1 || n[CNT_BR] == 0 || !node.m_pSearchData) {
        node.m_nHeuristics &= ~uint32_t(SH_ZUGZWANGTRIANGLES);
        node.m_nSubproblemKey = GetSubproblemKey(node);
        return 0;
    }
    int queen = -1;
    for (int s = 0; s < 64 && queen < 0; ++s)
        if (node.m_aBoard[s] == WQ) queen = s;
    if (queen < 0) return 0;
    const uint8_t* t = node.m_pSearchData->m_aZugzwangTriangle;
    const uint8_t far = t[0], side1 = t[1], side2 = t[2], home = t[3];
    const auto write = [&](uint8_t i, uint8_t to) {
        out[i].from = uint8_t(queen);
        out[i].to = to;
        out[i].promo = 0;
    };
    if (queen != home) {
        // Home, a side square, the far square, and home again.
        const uint8_t to = queen == far ? home : far;
        if (to >= 64) return 0;
        write(0, to);
        return 1;
    }
    uint8_t count = 0;
    if (side2 < 64) write(count++, side2);
    if (side1 < 64) write(count++, side1);
    if (count == 2 && !DoesWhiteMoveForceReference(node, out[0])) std::swap(out[0], out[1]);
    return count;
}

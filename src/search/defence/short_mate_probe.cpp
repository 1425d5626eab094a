#include "search/defence/short_mate_probe.h"

#include <algorithm>

#include "chess/board/heuristic_bits.h"
#include "chess/board/officer_counts.h"
#include "chess/board/search_data.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/predicates/mates/mate_in_two.h"
#include "chess/predicates/mobility/black_mobility.h"
#include "search/defence/move_list_scoring.h"
#include "globalreg/store/register_lookup.h"
#include "problems/problem.h"

namespace {

constexpr int kLateMovesLooked = 9;

// Pawns one step from promotion: White's on the seventh rank and Black's on its second.
int PawnsAboutToPromote(const TChessboard& node) {
    int n = 0;
    for (int s = 48; s < 56; ++s)
        n += node.m_aBoard[s] == WP;
    for (int s = 8; s < 16; ++s)
        n += IsBlackPawnCode(node.m_aBoard[s]);
    return n;
}

} // namespace

bool HasLatePromotionOrOfficerCapture(const TChessboard& node) {
    const TChessboard* cur = &node;
    for (int i = 0; i < kLateMovesLooked && cur->m_pPrev; ++i) {
        const TMove& move = cur->m_LastMove;
        const TChessboard& parent = *cur->m_pPrev;
        if ((move.promo & KIND_MASK) != 0) return true;
        if (move.to < 64 && (parent.m_aBoard[move.to] & KIND_MASK) >= BISHOP) return true;
        cur = &parent;
    }
    return false;
}

int ChooseShortMateBound(const TChessboard& child) {
    const int R = child.m_nRootPlies, P = child.m_nPlies;
    int k = R >= 15 ? 2 : 1;
    const int e = R >= 21 ? std::min((R - 15) / 2, 51) : 0;
    const int d = std::max(k, e);
    const bool late = WhiteOfficers(child) + BlackOfficers(child) <= 1 && child.m_pPrev && HasLatePromotionOrOfficerCapture(child);
    if (P < R - 2 * d && (!late || P < 7)) k = 1;
    int m = std::min(P - 1, 2 * k);
    if (R >= 31) {
        if (P == R - 2)
            m += 4;
        else if (P >= R - 6 || late)
            m += 2;
    }
    const int men = [&] {
        int n = 2;
        for (uint8_t c : child.m_aPieceCounts)
            n += c;
        return n;
    }();
    if (m > 6 && men <= 7 && PawnsAboutToPromote(child) >= 2) m = 6;
    if (child.m_pProblem && child.m_pProblem->m_bUseAnalysedPositions && m > 4) m = 4;
    return m;
}

int8_t ProbeShortMateAfterDefence(TChessboard& child) {
    TSearchData* sd = child.m_pSearchData;
    if (!sd) return 0;
    const int R = child.m_nRootPlies, P = child.m_nPlies;
    if (R <= 11 || P <= 9 || sd->m_nQuickerMateNesting || sd->m_nShortMateNesting) return 0;
    if ((child.m_nHeuristics & SH_ONECOLORPLAYPOSSIBLE) &&
        ((child.m_nColorPlay & 3) == 1 || (child.m_nColorPlay & 3) == 2))
        return 0;
    // The table look-up takes the list's lock: asked last.
    if (IsMateInOne(child) || FindLoadedGlobalRegister(child)) return 0;

    const int m = ChooseShortMateBound(child);
    // The ordering's probe pass goes on from here; the short-mate levels
    // write their own depths into the same field as they run.
    sd->m_nShortMateDepth = uint16_t(m);
    return FindShortMateUpTo(child, 2, m, false);
}


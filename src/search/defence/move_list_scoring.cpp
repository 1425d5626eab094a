#include "search/defence/move_list_scoring.h"

#include <algorithm>

#include "chess/board/search_data.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/predicates/captures/captures.h"
#include "chess/predicates/forcing/pass_helpers.h"
#include "chess/predicates/heuristic_tests/cut_rule_predicates.h"
#include "chess/predicates/mates/mate_in_two.h"
#include "search/analysers/material/material_gain.h"

#include "search/findmate/short_probe_levels.h"
#include "chess/board/piece_kinds.h"

namespace {

constexpr int8_t kRefused = 127;

void SortByScore(TMove* moves, int count) {
    std::sort(moves, moves + count,
              [](const TMove& a, const TMove& b) { return a.SignedScore() < b.SignedScore(); });
}

// The child of the node after the move, or null when the move-maker refuses it.
TChessboard* PlayOnNextRecord(TChessboard& node, TMove move) {
    TChessboard& child = ChildOnNextRecord(node);
    return MakeWhiteMove(child, move) ? &child : nullptr;
}

bool QueenSafe(TChessboard& child) {
    int q = WhiteQueenSlotSquare(child);
    return q >= 0 && !CanBlackTakeOnSquare(child, FileOf(q), RankOf(q));
}

} // namespace

int SortWhiteMovesByReplies(TChessboard& node, int count, TMove* moves) {
    int legal = 0;
    for (int i = 0; i < count; ++i) {
        TMove& m = moves[i];
        TChessboard* child = PlayOnNextRecord(node, m);
        if (!child) {
            m.SetScore(kRefused);
            continue;
        }
        ++legal;
        int score = child->m_chBlackCheck != -1 ? -8 : PassAndTestMateInOne(*child) ? -4 : 0;
        uint8_t placed = child->m_aBoard[m.to];
        if (child->m_LastMove.Kind() == PROMO_QUEEN) {
            if (!CanBlackTakeOnSquare(*child, FileOf(m.to), RankOf(m.to))) score -= 4;
        } else if (placed > 0x43 && IsWhitePiece(placed)) {
            if (CanBlackTakeOnSquare(*child, FileOf(m.to), RankOf(m.to))) score += 2;
        }
        if (GetBestBlackPromotionGainSimple(*child)) score += 4;
        m.SetScore(score);
    }
    SortByScore(moves, count);
    return legal;
}

int ClassifyAndSortWhiteMoves(TChessboard& node, TMove* moves, int count) {
    int legal = 0;
    for (int i = 0; i < count; ++i) {
        TMove& m = moves[i];
        TChessboard* child = PlayOnNextRecord(node, m);
        if (!child) {
            m.SetScore(kRefused);
            continue;
        }
        ++legal;
        int check = child->m_chBlackCheck;
        if (check >= 0 && !BlackHasLegalMove(*child)) {
            m.SetScore(-128);
        } else if (node.m_aBoard[m.to] == BR && node.m_aPieceCounts[CNT_WQ] && QueenSafe(*child)) {
            m.SetScore(-64);
        } else if (check == 64 || (check >= 0 && child->m_aBoard[check] == WQ && QueenSafe(*child))) {
            m.SetScore(-32);
        }
    }
    SortByScore(moves, count);
    return legal;
}

int8_t FindShortMateUpTo(TChessboard& node, int first, int last, bool mateInOneFirst) {
    TSearchData& sd = *node.m_pSearchData;
    if (sd.m_nQuickerMateNesting || (mateInOneFirst && IsMateInOne(node))) return 0;
    if (sd.m_nShortMateNesting == 0) sd.m_pShortMateNode = &node;
    ++sd.m_nShortMateNesting;
    int8_t result = 0;
    for (int p = first; p <= last; p += 2) {
        if (p == 6) {
            if (FindMateWithinThreePlies(node)) break;
        }
        result = FindShortMateLevel(node, p);
        if (result) break;
    }
    --sd.m_nShortMateNesting;
    return result;
}

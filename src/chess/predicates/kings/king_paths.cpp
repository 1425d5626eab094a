#include "chess/predicates/kings/king_paths.h"

#include "chess/board/attacks.h"
#include "chess/board/search_data.h"
#include "chess/board/square_lists.h"
#include "chess/predicates/kings/king_walks.h"
#include "chess/predicates/mates/control_requests.h"
#include "chess/queries/square_geometry.h"

namespace {

template <bool SuccessAnswersAtOnce>
bool WalkKing(TChessboard& node, int depth, uint8_t* path, int from, int target, uint8_t* cache,
              uint8_t* marks) {
    if (StopRequestForThread(node)) return false;
    SquareList23 candidates;
    candidates.Clear();
    const int ff = FileOf(from), fr = RankOf(from);
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr) {
            const int f = ff + df, r = fr + dr;
            if ((df == 0 && dr == 0) || !OnBoard(f, r)) continue;
            const int s = SquareOf(f, r);
            if (IsWhitePiece(node.m_aBoard[s])) continue;
            if (cache[s] == 255)
                cache[s] = IsSquareAttackedByBlackWithout(node, f, r, node.WhiteKingSquare());
            if (cache[s]) continue;
            bool onPath = false;
            for (int i = 0; i < depth && !onPath; ++i)
                onPath = path[i] == s;
            // The route test's cache also holds the squares its caller bars, and
            // a shorter way through one of those is no way at all.
            if (onPath || HasRouteShortcut(node, path, depth - 1, s, SuccessAnswersAtOnce ? cache : nullptr))
                continue;
            candidates.Add(uint8_t(s));
        }
    SortSquaresByKingDistance(candidates, target);
    for (int i = 0; i < candidates.Count(); ++i) {
        const int s = candidates[i];
        path[depth] = uint8_t(s);
        if (KingDistance(s, target) <= 1) {
            path[depth + 1] = uint8_t(target);
            return true;
        }
        if (marks[s] == 0) continue;
        if (SuccessAnswersAtOnce && marks[s] == 1) return true;
        const bool found = WalkKing<SuccessAnswersAtOnce>(node, depth + 1, path, s, target, cache, marks);
        marks[s] = found ? 1 : 0;
        if (found) return true;
    }
    return false;
}

} // namespace

bool FindKingPathAvoidingAttacks(TChessboard& node, int depth, uint8_t* path, int from, int target,
                                 uint8_t* attackCache, uint8_t* deadEnds) {
    return WalkKing<false>(node, depth, path, from, target, attackCache, deadEnds);
}

bool FindWhiteKingRoute(TChessboard& node, int depth, uint8_t* path, int from, int target,
                        uint8_t* attackCache, uint8_t* memo) {
    return WalkKing<true>(node, depth, path, from, target, attackCache, memo);
}

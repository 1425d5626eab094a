#include "solver/root/target_position.h"

#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "search/forcing/reference_steering.h"

namespace {

uint32_t SetKey(const TMove& m) {
    return uint32_t(m.from) << 16 | uint32_t(m.to) << 8 | m.Kind();
}

// The first move that passes `test` on its child, added to the set.
template <typename Test>
bool AddFirstPassing(TChessboard& node, int count, TMove* moves, TTargetMoveSet& set, Test test) {
    for (int i = 0; i < count; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        if (!MakeWhiteMove(child, move) || !test(child)) continue;
        set.Insert(moves[i]);
        return true;
    }
    return false;
}

} // namespace

bool TTargetMoveSet::Insert(const TMove& move) {
    const TMove m = MakeMove4(move.from, move.to, move.Kind());
    const uint32_t key = SetKey(m);
    int at = 0;
    while (at < m_nCount && SetKey(m_aMoves[at]) < key)
        ++at;
    if ((at < m_nCount && SetKey(m_aMoves[at]) == key) || m_nCount == 255) return false;
    for (int i = m_nCount; i > at; --i)
        m_aMoves[i] = m_aMoves[i - 1];
    m_aMoves[at] = m;
    ++m_nCount;
    return true;
}

bool FindMoveTowardTargetPosition(TChessboard& node, const TChessboard& target, const SquareList23& list,
                                  TTargetMoveSet& set) {
    SquareList23 whiteOff, blackOff;
    whiteOff.Clear();
    blackOff.Clear();
    if (CountWhiteDifferences(node, target, list, whiteOff) || CountBlackDifferences(node, target, list, blackOff))
        return false;
    if (whiteOff.Count() >= 2 || blackOff.Count() >= 2) return false;

    TMove moves[256];
    const int count = GenerateWhiteSearchMoves(node, moves);
    OrderMovesTowardsReference(node, moves, count, target, list);
    // Every white move may serve; a black capture breaks the way unless the
    // quicker-mate look-up proves a mate after it.
    auto forcedWithin = [&](int plies) {
        return [&, plies](TChessboard& child) {
            return CanWhiteForceReferencePosition(child, plies, target, list, false, true);
        };
    };
    if (whiteOff.Count() == 0 && blackOff.Count() == 0)
        return AddFirstPassing(node, count, moves, set, forcedWithin(4));
    if (AddFirstPassing(node, count, moves, set, [&](TChessboard& child) {
            return MatchesReferencePosition(child, target, list) ||
                   CanWhiteForceReferencePosition(child, 2, target, list, false, true);
        }))
        return true;
    return AddFirstPassing(node, count, moves, set, forcedWithin(4));
}

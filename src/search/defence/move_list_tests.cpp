#include "search/defence/move_list_tests.h"

#include <algorithm>
#include <cstdlib>

#include "search/defence/ordering/defence_ordering_tests.h"

namespace {
constexpr uint8_t kDropped = 127;
} // namespace

bool AreAllMovesBySamePiece(const TChessboard& node, const TMove* moves, uint8_t count) {
    // Any pawn's replies, one marked as blocked (it takes) included.
    if (moves[0].score == kDropped || IsBlackPawnCode(node.m_aBoard[moves[0].from])) return false;
    for (int i = 1; i < count; ++i) {
        if (moves[i].score == kDropped) return true;
        if (moves[i].from != moves[0].from) return false;
    }
    return true;
}

void PreferMovesNextToWhiteKing(const TChessboard& node, TMove* moves, int count) {
    const int wf = node.m_chWhiteKingFile, wr = node.m_chWhiteKingRank;
    const uint8_t from = moves[0].from;
    bool changed = false;
    // Lowers the first piece's live replies whose to-square passes the test.
    // A reply already at the floor stays as it is and counts as no change.
    auto lower = [&](int by, auto&& lands) {
        for (int i = 0; i < count; ++i) {
            TMove& m = moves[i];
            if (m.from != from || m.score == kDropped || !lands(FileOf(m.to), RankOf(m.to))) continue;
            const int lowered = std::max(m.SignedScore() - by, -128);
            if (lowered == m.SignedScore()) continue;
            m.SetScore(lowered);
            changed = true;
        }
    };
    static constexpr int kDecrement[3] = {18, 9, 5};
    for (int i = 0; i < 3; ++i) {
        if (wf == i || wf == 7 - i)
            lower(kDecrement[i], [&](int f, int r) { return r == wr && std::abs(f - wf) == 1; });
        if (wr == i || wr == 7 - i)
            lower(kDecrement[i], [&](int f, int r) { return f == wf && std::abs(r - wr) == 1; });
    }
    if (!changed)
        lower(4, [&](int f, int r) {
            return (f == wf || r == wr) && std::abs(f - wf) <= 1 && std::abs(r - wr) <= 1 &&
                   !(f == wf && r == wr);
        });
    if (changed) SortMovesByScore(moves, moves + count);
}

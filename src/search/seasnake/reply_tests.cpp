#include "search/seasnake/reply_tests.h"

#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/predicates/mate_in_two.h"

namespace {

bool IsBlackPawnCode(uint8_t code) { return (code & ~BLOCKED_PAWN_MARK) == BP; }

// A white man stands below `square` on its file.
bool WhiteManBelow(const TChessboard& node, int square) {
    for (int s = square - 8; s >= 0; s -= 8)
        if (IsWhitePiece(node.m_aBoard[s])) return true;
    return false;
}

} // namespace

bool AllBlackRepliesLoseQuicklySeaSnake(TChessboard& node, const SeaSnakeRecord& record) {
    // No ply left for a black move: only a mate already on the board counts.
    if (node.m_nPlies == 0) return node.m_chBlackCheck != -1 && !BlackHasLegalMove(node);
    TMove replies[256];
    const int n = GenerateBlackReplies(node, replies);
    int legal = 0, passed = 0;
    for (int i = 0; i < n; ++i) {
        const TMove& r = replies[i];
        const uint8_t piece = node.m_aBoard[r.from];
        if ((piece == record.m_chPendulumPiece && r.from != r.to && node.m_aBoard[r.to] == EMPTY) ||
            (IsBlackPawnCode(piece) && FileOf(r.from) == FileOf(r.to) && WhiteManBelow(node, r.to))) {
            ++passed;
            continue;
        }
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = r;
        const int8_t result = MakeBlackMove(child, move, 0);
        if (result == 0) continue;
        if (result < 0 || child.m_nPlies == 0) return false;
        ++legal;
        if (IsMateInOne(child)) continue;
        if (child.m_nPlies > 1 && FindMateWithinThreePlies(child)) continue;
        return false;
    }
    if (legal == 0 && passed == 0) return node.m_chBlackCheck != -1;
    return true;
}

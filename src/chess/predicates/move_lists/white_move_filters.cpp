#include "chess/predicates/move_lists/white_move_filters.h"

#include "chess/board/attacks.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/checks/checking_white_moves.h"

namespace {

// 2 for a check, 1 for a capture, 0 otherwise.
int WhiteMoveGroupForFilter(TChessboard& node, const TMove& m) {
    if (IsCheckingWhiteMove(node, m)) return 2;
    return node.m_aBoard[m.to] != EMPTY ? 1 : 0;
}

} // namespace

int FilterWhiteMovesByReplies(TChessboard& node, int count, TMove* moves) {
    if (count <= 1 || !node.WhiteToMove()) return count;
    // A stable insertion sort on (group, victim value), descending; the lists
    // are short and the keys computed once.
    uint8_t keys[256];
    const int n = count < 256 ? count : 256;
    for (int i = 0; i < n; ++i) {
        const int group = WhiteMoveGroupForFilter(node, moves[i]);
        const int victim = moves[i].to < 64 ? PieceValue(node.m_aBoard[moves[i].to]) : 0;
        keys[i] = uint8_t(group * 16 + (group == 1 ? victim : 0));
    }
    for (int i = 1; i < n; ++i) {
        const TMove m = moves[i];
        const uint8_t k = keys[i];
        int j = i;
        for (; j > 0 && keys[j - 1] < k; --j) {
            moves[j] = moves[j - 1];
            keys[j] = keys[j - 1];
        }
        moves[j] = m;
        keys[j] = k;
    }
    return count;
}

int FilterMovesByBlackCaptures(TChessboard& node, TMove* moves, int count) {
    if (!node.WhiteToMove()) return count;
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        const TMove m = moves[i];
        bool keep = true;
        if (m.from < 64 && m.to < 64 && node.m_aBoard[m.to] == EMPTY && !(m.promo & PROMO_KIND_MASK) &&
            node.m_aBoard[m.from] != WK && !IsCheckingWhiteMove(node, m)) {
            const int f = FileOf(m.to), r = RankOf(m.to);
            const uint8_t mover = node.m_aBoard[m.from];
            const bool pawnTakes = (f > 0 && r < 7 && IsBlackPawnCode(node.At(f - 1, r + 1))) ||
                                   (f < 7 && r < 7 && IsBlackPawnCode(node.At(f + 1, r + 1)));
            bool lost = pawnTakes && mover != WP;
            if (!lost && IsSquareAttackedByBlack(node, f, r))
                lost = !IsAttackedByWhiteWithout(node, f, r, m.from);
            keep = !lost;
        }
        if (keep) moves[kept++] = m;
    }
    return kept;
}

uint8_t GenerateWhitePieceMovesAgainstBlackKing(TChessboard& node, int square, int) {
    if (square < 0 || square > 63 || !node.WhiteToMove() || !IsWhitePiece(node.m_aBoard[square])) return 0;
    TMove moves[32];
    uint8_t n = GenerateWhitePieceMoves(node, square, moves);
    n = n ? FilterLegalWhiteMoves(node, moves, n) : 0;
    uint8_t checks = 0;
    for (uint8_t i = 0; i < n; ++i)
        if (IsCheckingWhiteMove(node, moves[i])) ++checks;
    return checks;
}

#include "solver/measures/safe_black_move.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/queries/square_finders.h"

bool IsSafeBlackMove(const TChessboard& node, int from, int to) {
    if (unsigned(from) > 63 || unsigned(to) > 63 || from == to) return false;
    const uint8_t man = node.m_aBoard[from];
    if (!IsBlackPiece(man) || IsBlackPiece(node.m_aBoard[to]) || node.m_aBoard[to] == WK) return false;
    TChessboard after = node;
    after.m_aBoard[from] = EMPTY;
    after.m_aBoard[to] = man;
    if ((man & KIND_MASK) == KING) {
        after.m_chBlackKingFile = int8_t(FileOf(to));
        after.m_chBlackKingRank = int8_t(RankOf(to));
    }
    // A white line piece may have been taken: read the board, not the slots.
    if (IsSquareAttackedByWhite(after, after.m_chBlackKingFile, after.m_chBlackKingRank)) return false;
    const int f = FileOf(to), r = RankOf(to);
    if (!IsSquareAttackedByWhite(after, f, r)) return true;
    if ((man & KIND_MASK) == KING) return false;

    uint8_t list[2 * kMaxMenPerSide + 3];
    const uint8_t n = ListWhiteAttackersOfSquare2(after, f, r, list);
    int attackers = 0, cheapest = 10;
    for (uint8_t i = 0; i < n; ++i) {
        if (list[i] & FOUND_PINNED) continue;
        const int value = PieceValue(after.m_aBoard[list[i] & FOUND_SQUARE_MASK]);
        ++attackers;
        if (!(list[i] & FOUND_XRAY) && value < cheapest) cheapest = value;
    }
    if (attackers == 0) return true;
    if (cheapest < PieceValue(man)) return false;
    uint8_t defenders[2 * kMaxMenPerSide + 3];
    return FindBlackAttackersOfSquare(after, f, r, defenders) >= attackers;
}

#include "solver/measures/measures_needs_interim.h"

#include "chess/board/attacks.h"

bool IsSafeBlackMove(const TChessboard& node, int from, int to) {
    if (unsigned(from) > 63 || unsigned(to) > 63) return false;
    TChessboard after = node;
    const uint8_t man = after.m_aBoard[from];
    after.m_aBoard[from] = EMPTY;
    after.m_aBoard[to] = man;
    if ((man & KIND_MASK) == KING) {
        after.m_chBlackKingFile = int8_t(FileOf(to));
        after.m_chBlackKingRank = int8_t(RankOf(to));
    }
    // A white line piece may have been taken: read the board, not the slots.
    if (IsSquareAttackedByWhite(after, after.m_chBlackKingFile, after.m_chBlackKingRank)) return false;
    return !IsSquareAttackedByWhite(after, FileOf(to), RankOf(to));
}

#include "chess/queries/black_mobility.h"

#include "chess/board/attacks.h"

uint8_t CountBlackKingFlightSquares(const TChessboard& node) {
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    uint8_t count = 0;
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr) {
            int f = kf + df, r = kr + dr;
            if ((df == 0 && dr == 0) || !OnBoard(f, r)) continue;
            if (IsBlackPiece(node.m_aBoard[SquareOf(f, r)]) || IsAttackedByWhite(node, f, r)) continue;
            ++count;
        }
    return count;
}

bool IsBlackPawnBlocked(const TChessboard& node) {
    if (!node.m_aPieceCounts[CNT_BP]) return false;
    const uint8_t* a = node.m_aBoard;
    for (int s = 8; s < 56; ++s) {
        if ((a[s] & 0xDF) != BP) continue;
        // Black pawns move down the board.
        int f = FileOf(s);
        if (a[s] == BP && !a[s - 8]) return true; // a pawn marked as blocked (0xA2) only captures
        if (f > 0 && IsWhitePiece(a[s - 9])) return true;
        if (f < 7 && IsWhitePiece(a[s - 7])) return true;
    }
    return false;
}

#include "chess/predicates/kings/sea_snake_guard.h"

#include "chess/board/board.h"
#include "chess/board/search_data.h"

uint8_t FindGuardBeside(const uint8_t* board, int centre, int other, uint8_t code) {
    if (centre < 0 || centre >= 64) return NO_SQUARE;
    int cf = FileOf(centre), cr = RankOf(centre);
    bool otherOnBoard = other >= 0 && other < 64;
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr) {
            if (df == 0 && dr == 0) continue;
            int f = cf + df, r = cr + dr;
            if (!OnBoard(f, r)) continue;
            int n = SquareOf(f, r);
            uint8_t piece = board[n];
            if (code ? piece != code : !IsBlackPiece(piece)) continue;
            bool sharesLine = otherOnBoard && (f == FileOf(other) || r == RankOf(other));
            bool diagonalStep = df != 0 && dr != 0;
            if ((piece & BISHOP) && diagonalStep && sharesLine) return uint8_t(n);
            if ((piece & ROOK) && !diagonalStep && !sharesLine) return uint8_t(n);
        }
    return NO_SQUARE;
}

uint8_t FindSquareOfGuard(const TChessboard* node, const SeaSnakeRecord& d) {
    const uint8_t code = d.m_chPendulumPiece;
    if (code == 0) return NO_SQUARE; // no guarding piece described
    if (d.m_bPendulumSquareList) {
        int count = d.m_nPendulumSquares < 23 ? d.m_nPendulumSquares : 23;
        for (int i = 0; i < count; ++i) {
            uint8_t sq = d.m_aPendulumSquares[i];
            if (sq < 64 && node->m_aBoard[sq] == code) return sq;
        }
        return NO_SQUARE;
    }
    const int a = d.m_chPendulumSquare2, b = d.m_chPendulumSquare1;
    uint8_t found = FindGuardBeside(node->m_aBoard, b, a, code);
    if (found != NO_SQUARE) return found;
    return FindGuardBeside(node->m_aBoard, a, b, code);
}

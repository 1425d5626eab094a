#include "chess/queries/king_neighbourhood.h"

#include "chess/board/attacks.h"

uint8_t BlackKingHasFlightSquare(TChessboard& b, int file, int rank) {
    int square = rank * 8 + file;
    uint8_t king = b.m_aBoard[square];
    b.m_aBoard[square] = 0;
    uint8_t found = 0;
    for (int df = -1; df <= 1 && !found; ++df) {
        for (int dr = -1; dr <= 1 && !found; ++dr) {
            int f = file + df, r = rank + dr;
            if ((df == 0 && dr == 0) || !OnBoard(f, r) || IsBlackPiece(b.m_aBoard[r * 8 + f])) continue;
            if (!IsAttackedByWhite(b, f, r)) found = 1;
        }
    }
    b.m_aBoard[square] = king;
    return found;
}

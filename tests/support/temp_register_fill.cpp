#include "support/temp_register_fill.h"

#include "chess/board/board.h"

size_t FillRookAndKnightPositions(TAggregatedTemporaryChessboardRegister& reg, size_t count, uint16_t plies) {
    uint8_t board[64] = {};
    board[4] = WHITE | KING;
    board[60] = BLACK | KING;
    for (int rook = 8; rook < 56 && reg.GetElementsIn() < count; ++rook)
        for (int knight = 8; knight < 56 && reg.GetElementsIn() < count; ++knight) {
            if (knight == rook) continue;
            board[rook] = WHITE | ROOK;
            board[knight] = BLACK | KNIGHT;
            reg.Add(plies, board, true);
            board[rook] = board[knight] = 0;
        }
    return reg.GetElementsIn();
}

#include "chess/board/colour_flip.h"

#include <utility>

void FlipBoardAndSwapColours(TChessboard& board) {
    uint8_t* a = board.m_aBoard;
    for (int rank = 0; rank < 4; ++rank)
        for (int file = 0; file < 8; ++file)
            std::swap(a[rank * 8 + file], a[(7 - rank) * 8 + file]);
    for (int s = 0; s < 64; ++s)
        if (a[s]) a[s] = uint8_t((a[s] & 0x7F) + 0x40);
}

// Tests of a piece code by kind shared across the engine, so that files
// compiled together never define the same small test twice.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// Bishop, rook, queen or knight of either colour (a blocked black pawn is a pawn).
constexpr bool IsOfficerKind(uint8_t code) {
    const uint8_t kind = code & KIND_MASK;
    return kind == BISHOP || kind == ROOK || kind == QUEEN || kind == KNIGHT;
}
constexpr bool IsWhiteOfficer(uint8_t code) { return code == WB || code == WR || code == WQ || code == WN; }
constexpr bool IsBlackOfficer(uint8_t code) { return code == BB || code == BR || code == BQ || code == BN; }
// A pawn of either colour, a blocked black pawn included.
constexpr bool IsPawnCode(uint8_t code) { return (code & KIND_MASK) == PAWN; }
// The first square (a1, b1, ... h8) holding the code, or -1.
inline int FirstSquareHolding(const TChessboard& node, uint8_t code) {
    for (int s = 0; s < 64; ++s)
        if (node.m_aBoard[s] == code) return s;
    return -1;
}
// The square of White's queen: its slot while the slots are complete, else the
// first white queen from a1; -1 for none.
inline int WhiteQueenSlotSquare(const TChessboard& node) {
    if (node.m_aPieceCounts[CNT_WQ] == 0) return -1;
    if (node.m_bSlotsComplete) {
        const uint8_t slot = node.m_aWhitePieceSquares[SLOT_Q];
        return slot < 64 ? slot : -1;
    }
    return FirstSquareHolding(node, WQ);
}
// The same as a square byte: NO_SQUARE for none.
inline uint8_t WhiteQueenSlotSquareOrNone(const TChessboard& node) {
    const int square = WhiteQueenSlotSquare(node);
    return square < 0 ? NO_SQUARE : uint8_t(square);
}
// The men on the board, both kings included.
inline int CountMenOnBoard(const TChessboard& node) {
    int men = 0;
    for (uint8_t code : node.m_aBoard)
        men += code != EMPTY;
    return men;
}

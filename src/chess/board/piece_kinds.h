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
// A black code above the plain pawn's: the officers and also a blocked black pawn.
constexpr bool IsBlackOfficerOrBlockedPawn(uint8_t code) { return IsBlackPiece(code) && code > BP; }
// A pawn of either colour, a blocked black pawn included.
constexpr bool IsPawnCode(uint8_t code) { return (code & KIND_MASK) == PAWN; }
// The first square (a1, b1, ... h8) holding the code, or -1.
inline int FirstSquareHolding(const TChessboard& node, uint8_t code) {
    for (int s = 0; s < 64; ++s)
        if (node.m_aBoard[s] == code) return s;
    return -1;
}

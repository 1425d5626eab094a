// Patterns around the black king: pieces that bear on the squares next to
// him, the diagonal on which a black rook shields him with the squares from
// which a white queen would take every flight, and the probe whether a white
// move lets the king escape past a pair of squares.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// 1 when the piece on the square (either colour; bishop, rook, queen or
// knight) is close enough to bear on the squares next to the black king.
uint8_t GetSquareGuardInfo(const TChessboard& node, int square);

// The shield pattern of FindBlackKingShieldLine; 0xFF marks a square not found.
struct TShieldLine {
    uint8_t m_nMirrorSquare = 0xFF;      // as far beyond the shield square as the king is on the other side
    uint8_t m_nFirstQueenSquare = 0xFF;  // (king's file, mirror's rank)
    uint8_t m_nSecondQueenSquare = 0xFF; // (mirror's file, king's rank)
    uint8_t m_nShieldSquare = 0xFF;      // the square asked about
    uint8_t m_nRookSquare = 0xFF;        // the black rook on the diagonal
    uint8_t m_nRookFileSquare = 0xFF;    // (king's file, rook's rank)
    uint8_t m_nRookRankSquare = 0xFF;    // (rook's file, king's rank)
    uint16_t m_nMarker = 0;
};

// For `square` on a diagonal through the black king: the squares from which a
// white queen takes every flight of the king along that diagonal's mirror
// lines, and the black rook that shields the king on it. The mirror and shield
// squares and the marker are reset first; the other fields are written only
// when the pattern is found. Returns `line`.
TShieldLine& FindBlackKingShieldLine(TChessboard& node, TShieldLine& line, int square);

// White to move, in a long line with little white material: 1 rejects the
// move because it lets the black king escape: the move is refused, it repeats
// an earlier position of the line, or after it the black king steps next to b
// (a being next to him) and Black then reaches a or b unhindered.
uint8_t TestWhiteMoveAgainstKingEscape(TChessboard& node, const TMove& move, int a, int b);

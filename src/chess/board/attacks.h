// Is a square attacked by White or by Black: the yes/no questions asked many
// times at every node. All return 1 or 0 and only read the board, except the
// Without variants, which empty one square for the call and put it back.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// Attacked by a white piece, the king included; the line pieces come from the
// white piece slots while m_bSlotsComplete is set. A caller that emptied a
// square of a white line piece without updating the slots must use
// IsSquareAttackedByWhite or IsAttackedByWhiteWithout instead.
uint8_t IsAttackedByWhite(const TChessboard& board, int file, int rank);
// The same answered from m_aBoard alone.
uint8_t IsSquareAttackedByWhite(const TChessboard& board, int file, int rank);
// IsSquareAttackedByWhite with `square` (0..63) empty for the call.
uint8_t IsAttackedByWhiteWithout(TChessboard& board, int file, int rank, int square);
// White line pieces may also attack through white pieces other than pawns
// (through at most one while the slots are complete, through any number otherwise).
uint8_t IsAttackedByWhiteThroughOwnPiece(const TChessboard& board, int file, int rank);

// Attacked by a black piece, the king included.
uint8_t IsSquareAttackedByBlack(const TChessboard& board, int file, int rank);
// The same without the black king.
uint8_t IsSquareAttackedByBlack2(const TChessboard& board, int file, int rank);
uint8_t IsSquareAttackedByBlackWithout(TChessboard& board, int file, int rank, int square);
uint8_t IsSquareAttackedByBlack2Without(TChessboard& board, int file, int rank, int square);

// Does the piece on `source` attack `target` (a line piece on the target itself does).
uint8_t PieceAttacksSquare(const TChessboard& board, int target, int source);

namespace board_geometry {

constexpr int Sign(int v) { return (v > 0) - (v < 0); }
constexpr int Abs(int v) { return v < 0 ? -v : v; }

// The king test of the attack tests and finders: the king's own square counts.
inline bool KingNear(int kingFile, int kingRank, int file, int rank) {
    return Abs(kingFile - file) <= 1 && Abs(kingRank - rank) <= 1;
}

// First occupied square from `square` in direction (df, dr), the square itself
// excluded; -1 when the ray leaves the board.
inline int FirstPieceOnRay(const uint8_t* squares, int square, int df, int dr) {
    int f = square & 7, r = square >> 3;
    for (;;) {
        f += df;
        r += dr;
        if (unsigned(f) > 7 || unsigned(r) > 7) return -1;
        int s = r * 8 + f;
        if (squares[s]) return s;
    }
}

// Line tables for the per-node walks: the direction from one square to another
// (0..3 along a rank or file, 4..7 along a diagonal, -1 off every line or the
// same square), the square step of each direction and the number of squares
// from a square to the edge in each direction.
struct TLineTables {
    int8_t direction[64][64];
    int8_t step[8];
    uint8_t length[64][8];
};
constexpr TLineTables BuildLineTables() {
    TLineTables t{};
    constexpr int df[8] = {-1, 1, 0, 0, -1, -1, 1, 1};
    constexpr int dr[8] = {0, 0, -1, 1, -1, 1, -1, 1};
    for (int d = 0; d < 8; ++d) t.step[d] = int8_t(dr[d] * 8 + df[d]);
    for (int a = 0; a < 64; ++a) {
        for (int b = 0; b < 64; ++b) t.direction[a][b] = -1;
        for (int d = 0; d < 8; ++d) {
            int f = (a & 7) + df[d], r = (a >> 3) + dr[d], n = 0;
            for (; unsigned(f) < 8 && unsigned(r) < 8; f += df[d], r += dr[d], ++n) t.direction[a][r * 8 + f] = int8_t(d);
            t.length[a][d] = uint8_t(n);
        }
    }
    return t;
}
inline constexpr TLineTables kLineTables = BuildLineTables();

// Squares strictly between a and b are empty; a and b share a rank, file or diagonal.
inline bool LineIsClear(const uint8_t* squares, int a, int b) {
    int d = kLineTables.direction[a][b];
    int step = d >= 0 ? kLineTables.step[d] : Sign((b >> 3) - (a >> 3)) * 8 + Sign((b & 7) - (a & 7));
    for (int s = a + step; s != b; s += step)
        if (squares[s]) return false;
    return true;
}

// The square of the one piece strictly between a and b (on one line), or -1
// when none or more than one stands there.
inline int OnlyPieceBetween(const uint8_t* squares, int a, int b) {
    int d = kLineTables.direction[a][b];
    int step = d >= 0 ? kLineTables.step[d] : Sign((b >> 3) - (a >> 3)) * 8 + Sign((b & 7) - (a & 7));
    int found = -1;
    for (int s = a + step; s != b; s += step)
        if (squares[s]) {
            if (found >= 0) return -1;
            found = s;
        }
    return found;
}

inline bool OnSameRankOrFile(int a, int b) { return (a & 7) == (b & 7) || (a >> 3) == (b >> 3); }
inline bool OnSameDiagonal(int a, int b) { return Abs((a & 7) - (b & 7)) == Abs((a >> 3) - (b >> 3)); }

} // namespace board_geometry

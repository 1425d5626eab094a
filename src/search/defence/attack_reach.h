// Geometric tests of what a black piece does where it stands: attacks on
// white pieces, reach into the white king's neighbourhood, a pin by the piece
// that just moved, the squares next to a target its lines cover, and knight
// forks on the white king. Pure reads of the node.
#pragma once
#include <bit>
#include <cstdint>

#include "chess/board/attacks.h"
#include "chess/board/board.h"

// The black piece on the square attacks a white piece standing within king
// distance 2 of the black king.
bool DoesBlackPieceAttackWhiteNearKing(const TChessboard& node, int square);
// The black piece on the square attacks a white piece other than the king
// and the pawns (line pieces see through the white king and white pawns).
bool DoesBlackPieceAttackWhiteFigure(const TChessboard& node, int square);
// The black piece on (file, rank) stands near the white king by its kind's reach.
bool IsBlackPieceNearWhiteKing(const TChessboard& node, int file, int rank);
// The first piece on one of the four straight lines from the square is a
// white bishop or knight that White does not defend; `occupied` holds the
// board's occupied squares (the rook stage reads them once for its lines).
bool HasUndefendedWhiteMinorOnLines(const TChessboard& node, int square, uint64_t occupied);
// The distinct squares within king distance 1 of `target` that the line
// piece on `piece` reaches along the lines that pass near the target;
// `occupied` holds the node's occupied squares.
inline uint8_t CountLineSquaresNextToSquare(const TChessboard& node, uint64_t occupied, int target, int piece);
// The black line piece that made the last move pins a white piece (not a
// pawn, not a piece moving along that line) against the white king.
bool DoesLastMovePinWhitePiece(const TChessboard& node);
// A black knight can check the white king from a square, not attacked by
// White, that also attacks the given square.
bool CanBlackKnightForkSquare(const TChessboard& node, int square);

namespace attack_reach_detail {

// By target square, the squares from which a rook's file or rank (a
// bishop's diagonals) passes through the target's 3x3 box: from anywhere
// else a line piece's walk never starts.
struct TLineBands {
    uint64_t rook[64];
    uint64_t bishop[64];
};
constexpr TLineBands BuildLineBands() {
    TLineBands t{};
    for (int target = 0; target < 64; ++target)
        for (int piece = 0; piece < 64; ++piece) {
            const int df = (target & 7) - (piece & 7), dr = (target >> 3) - (piece >> 3);
            if (df >= -1 && df <= 1) t.rook[target] |= uint64_t(1) << piece;
            if (dr >= -1 && dr <= 1) t.rook[target] |= uint64_t(1) << piece;
            if (df - dr >= -2 && df - dr <= 2) t.bishop[target] |= uint64_t(1) << piece;
            if (df + dr >= -2 && df + dr <= 2) t.bishop[target] |= uint64_t(1) << piece;
        }
    return t;
}
inline constexpr TLineBands kLineBands = BuildLineBands();

// The walks of CountLineSquaresNextToSquare along the lines that pass near the target.
uint8_t WalkLineSquaresNextToSquare(const TChessboard& node, uint64_t occupied, int target, int piece);

// The line-table direction of a step (df, dr), indexed [df + 1][dr + 1] (the
// null step has none).
inline constexpr int8_t kDirectionOfStep[3][3] = {{4, 0, 5}, {2, 0, 3}, {6, 1, 7}};

// The squares that the piece on `piece` reaches in line-table direction d:
// the ray up to and with its first man. A ray with no man reads a stand-in
// past its far end (h8 for the rays that climb, a1 for the others), whose
// own ray is empty.
inline uint64_t RayUpToFirstMan(uint64_t occupied, int piece, int d) {
    const auto& ray = board_geometry::kRayMasks.ray;
    const uint64_t line = ray[piece][d], men = line & occupied;
    const int up = std::countr_zero(men | uint64_t(1) << 63), down = 63 - std::countl_zero(men | 1);
    return line ^ ray[(d & 1) ? up : down][d];
}

// The bits of a box (nine at most), counted without the library's bit count
// or a branch per bit.
inline int CountBoxBits(uint64_t x) {
    x -= (x >> 1) & 0x5555555555555555ull;
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return int((x * 0x0101010101010101ull) >> 56);
}

// The walk of a piece whose lines are `Kinds` (ROOK, BISHOP or both). A line
// crosses the target's 3x3 box in one stretch, so each walk is the ray from
// the piece up to and with its first man, read from the occupied squares, and
// cut to the box: no branch on the squares. A walk with no step (a rook level
// with the target's rank or file, a bishop on the target) stands on the
// piece's own square instead. A caller that knows the piece takes it in line.
template <uint8_t Kinds> inline uint8_t WalkLinesOfKinds(uint64_t occupied, int target, int piece) {
    const int df = FileOf(target) - FileOf(piece), dr = RankOf(target) - RankOf(piece);
    const int sf = (df > 0) - (df < 0), sr = (dr > 0) - (dr < 0);
    uint64_t seen = 0;
    const auto walk = [&](int wf, int wr) {
        seen |= (wf | wr) ? RayUpToFirstMan(occupied, piece, kDirectionOfStep[wf + 1][wr + 1]) : uint64_t(1) << piece;
    };
    const auto abs = [](int v) { return v < 0 ? -v : v; };
    if constexpr ((Kinds & ROOK) != 0) {
        if (abs(df) <= 1) walk(0, sr);
        if (abs(dr) <= 1) walk(sf, 0);
    }
    if constexpr ((Kinds & BISHOP) != 0) {
        if (abs(df - dr) <= 2) walk(df ? sf : sr, dr ? sr : sf);
        if (abs(df + dr) <= 2) walk(df ? sf : -sr, dr ? sr : -sf);
    }
    return uint8_t(CountBoxBits(seen & board_geometry::kStepMasks.kingZone[target]));
}

} // namespace attack_reach_detail

// Whether a piece of `code` on `piece` stands on a line through the box of
// `target`: from anywhere else it reaches no square of the box. A caller
// that knows the code makes the test with it folded in.
inline bool IsOnLineNearSquare(uint8_t code, int target, int piece) {
    using attack_reach_detail::kLineBands;
    const uint64_t bands = ((code & ROOK) ? kLineBands.rook[target] : 0) | ((code & BISHOP) ? kLineBands.bishop[target] : 0);
    return (bands >> piece) & 1;
}

// Most pieces stand on no line through the target's box: they are answered
// here, before the call.
inline uint8_t CountLineSquaresNextToSquare(const TChessboard& node, uint64_t occupied, int target, int piece) {
    if (!IsOnLineNearSquare(node.m_aBoard[piece], target, piece)) return 0;
    return attack_reach_detail::WalkLineSquaresNextToSquare(node, occupied, target, piece);
}

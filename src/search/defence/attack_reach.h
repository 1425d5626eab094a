// Geometric tests of what a black piece does where it stands: attacks on
// white pieces, reach into the white king's neighbourhood, a pin by the piece
// that just moved, the squares next to a target its lines cover, and knight
// forks on the white king. Pure reads of the node.
#pragma once
#include <cstdint>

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

// The walk of a piece whose lines are `Kinds` (ROOK, BISHOP or both), for a
// caller that knows the piece: one copy per kind, no test of the code.
template <uint8_t Kinds> uint8_t WalkLinesOfKinds(uint64_t occupied, int target, int piece);
extern template uint8_t WalkLinesOfKinds<ROOK>(uint64_t, int, int);
extern template uint8_t WalkLinesOfKinds<BISHOP>(uint64_t, int, int);
extern template uint8_t WalkLinesOfKinds<ROOK | BISHOP>(uint64_t, int, int);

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

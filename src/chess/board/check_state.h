// The check state of the king that did not move, derived from the move alone:
// after a move only the moved piece, the line piece uncovered behind its
// from-square, the castled rook and, after en passant, the line piece
// uncovered behind the captured pawn can give check. The move-makers call it
// on the child once its board is updated.
#pragma once
#include <cstdint>

#include "chess/board/attacks.h"
#include "chess/board/board.h"

namespace check_state_detail {

// Walks from `king` through `square` (which shares a rank, file or diagonal
// with it) to the first occupied square and returns it when it holds a piece
// of the line's kind by the masks (rook or queen on a rank or file, bishop or
// queen on a diagonal) and is not `skip`; -1 otherwise. A line is only walked
// when a piece of its kind exists (haveOrthogonal, haveDiagonal). `occupied()`
// gives the board's occupied squares as bits, asked only for a walk.
template <class Occupied>
[[gnu::always_inline]] inline int LinePieceThrough(const uint8_t* a, Occupied&& occupied, int king, int square,
                                                   uint8_t orthogonalMask, uint8_t diagonalMask, bool haveOrthogonal,
                                                   bool haveDiagonal, int skip) {
    const int d = board_geometry::kLineTables.direction[king][square];
    if (d < 0) return -1;
    const bool orthogonal = d < 4;
    if (orthogonal ? !haveOrthogonal : !haveDiagonal) return -1;
    const int s = board_geometry::FirstOccupiedOnRay(occupied(), king, d);
    if (s < 0) return -1;
    const uint8_t mask = orthogonal ? orthogonalMask : diagonalMask;
    return ((a[s] & mask) == mask && s != skip) ? s : -1;
}
// The same with the occupied squares known.
inline int LinePieceThrough(const uint8_t* a, uint64_t occupied, int king, int square, uint8_t orthogonalMask,
                            uint8_t diagonalMask, bool haveOrthogonal, bool haveDiagonal, int skip) {
    return LinePieceThrough(a, [occupied] { return occupied; }, king, square, orthogonalMask, diagonalMask,
                            haveOrthogonal, haveDiagonal, skip);
}
// The same, the occupied squares read from the board only for a walk.
inline int LinePieceThrough(const uint8_t* a, int king, int square, uint8_t orthogonalMask, uint8_t diagonalMask,
                            bool haveOrthogonal, bool haveDiagonal, int skip) {
    return LinePieceThrough(a, [a] { return board_geometry::OccupiedSquares(a); }, king, square, orthogonalMask,
                            diagonalMask, haveOrthogonal, haveDiagonal, skip);
}

} // namespace check_state_detail

// The occupied squares of a board as bits, read at the first question and
// kept: a move-maker asks only when a line must be read, once its board is
// final. Built from known bits it answers them at once.
class TLazyOccupied {
public:
    explicit TLazyOccupied(const uint8_t* squares) : m_pSquares(squares) {}
    explicit TLazyOccupied(uint64_t bits) : m_nBits(bits), m_bRead(true) {}
    [[gnu::always_inline]] uint64_t operator()() {
        if (!m_bRead) {
            m_nBits = board_geometry::OccupiedSquares(m_pSquares);
            m_bRead = true;
        }
        return m_nBits;
    }

private:
    const uint8_t* m_pSquares = nullptr;
    uint64_t m_nBits = 0;
    bool m_bRead = false;
};

// The line piece of the side `WhiteMoved` that a move from `from` to `to`
// uncovers on the enemy king standing on `king`, or -1: only a line through
// the king and the from-square can open, and a piece that left along that
// line still blocks it (a knight never moves along a line). The board and the
// counts must describe the new position; `occupied()` gives its occupied
// squares, asked only when a line must be read.
template <bool WhiteMoved, class Occupied>
[[gnu::always_inline]] inline int UncoveredChecker(const TChessboard& b, Occupied&& occupied, int king, int from, int to) {
    using check_state_detail::LinePieceThrough;
    constexpr uint8_t kOrth = WhiteMoved ? 0x48 : 0x88;
    constexpr uint8_t kDiag = WhiteMoved ? 0x44 : 0x84;
    if (board_geometry::kLineTables.direction[king][from] < 0) return -1;
    const int kf = king & 7, kr = king >> 3;
    const int ff = from & 7, fr = from >> 3, tf = to & 7, tr = to >> 3;
    if ((tf - ff) * (fr - kr) == (tr - fr) * (ff - kf)) return -1;
    const uint8_t* n = b.m_aPieceCounts;
    const bool haveOrth = WhiteMoved ? (n[CNT_WR] | n[CNT_WQ]) != 0 : (n[CNT_BR] | n[CNT_BQ]) != 0;
    const bool haveDiag = WhiteMoved ? (n[CNT_WB] | n[CNT_WQ]) != 0 : (n[CNT_BB] | n[CNT_BQ]) != 0;
    if (!haveOrth && !haveDiag) return -1;
    return LinePieceThrough(b.m_aBoard, occupied, king, from, kOrth, kDiag, haveOrth, haveDiag, to);
}

namespace check_state_detail {
// A move's check state `state` (the mover's check: -1 or its square) joined
// with the line piece the move uncovers: -1, the one checker, or 64 for two.
template <bool WhiteMoved, class Occupied>
[[gnu::always_inline]] inline int8_t WithUncoveredChecker(const TChessboard& b, Occupied&& occupied, int king, int from,
                                                          int to, int state) {
    const int uncovered = UncoveredChecker<WhiteMoved>(b, occupied, king, from, to);
    if (uncovered >= 0) {
        if (state < 0) state = uncovered;
        else if (state != uncovered) state = 64;
    }
    return int8_t(state);
}
} // namespace check_state_detail

// The state of the enemy king after a move of the side `WhiteMoved` from
// `from` to `to`: -1 no check, the checker's square, or 64 for two checkers.
// The board, the king fields and the counts must already describe the new
// position; `occupied()` gives the board's occupied squares, and enPassant
// marks an en-passant capture.
template <bool WhiteMoved>
[[gnu::always_inline]] inline int8_t CheckStateAfterMove(const TChessboard& b, TLazyOccupied& occupied, int from,
                                                         int to, bool enPassant) {
    using board_geometry::Abs;
    using check_state_detail::LinePieceThrough;
    constexpr uint8_t kOrth = WhiteMoved ? 0x48 : 0x88;
    constexpr uint8_t kDiag = WhiteMoved ? 0x44 : 0x84;
    const uint8_t* a = b.m_aBoard;
    const uint8_t* n = b.m_aPieceCounts;
    const int kf = WhiteMoved ? b.m_chBlackKingFile : b.m_chWhiteKingFile;
    const int kr = WhiteMoved ? b.m_chBlackKingRank : b.m_chWhiteKingRank;
    const int king = kr * 8 + kf;
    const int ff = from & 7, fr = from >> 3, tf = to & 7, tr = to >> 3;

    const board_geometry::TLineTables& t = board_geometry::kLineTables;
    // The piece on `sq` stands on a line of its kind with the king, nothing between.
    auto sees = [&](int sq, bool orthogonal, bool diagonal) __attribute__((always_inline)) {
        const int d = t.direction[king][sq];
        if (d < 0 || !(d < 4 ? orthogonal : diagonal)) return false;
        return board_geometry::FirstOccupiedOnRay(occupied(), king, d) == sq;
    };

    int state = -1;
    switch (a[to] & KIND_MASK) {
    case KING:
        if (Abs(tf - ff) == 2) {
            const int rook = fr * 8 + (tf == 6 ? 5 : 3);
            if (sees(rook, true, false)) state = rook;
        }
        break;
    case PAWN:
        if (Abs(tf - kf) == 1 && kr == tr + (WhiteMoved ? 1 : -1)) state = to;
        else if (enPassant) {
            const bool haveOrth = WhiteMoved ? (n[CNT_WR] | n[CNT_WQ]) != 0 : (n[CNT_BR] | n[CNT_BQ]) != 0;
            const bool haveDiag = WhiteMoved ? (n[CNT_WB] | n[CNT_WQ]) != 0 : (n[CNT_BB] | n[CNT_BQ]) != 0;
            state = LinePieceThrough(a, occupied, king, fr * 8 + tf, kOrth, kDiag, haveOrth, haveDiag, to);
        }
        break;
    case BISHOP:
        if (sees(to, false, true)) state = to;
        break;
    case ROOK:
        if (sees(to, true, false)) state = to;
        break;
    case QUEEN:
        if (sees(to, true, true)) state = to;
        break;
    case KNIGHT:
        if (Abs(tf - kf) * Abs(tr - kr) == 2) state = to;
        break;
    default: break;
    }

    return check_state_detail::WithUncoveredChecker<WhiteMoved>(b, occupied, king, from, to, state);
}
// CheckStateAfterMove for a knight's, bishop's, rook's or queen's move, the
// commonest move of the search's levels that make their replies without a
// summary: with no king, pawn or castling to tell apart, a line piece's
// lines are read off the bits of its kind rather than through a jump table.
template <bool WhiteMoved>
[[gnu::always_inline]] inline int8_t CheckStateAfterPieceMove(const TChessboard& b, TLazyOccupied& occupied, int from,
                                                              int to) {
    using board_geometry::Abs;
    const int kf = WhiteMoved ? b.m_chBlackKingFile : b.m_chWhiteKingFile;
    const int kr = WhiteMoved ? b.m_chBlackKingRank : b.m_chWhiteKingRank;
    const int king = kr * 8 + kf;
    const int kind = b.m_aBoard[to] & KIND_MASK;
    int state = -1;
    if (kind == KNIGHT) {
        if (Abs((to & 7) - kf) * Abs((to >> 3) - kr) == 2) state = to;
    } else {
        const int d = board_geometry::kLineTables.direction[king][to];
        if (d >= 0 && (kind & (d < 4 ? ROOK : BISHOP)) &&
            board_geometry::FirstOccupiedOnRay(occupied(), king, d) == to)
            state = to;
    }
    return check_state_detail::WithUncoveredChecker<WhiteMoved>(b, occupied, king, from, to, state);
}
// The same with the occupied squares known.
template <bool WhiteMoved>
[[gnu::always_inline]] inline int8_t CheckStateAfterMove(const TChessboard& b, uint64_t occupied, int from, int to,
                                                         bool enPassant) {
    TLazyOccupied known(occupied);
    return CheckStateAfterMove<WhiteMoved>(b, known, from, to, enPassant);
}
// The same, the occupied squares read from the board when a line is read.
template <bool WhiteMoved> int8_t CheckStateAfterMove(const TChessboard& b, int from, int to, bool enPassant) {
    TLazyOccupied lazy(b.m_aBoard);
    return CheckStateAfterMove<WhiteMoved>(b, lazy, from, to, enPassant);
}

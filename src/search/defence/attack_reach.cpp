#include "search/defence/attack_reach.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "chess/board/attacks.h"
#include "chess/board/step_tables.h"
#include "search/defence/ordering/defence_ordering_tests.h"

namespace {
using board_geometry::Sign;
constexpr int kKnightSteps[8][2] = {{-2, -1}, {-2, 1}, {-1, -2}, {-1, 2}, {1, -2}, {1, 2}, {2, -1}, {2, 1}};

// Whether the black piece on the square attacks a white piece that passes
// `wanted`; line pieces see through white pieces that fail it, black pieces
// end their lines.
template <class Wanted> bool AttacksWhite(const TChessboard& node, int square, Wanted wanted) {
    const uint8_t code = node.m_aBoard[square];
    const int file = FileOf(square), rank = RankOf(square);
    auto hit = [&](int f, int r) {
        if (!OnBoard(f, r)) return false;
        const uint8_t target = node.m_aBoard[r * 8 + f];
        return IsWhitePiece(target) && wanted(target, r * 8 + f);
    };
    // A pawn marked as blocked takes like any other: only its push is barred.
    if (IsBlackPawnCode(code)) return hit(file - 1, rank - 1) || hit(file + 1, rank - 1);
    if (code == BN) {
        for (const auto& j : kKnightSteps)
            if (hit(file + j[0], rank + j[1])) return true;
        return false;
    }
    auto rays = [&](const int(*steps)[2]) {
        for (int k = 0; k < 4; ++k)
            for (int f = file + steps[k][0], r = rank + steps[k][1]; OnBoard(f, r);
                 f += steps[k][0], r += steps[k][1]) {
                const uint8_t target = node.m_aBoard[r * 8 + f];
                if (IsBlackPiece(target)) break;
                if (IsWhitePiece(target) && wanted(target, r * 8 + f)) return true;
            }
        return false;
    };
    if (IsBlackRookOrQueen(code) && rays(kOrthogonalSteps)) return true;
    if (IsBlackBishopOrQueen(code) && rays(kDiagonalSteps)) return true;
    return false;
}

// Walks from (f, r) by the step; true at the first square within king
// distance 1 of the white king, false at an occupied square or the edge.
bool WalkReachesWhiteKing(const TChessboard& node, int f, int r, int df, int dr, bool fileWalk) {
    const int wf = node.m_chWhiteKingFile, wr = node.m_chWhiteKingRank;
    for (f += df, r += dr; OnBoard(f, r); f += df, r += dr) {
        if (fileWalk ? std::abs(r - wr) <= 1 : std::abs(f - wf) <= 1) return true;
        if (node.m_aBoard[r * 8 + f]) return false;
    }
    return false;
}
} // namespace

bool DoesBlackPieceAttackWhiteNearKing(const TChessboard& node, int square) {
    const int king = node.BlackKingSquare();
    return AttacksWhite(node, square, [&](uint8_t, int at) { return KingDistance(at, king) <= 2; });
}

bool DoesBlackPieceAttackWhiteFigure(const TChessboard& node, int square) {
    return AttacksWhite(node, square, [](uint8_t code, int) { return code != WK && code != WP; });
}

bool IsBlackPieceNearWhiteKing(const TChessboard& node, int file, int rank) {
    const uint8_t p = node.m_aBoard[rank * 8 + file];
    const int wf = node.m_chWhiteKingFile, wr = node.m_chWhiteKingRank;
    const int df = std::abs(file - wf), dr = std::abs(rank - wr);
    if (p == BK) return KingDistance(node.WhiteKingSquare(), node.BlackKingSquare()) == 2;
    // Any pawn, one marked as blocked (0xA2) included: it still takes towards the king.
    if (p <= BP || IsBlackPawnCode(p)) return wr <= rank && rank <= wr + 2 && df <= 2;
    if (p == BN) return std::max(df, dr) < 4 && !(df >= 3 && dr >= 3);
    if (p & ROOK) {
        if (df <= 1 && dr <= 1) return true;
        if (df <= 1 && WalkReachesWhiteKing(node, file, rank, 0, Sign(wr - rank), true)) return true;
        if (dr <= 1 && df > 1 && WalkReachesWhiteKing(node, file, rank, Sign(wf - file), 0, false))
            return true;
        if ((p & BISHOP) == 0) return false;
    }
    if (p & BISHOP) {
        if (file == wf) return dr <= 2;
        if (rank == wr) return df <= 2;
        const int sf = Sign(wf - file), sr = Sign(wr - rank);
        for (int f = file + sf, r = rank + sr; OnBoard(f, r); f += sf, r += sr) {
            if (std::abs(f - wf) <= 1 && std::abs(r - wr) <= 1) return true;
            if (node.m_aBoard[r * 8 + f]) return false;
        }
    }
    return false;
}

bool HasUndefendedWhiteMinorOnLines(const TChessboard& node, int square, uint64_t occupied) {
    if (square < 0 || square > 63) return false;
    if (node.m_bSlotsComplete) {
        // Most squares share no line with any white minor: the slots tell
        // before the lines are read.
        const uint8_t* n = node.m_aPieceCounts;
        const uint8_t* slot = node.m_aWhitePieceSquares;
        bool aligned = false;
        for (int i = 0; i < n[CNT_WB] && i < 2; ++i)
            aligned |= slot[SLOT_B0 + i] < 64 && board_geometry::OnSameRankOrFile(slot[SLOT_B0 + i], square);
        for (int i = 0; i < n[CNT_WN] && i < 2; ++i)
            aligned |= slot[SLOT_N0 + i] < 64 && board_geometry::OnSameRankOrFile(slot[SLOT_N0 + i], square);
        if (!aligned) return false;
    }
    // The first man of each line, read from the occupied squares as bits
    // (directions right, left, up and down of the line tables).
    for (int d : {1, 0, 3, 2}) {
        const int s = board_geometry::FirstOccupiedOnRay(occupied, square, d);
        if (s < 0) continue;
        const uint8_t code = node.m_aBoard[s];
        if ((code == WB || code == WN) && !IsAttackedByWhite(node, FileOf(s), RankOf(s))) return true;
    }
    return false;
}

namespace {

// The line-table direction of a step (df, dr), indexed [df + 1][dr + 1] (the
// null step has none).
constexpr int8_t kDirectionOfStep[3][3] = {{4, 0, 5}, {2, 0, 3}, {6, 1, 7}};

// The squares that the piece on `piece` reaches in line-table direction d:
// the ray up to and with its first man. A ray with no man reads a stand-in
// past its far end (h8 for the rays that climb, a1 for the others), whose
// own ray is empty.
uint64_t RayUpToFirstMan(uint64_t occupied, int piece, int d) {
    const auto& ray = board_geometry::kRayMasks.ray;
    const uint64_t line = ray[piece][d], men = line & occupied;
    const int up = std::countr_zero(men | uint64_t(1) << 63), down = 63 - std::countl_zero(men | 1);
    return line ^ ray[(d & 1) ? up : down][d];
}

} // namespace

// The walk of a piece whose lines are `Kinds` (ROOK, BISHOP or both). A line
// crosses the target's 3x3 box in one stretch, so each walk is the ray from
// the piece up to and with its first man, read from the occupied squares, and
// cut to the box: no branch on the squares. A walk with no step (a rook level
// with the target's rank or file, a bishop on the target) stands on the
// piece's own square instead.
template <uint8_t Kinds> uint8_t attack_reach_detail::WalkLinesOfKinds(uint64_t occupied, int target, int piece) {
    const int df = FileOf(target) - FileOf(piece), dr = RankOf(target) - RankOf(piece);
    const int sf = Sign(df), sr = Sign(dr);
    uint64_t seen = 0;
    const auto walk = [&](int wf, int wr) {
        seen |= (wf | wr) ? RayUpToFirstMan(occupied, piece, kDirectionOfStep[wf + 1][wr + 1]) : uint64_t(1) << piece;
    };
    if constexpr ((Kinds & ROOK) != 0) {
        if (std::abs(df) <= 1) walk(0, sr);
        if (std::abs(dr) <= 1) walk(sf, 0);
    }
    if constexpr ((Kinds & BISHOP) != 0) {
        if (std::abs(df - dr) <= 2) walk(df ? sf : sr, dr ? sr : sf);
        if (std::abs(df + dr) <= 2) walk(df ? sf : -sr, dr ? sr : -sf);
    }
    return uint8_t(board_geometry::CountBits(seen & board_geometry::kStepMasks.kingZone[target]));
}

template uint8_t attack_reach_detail::WalkLinesOfKinds<ROOK>(uint64_t, int, int);
template uint8_t attack_reach_detail::WalkLinesOfKinds<BISHOP>(uint64_t, int, int);
template uint8_t attack_reach_detail::WalkLinesOfKinds<ROOK | BISHOP>(uint64_t, int, int);

uint8_t attack_reach_detail::WalkLineSquaresNextToSquare(const TChessboard& node, uint64_t occupied, int target,
                                                         int piece) {
    const uint8_t code = node.m_aBoard[piece];
    if ((code & (ROOK | BISHOP)) == (ROOK | BISHOP)) return WalkLinesOfKinds<ROOK | BISHOP>(occupied, target, piece);
    if (code & ROOK) return WalkLinesOfKinds<ROOK>(occupied, target, piece);
    if (code & BISHOP) return WalkLinesOfKinds<BISHOP>(occupied, target, piece);
    return 0;
}

bool DoesLastMovePinWhitePiece(const TChessboard& node) {
    const int s = node.m_LastMove.to;
    const uint8_t p = node.m_aBoard[s];
    const int df = node.m_chWhiteKingFile - FileOf(s), dr = node.m_chWhiteKingRank - RankOf(s);
    const bool straight = df == 0 || dr == 0;
    if (!straight && std::abs(df) != std::abs(dr)) return false;
    if (straight ? !IsBlackRookOrQueen(p) : !IsBlackBishopOrQueen(p)) return false;
    const int sf = Sign(df), sr = Sign(dr), king = node.WhiteKingSquare();
    int f = FileOf(s) + sf, r = RankOf(s) + sr;
    for (; r * 8 + f != king && !node.m_aBoard[r * 8 + f]; f += sf, r += sr) {
    }
    if (r * 8 + f == king) return false;
    const uint8_t b = node.m_aBoard[r * 8 + f];
    if (!IsWhitePiece(b) || b == WP || (straight ? IsWhiteRookOrQueen(b) : IsWhiteBishopOrQueen(b)))
        return false;
    for (f += sf, r += sr; r * 8 + f != king; f += sf, r += sr)
        if (node.m_aBoard[r * 8 + f]) return false;
    return true;
}

bool CanBlackKnightForkSquare(const TChessboard& node, int square) {
    const int xf = FileOf(square), xr = RankOf(square);
    const int sum = std::abs(xf - node.m_chWhiteKingFile) + std::abs(xr - node.m_chWhiteKingRank);
    if (sum % 2 || sum > 6 || (node.m_aBoard[square] & KNIGHT)) return false;
    for (int s = 0; s < 64; ++s) {
        if (node.m_aBoard[s] != BN) continue;
        TMove checks[8];
        const int n = ListKnightChecksOnWhiteKing(node, FileOf(s), RankOf(s), checks);
        for (int i = 0; i < n; ++i) {
            const int f = FileOf(checks[i].to), r = RankOf(checks[i].to);
            if (std::abs(f - xf) * std::abs(r - xr) == 2 && !IsAttackedByWhite(node, f, r)) return true;
        }
    }
    return false;
}

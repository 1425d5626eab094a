#include "chess/predicates/mobility/black_step_tests.h"

#include "chess/board/lines.h"
#include "chess/predicates/kings/king_neighbourhood.h"
#include "chess/board/step_tables.h"

namespace {

constexpr int kOrthogonal[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
constexpr int kKnight[8][2] = {{-1, -2}, {1, -2}, {-2, -1}, {2, -1}, {-2, 1}, {2, 1}, {-1, 2}, {1, 2}};

bool IsBlackLineOrKnight(uint8_t code) {
    return code == BB || code == BR || code == BQ || code == BN;
}

// Every neighbour in the directions that is on the board holds a black man.
template <int N> bool WalledIn(const TChessboard& b, int file, int rank, const int (&dirs)[N][2]) {
    for (const auto& d : dirs) {
        int f = file + d[0], r = rank + d[1];
        if (OnBoard(f, r) && !IsBlackPiece(b.m_aBoard[r * 8 + f])) return false;
    }
    return true;
}

// Some neighbour in the directions is on the board and empty or white.
template <int N> bool HasFreeTarget(const TChessboard& b, int file, int rank, const int (&dirs)[N][2]) {
    return !WalledIn(b, file, rank, dirs);
}

// The black man on (file, rank) may step to (tf, tr) as far as pins go.
bool StepKeepsKingSafe(const TChessboard& b, int file, int rank, int tf, int tr) {
    return !MoveExposesBlackKing(b, file, rank, tf, tr);
}

template <int N> bool HasUnpinnedFreeStep(const TChessboard& b, int file, int rank, const int (&dirs)[N][2]) {
    for (const auto& d : dirs) {
        int f = file + d[0], r = rank + d[1];
        if (OnBoard(f, r) && !IsBlackPiece(b.m_aBoard[r * 8 + f]) && StepKeepsKingSafe(b, file, rank, f, r))
            return true;
    }
    return false;
}

} // namespace

bool IsBlackPieceBlocked(const TChessboard& node, int file, int rank) {
    const uint8_t* a = node.m_aBoard;
    const uint8_t code = a[rank * 8 + file];
    if (code == BN) return WalledIn(node, file, rank, kKnight);
    if (IsBlackPawnCode(code)) {
        if (rank == 0) return true;
        const int below = (rank - 1) * 8 + file;
        // One marked as blocked is still a pawn: only the push is barred, so
        // only a man it can take frees it.
        if (!a[below] && code == BP) return false;
        if (file > 0 && IsWhitePiece(a[below - 1])) return false;
        if (file < 7 && IsWhitePiece(a[below + 1])) return false;
        return true;
    }
    if (!IsBlackPiece(code) || code == BK) return true;
    if ((code & ROOK) && !WalledIn(node, file, rank, kOrthogonal)) return false;
    if ((code & BISHOP) && !WalledIn(node, file, rank, kDiagonalSteps)) return false;
    return true;
}

bool HasBlackPieceFreeNeighbour(const TChessboard& node, int square) {
    const uint8_t code = node.m_aBoard[square];
    const int file = square & 7, rank = square >> 3;
    if (!IsBlackLineOrKnight(code)) return false;
    if (code == BN) return HasFreeTarget(node, file, rank, kKnight);
    if ((code & BISHOP) && HasFreeTarget(node, file, rank, kDiagonalSteps)) return true;
    return (code & ROOK) && HasFreeTarget(node, file, rank, kOrthogonal);
}

bool IsBlackBishopDiagonallyAdjacent(const TChessboard& node, int file, int rank) {
    for (const auto& d : kDiagonalSteps) {
        int f = file + d[0], r = rank + d[1];
        if (OnBoard(f, r) && node.m_aBoard[r * 8 + f] == BB) return true;
    }
    return false;
}

bool CanBlackPieceStep(TChessboard& node, int square) {
    const uint8_t* a = node.m_aBoard;
    const uint8_t code = a[square];
    const int file = square & 7, rank = square >> 3;
    switch (code) {
    case BK:
        return BlackKingHasFlightSquare(node, file, rank) != 0;
    case BP:
    case BP | BLOCKED_PAWN_MARK: {
        if (rank == 0) return false;
        const int below = square - 8;
        // A pawn marked as blocked may still take, but not push.
        if (code == BP && !a[below] && StepKeepsKingSafe(node, file, rank, file, rank - 1)) return true;
        for (int side : {-1, 1}) {
            int f = file + side;
            if (OnBoard(f, rank - 1) && IsWhitePiece(a[below + side]) &&
                StepKeepsKingSafe(node, file, rank, f, rank - 1))
                return true;
        }
        return false;
    }
    case BB:
        return HasUnpinnedFreeStep(node, file, rank, kDiagonalSteps);
    case BR:
        return HasUnpinnedFreeStep(node, file, rank, kOrthogonal);
    case BQ:
        return HasUnpinnedFreeStep(node, file, rank, kDiagonalSteps) ||
               HasUnpinnedFreeStep(node, file, rank, kOrthogonal);
    case BN:
        // A knight's step always leaves its line, so one pinned never moves.
        return HasUnpinnedFreeStep(node, file, rank, kKnight);
    default:
        return false;
    }
}

bool HasMovableBlackBlocker(TChessboard& node, int square) {
    const uint8_t code = node.m_aBoard[square];
    if (!IsBlackLineOrKnight(code)) return false;
    const int file = square & 7, rank = square >> 3;
    auto tryDirs = [&](const auto& dirs, bool line) {
        for (const auto& d : dirs) {
            int f = file + d[0], r = rank + d[1];
            if (!OnBoard(f, r) || !IsBlackPiece(node.m_aBoard[r * 8 + f])) continue;
            if (line && !OnBoard(f + d[0], r + d[1])) continue;
            if (CanBlackPieceStep(node, r * 8 + f)) return true;
        }
        return false;
    };
    if (code == BN) return tryDirs(kKnight, false);
    if ((code & BISHOP) && tryDirs(kDiagonalSteps, true)) return true;
    return (code & ROOK) && tryDirs(kOrthogonal, true);
}

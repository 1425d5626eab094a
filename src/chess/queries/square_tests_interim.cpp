#include "chess/queries/square_tests_interim.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/lines.h"
#include "chess/board/nullmove.h"
#include "chess/board/search_data.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/movegen/movegen_black.h"
#include "chess/predicates/mate_in_two.h"
#include "chess/queries/square_finders.h"

uint8_t FindBlackAttackersOfSquare(const TChessboard& node, int file, int rank, uint8_t* out) {
    return ListBlackAttackersOfSquare2(node, file, rank, out);
}

uint8_t FindWhiteAttackersOfSquare(const TChessboard& node, int file, int rank, uint8_t* out) {
    uint8_t n = 0;
    if (board_geometry::KingNear(node.m_chWhiteKingFile, node.m_chWhiteKingRank, file, rank))
        out[n++] = uint8_t(node.WhiteKingSquare());
    return uint8_t(n + FindPiecesReachingSquare(node, file, rank, out + n));
}

uint8_t FindWhiteDefendersOfSquare(const TChessboard& node, int file, int rank, uint8_t* out) {
    return ListWhiteAttackersOfSquare2(node, file, rank, out);
}

uint8_t FindBlackBlockersOfSquare(const TChessboard& node, int file, int rank, uint8_t* out) {
    const uint8_t* a = node.m_aBoard;
    const uint8_t* n = node.m_aPieceCounts;
    uint8_t count = 0;
    auto take = [&](int square) {
        if (MoveExposesBlackKing(node, FileOf(square), RankOf(square), file, rank)) return;
        out[2 * count] = uint8_t(FileOf(square));
        out[2 * count + 1] = uint8_t(RankOf(square));
        ++count;
    };
    if (rank <= 5 && a[SquareOf(file, rank + 1)] == BP)
        take(SquareOf(file, rank + 1));
    else if (rank == 4 && !a[SquareOf(file, 5)] && a[SquareOf(file, 6)] == BP)
        take(SquareOf(file, 6));
    const int target = SquareOf(file, rank);
    if (n[CNT_BN]) {
        const int8_t* jumps = KnightJumps(target);
        for (int k = 0, m = KnightJumpCount(target); k < m; ++k)
            if (a[target + jumps[k]] == BN) take(target + jumps[k]);
    }
    constexpr int kDiagonals[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    constexpr int kOrthogonals[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
    if (n[CNT_BB] + n[CNT_BQ])
        for (const auto& d : kDiagonals) {
            int s = board_geometry::FirstPieceOnRay(a, target, d[0], d[1]);
            if (s >= 0 && IsBlackBishopOrQueen(a[s])) take(s);
        }
    if (n[CNT_BR] + n[CNT_BQ])
        for (const auto& d : kOrthogonals) {
            int s = board_geometry::FirstPieceOnRay(a, target, d[0], d[1]);
            if (s >= 0 && IsBlackRookOrQueen(a[s])) take(s);
        }
    return count;
}

uint8_t CountBlackKingSafeNeighbours(TChessboard& node, int file, int rank) {
    const int king = node.BlackKingSquare();
    node.m_aBoard[king] = EMPTY;
    uint8_t count = 0;
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr) {
            const int f = file + df, r = rank + dr;
            if ((df == 0 && dr == 0) || !OnBoard(f, r)) continue;
            if (!IsBlackPiece(node.m_aBoard[SquareOf(f, r)]) && !IsAttackedByWhite(node, f, r)) ++count;
        }
    node.m_aBoard[king] = BK;
    return count;
}

uint8_t GenerateBlackCheckingMoves(const TChessboard& node, TMove* moves) {
    uint8_t n = 0;
    for (int s = 0; s < 64; ++s)
        if (IsBlackPiece(node.m_aBoard[s])) n = uint8_t(n + GenerateBlackPieceMoves(node, s, moves + n));
    return n;
}

bool PassAndTestMateInOneIfStuck(TChessboard& node) {
    if (node.m_chBlackCheck != -1 || node.m_nPlies < 2) return false;
    TChessboard& child = ChildOnNextRecord(node);
    MakeBlackNullMove(child);
    return IsMateInOne(child) != 0;
}

bool PassAndTestMateInTwo(TChessboard& node) {
    if (node.m_chBlackCheck != -1 || node.m_nPlies < 2) return false;
    TChessboard& child = ChildOnNextRecord(node);
    MakeBlackNullMove(child);
    if (IsMateInOne(child)) return true;
    if (child.m_nPlies == 1) return false;
    if (child.m_nPlies <= 3) return FindMateInTwoCached(child) != 0;
    TChessboard& grandchild = ChildOnNextRecord(child);
    grandchild.m_nPlies = 3;
    grandchild.m_pPrev = &node;
    return FindMateInTwoCached(grandchild) != 0;
}

bool HasBlackPieceMove(TChessboard& node) {
    if (node.m_nPlies == 0) return false;
    if (node.WhiteToMove()) {
        TChessboard& child = ChildOnNextRecord(node);
        MakeWhiteNullMove(child);
        return HasBlackPieceMove(child);
    }
    const TChessboard* parent = node.m_pPrev;
    const bool passedInCheck = parent && node.m_LastMove.IsNull() && parent->m_chWhiteCheck != -1;
    TMove moves[64];
    for (int s = 0; s < 64; ++s) {
        if (!IsBlackPiece(node.m_aBoard[s])) continue;
        if (passedInCheck && s == parent->m_chWhiteCheck) return true;
        uint8_t n = GenerateBlackPieceMoves(node, s, moves);
        if (passedInCheck) {
            if (FilterLegalBlackMoves(node, moves, n)) return true;
            continue;
        }
        for (uint8_t i = 0; i < n; ++i) {
            TChessboard& child = ChildOnNextRecord(node);
            const int8_t made = MakeBlackMove(child, moves[i], 0);
            if (made == -1) return true;
            if (made == 1 && child.m_chWhiteCheck == -1 && !IsMateInOne(child)) return true;
        }
    }
    return false;
}

uint8_t FindMateInTwoOrThreeCached(TChessboard& node) {
    return FindMateInTwoCached(node);
}

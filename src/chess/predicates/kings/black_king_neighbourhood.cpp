#include "chess/predicates/kings/black_king_neighbourhood.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/square_tests.h"

namespace {

// b1, g1, a2, h2, a7, h7, b8 and g8: edge squares one step from a corner.
bool IsNearCornerSquare(int square) {
    if (!IsEdgeSquare(square) || IsCornerSquare(square)) return false;
    int f = g_aEdgeDistance[square & 7], r = g_aEdgeDistance[square >> 3];
    return (f > r ? f : r) == 1;
}

// A white rook or queen on `at`, or the first man met from `at` in `up`
// steps of `step`, or else the first man in `down` steps the other way.
bool WhiteRookOrQueenOnLine(const uint8_t* a, int at, int step, int up, int down) {
    if (IsWhiteRookOrQueen(a[at])) return true;
    for (int i = 1; i <= up; ++i)
        if (a[at + i * step]) {
            if (IsWhiteRookOrQueen(a[at + i * step])) return true;
            break;
        }
    for (int i = 1; i <= down; ++i)
        if (a[at - i * step]) return IsWhiteRookOrQueen(a[at - i * step]);
    return false;
}

} // namespace

bool IsCornerFlightPattern(const uint8_t* squares, int count) {
    bool corner = false;
    int nearCorners = 0, nearCorner = -1;
    for (int i = 0; i < count; ++i) {
        int s = squares[i];
        if (!IsEdgeSquare(s)) continue;
        if (IsCornerSquare(s)) {
            corner = true;
        } else if (IsNearCornerSquare(s)) {
            ++nearCorners;
            nearCorner = s;
        }
    }
    if (!corner || nearCorners == 0) return false;
    if (nearCorners >= 2) return true;
    for (int i = 0; i < count; ++i) {
        int s = squares[i];
        if (s != nearCorner && IsEdgeSquare(s) && !IsCornerSquare(s) && KingDistance(s, nearCorner) == 1)
            return true;
    }
    return false;
}

bool WhiteRookGuardsFile(const TChessboard& node, int file) {
    if (file < 0 || file > 7) return false;
    const int rank = node.m_chBlackKingRank;
    return WhiteRookOrQueenOnLine(node.m_aBoard, rank * 8 + file, 8, 7 - rank, rank);
}

bool WhiteRookGuardsRank(const TChessboard& node, int rank) {
    if (rank < 0 || rank > 7) return false;
    const int file = node.m_chBlackKingFile;
    return WhiteRookOrQueenOnLine(node.m_aBoard, rank * 8 + file, 1, 7 - file, file);
}

bool CanBlackOfficerReachKingNeighbour(const TChessboard& node) {
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr) {
            int f = kf + df, r = kr + dr;
            if ((df == 0 && dr == 0) || !OnBoard(f, r) || IsBlackPiece(node.m_aBoard[r * 8 + f])) continue;
            uint8_t men[kMaxMenPerSide];
            int n = ListBlackCapturersOfSquare(node, f, r, men);
            for (int i = 0; i < n; ++i)
                if ((node.m_aBoard[men[i] & FOUND_SQUARE_MASK] & KIND_MASK) != PAWN) return true;
        }
    return false;
}

int FourAgainstThree(TChessboard& node, const uint8_t* squares, int count, TFreeLineCloser closer) {
    const uint8_t* n = node.m_aPieceCounts;
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    if (n[CNT_WQ] && IsCornerFlightPattern(squares, count)) return 3;
    int lineFile = -1, lineRank = -1;
    for (int f = 0; f < 8 && lineFile < 0; ++f) {
        int on = 0;
        for (int i = 0; i < count; ++i)
            on += FileOf(squares[i]) == f;
        if (on >= 3) lineFile = f;
    }
    for (int r = 0; r < 8 && lineFile < 0 && lineRank < 0; ++r) {
        int on = 0;
        for (int i = 0; i < count; ++i)
            on += RankOf(squares[i]) == r;
        if (on >= 3) lineRank = r;
    }
    if (lineFile >= 0 || lineRank >= 0) {
        const bool onFile = lineFile >= 0;
        const int df = onFile ? board_geometry::Sign(lineFile - kf) : 0;
        const int dr = onFile ? 0 : board_geometry::Sign(lineRank - kr);
        bool allOnEdge = OnBoard(kf + df, kr + dr) && IsEdgeSquare(SquareOf(kf + df, kr + dr));
        for (int i = 0; i < count && allOnEdge; ++i)
            allOnEdge = IsEdgeSquare(squares[i]);
        if (allOnEdge) return 3;
        if (onFile ? WhiteRookGuardsFile(node, kf + 2 * df) : WhiteRookGuardsRank(node, kr + 2 * dr)) return 3;
        if (closer && closer(node, onFile ? lineFile : lineRank, onFile)) return 3;
        // A queen with a second heavy piece shuts that line in time when no
        // black officer can come to the king's side.
        if (n[CNT_WQ] && n[CNT_WQ] + n[CNT_WR] >= 2 && !CanBlackOfficerReachKingNeighbour(node)) return 3;
    }
    return -1;
}

uint8_t CountFreeSquaresTwoFromBlackKing(const TChessboard& node) {
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    uint8_t count = 0;
    for (int df = -2; df <= 2; ++df)
        for (int dr = -2; dr <= 2; ++dr) {
            if (df != 2 && df != -2 && dr != 2 && dr != -2) continue;
            int f = kf + df, r = kr + dr;
            if (!OnBoard(f, r) || IsBlackPiece(node.m_aBoard[r * 8 + f]) || IsAttackedByWhite(node, f, r))
                continue;
            if (++count == 3) return count;
        }
    return count;
}

uint8_t CountFreeSquaresAroundWeighted(TChessboard& node, int file, int rank) {
    const int king = node.BlackKingSquare();
    node.m_aBoard[king] = 0;
    int free = 0, edge = 0;
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr) {
            int f = file + df, r = rank + dr;
            if ((df == 0 && dr == 0) || !OnBoard(f, r) || IsBlackPiece(node.m_aBoard[r * 8 + f])) continue;
            if (IsAttackedByWhite(node, f, r)) continue;
            ++free;
            if (IsEdgeSquare(r * 8 + f)) ++edge;
        }
    node.m_aBoard[king] = BK;
    return uint8_t(free - edge / 2);
}

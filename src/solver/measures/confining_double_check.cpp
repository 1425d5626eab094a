#include "solver/measures/confining_double_check.h"

#include "chess/board/lines.h"
#include "chess/board/search_data.h"
#include "chess/board/square_lists.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/checks/line_pin_tests.h"
#include "chess/predicates/mobility/black_mobility.h"

namespace {

constexpr int kDirections[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};

// A white pawn two ranks below the black king that can take onto a square
// diagonally in front of it beside the king's file, checking the king.
bool PawnCanCaptureWithCheck(TChessboard& node, int pf, int pr) {
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    if (kr != pr + 2) return false;
    for (int d = -1; d <= 1; d += 2) {
        const int tf = pf + d, tr = pr + 1;
        if (tf < 0 || tf > 7 || (tf - kf != 1 && kf - tf != 1)) continue;
        const uint8_t target = node.At(tf, tr);
        if (IsBlackPiece(target) && target != BK) {
            if (!MoveExposesWhiteKing(node, pf, pr, tf, tr)) return true;
            continue;
        }
        // En passant right after the black pawn's double step past the pawn.
        const TMove& last = node.m_LastMove;
        if (target == EMPTY && pr == 4 && last.to == SquareOf(tf, 4) && last.from == SquareOf(tf, 6) &&
            (node.At(tf, 4) & ~BLOCKED_PAWN_MARK) == BP &&
            !IsOnLineToWhiteKing(node, pf, 4, tf, 5, SquareOf(tf, 4)))
            return true;
    }
    return false;
}

// Whether the white man on (f, r), in front of a white line piece aimed at the
// black king along an orthogonal or diagonal line, is worth trying.
bool IsFrontPiece(TChessboard& node, int f, int r, bool orthogonal) {
    switch (node.At(f, r)) {
    case WN:
    case WR:
    case WQ: return true;
    case WB: return orthogonal && SquareColour(SquareOf(f, r)) == SquareColour(node.BlackKingSquare());
    case WP: return r == 6 || PawnCanCaptureWithCheck(node, f, r);
    default: return false;
    }
}

// The front pieces of White's batteries on the eight lines from the black king.
void CollectFrontPieces(TChessboard& node, SquareList23& fronts) {
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    for (const auto& d : kDirections) {
        const bool orthogonal = d[0] == 0 || d[1] == 0;
        int f = kf + d[0], r = kr + d[1];
        while (OnBoard(f, r) && node.At(f, r) == EMPTY) f += d[0], r += d[1];
        if (!OnBoard(f, r) || !IsWhitePiece(node.At(f, r))) continue;
        const int front = SquareOf(f, r);
        f += d[0], r += d[1];
        while (OnBoard(f, r) && node.At(f, r) == EMPTY) f += d[0], r += d[1];
        if (!OnBoard(f, r)) continue;
        const uint8_t behind = node.At(f, r);
        if (orthogonal ? !IsWhiteRookOrQueen(behind) : !IsWhiteBishopOrQueen(behind)) continue;
        if (IsFrontPiece(node, FileOf(front), RankOf(front), orthogonal)) fronts.Add(uint8_t(front));
    }
}

constexpr int kMaxMoves = 256;

int GenerateFrontPieceMoves(const TChessboard& node, int s, TMove* out) {
    const int f = FileOf(s), r = RankOf(s);
    switch (node.m_aBoard[s]) {
    case WP: return GenerateWhitePawnMoves(node, f, r, out);
    case WN: return GenerateKnightMoves(node, f, r, out);
    case WR: return GenerateRookLineMoves(node, s, out);
    case WB: return GenerateBishopLineMoves(node, s, out);
    case WQ: {
        const int n = GenerateRookLineMoves(node, s, out);
        return n + GenerateBishopLineMoves(node, s, out + n);
    }
    default: return 0;
    }
}

// After the double check, no king move on a square that was free and
// unguarded before White's move reaches three flight squares.
bool EveryKingMoveStaysBoxed(TChessboard& node, TChessboard& child) {
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr) {
            const int f = kf + df, r = kr + dr;
            if ((df == 0 && dr == 0) || !OnBoard(f, r)) continue;
            if (node.At(f, r) != EMPTY || IsAttackedByWhite(node, f, r)) continue;
            TChessboard& grandchild = ChildOnNextRecord(child);
            TMove kingMove{uint8_t(node.BlackKingSquare()), uint8_t(SquareOf(f, r)), 0, 0};
            const int8_t made = MakeBlackMove(grandchild, kingMove, 0);
            if (made == 0) continue;
            // A line where White can no longer win is no box.
            if (made < 0 || FlightsWithKingLifted(grandchild) >= 3) return false;
        }
    return true;
}

} // namespace

bool HasConfiningDoubleCheck(TChessboard& node) {
    if (node.m_chWhiteCheck == 64 || !node.m_pSearchData || node.m_nPlies < 2) return false;
    const uint8_t* n = node.m_aPieceCounts;
    if (n[CNT_WQ] + n[CNT_WR] + n[CNT_WB] == 0) return false;

    SquareList23 fronts{};
    CollectFrontPieces(node, fronts);
    if (fronts.Count() == 0) return false;

    TMove moves[kMaxMoves];
    int count = 0;
    for (int i = 0; i < fronts.Count(); ++i) {
        TMove generated[64];
        const int g = GenerateFrontPieceMoves(node, fronts[i], generated);
        for (int j = 0; j < g && count < kMaxMoves; ++j) {
            bool seen = false;
            for (int k = 0; k < count && !seen; ++k) seen = IsSameMove(moves[k], generated[j]);
            if (!seen) moves[count++] = generated[j];
        }
    }

    for (int i = 0; i < count; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        if (!MakeWhiteMove(child, move) || child.m_chBlackCheck != 64) continue;
        if (FlightsWithKingLifted(child) >= 3) continue;
        if (EveryKingMoveStaysBoxed(node, child)) return true;
    }
    return false;
}

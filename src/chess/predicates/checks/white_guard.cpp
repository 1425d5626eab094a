#include "chess/predicates/checks/white_guard.h"

#include "chess/board/attacks.h"
#include "chess/board/lines.h"
#include "chess/movegen/movegen_white.h"

namespace {

using board_geometry::Abs;
using board_geometry::LineIsClear;
using board_geometry::Sign;

bool IsKnightStep(int a, int b) {
    return Abs((a & 7) - (b & 7)) * Abs((a >> 3) - (b >> 3)) == 2;
}

// From `x` a piece of the given line kinds attacks `t` over empty squares.
bool LineAttacks(const uint8_t* a, int x, int t, bool orthogonal, bool diagonal) {
    if (x == t) return false;
    bool straight = board_geometry::OnSameRankOrFile(x, t);
    bool slanted = board_geometry::OnSameDiagonal(x, t);
    return ((orthogonal && straight) || (diagonal && slanted)) && LineIsClear(a, x, t);
}

struct TGuardSearch {
    TChessboard& b;
    int t, tf, tr;

    bool Allowed(int from, int to) const {
        return !IsWhitePiece(b.m_aBoard[to]) &&
               !MoveExposesWhiteKing(b, from & 7, from >> 3, to & 7, to >> 3);
    }

    // The pin test is not asked of a pawn that can still move along its pin
    // line: straight above the king with the square ahead empty, or one step
    // diagonally above it with a black man one step further (or the king on
    // the b-file, the g-file, for the diagonal towards the edge).
    bool PawnMovesAlongPin(int s) const {
        const uint8_t* a = b.m_aBoard;
        const int kf = b.m_chWhiteKingFile, kr = b.m_chWhiteKingRank;
        const int f = s & 7, r = s >> 3;
        if (r != kr + 1) return false;
        if (f == kf) return r < 7 && !a[s + 8];
        if (f == kf - 1) return kf == 1 || (OnBoard(f - 1, r + 1) && IsBlackPiece(a[s + 7]));
        if (f == kf + 1) return kf == 6 || (OnBoard(f + 1, r + 1) && IsBlackPiece(a[s + 9]));
        return false;
    }

    bool PawnGuards(int s) const {
        const uint8_t* a = b.m_aBoard;
        const int f = s & 7, r = s >> 3;
        if (r == 6) {
            for (int side = -1; side <= 1; ++side) {
                const int x = s + 8 + side;
                if (f + side < 0 || f + side > 7) continue;
                if (side == 0 ? a[x] != 0 : !IsBlackPiece(a[x])) continue;
                if (Allowed(s, x) && PromotionAttacksSquare(b, f, r, f + side, 7, tf, tr)) return true;
            }
            return false;
        }
        if (tr < r + 2 || Abs(tf - f) > 2) return false;
        for (int side = -1; side <= 1; ++side) {
            const int x = s + 8 + side;
            if (f + side < 0 || f + side > 7) continue;
            if (side == 0 ? a[x] != 0 : !IsBlackPiece(a[x])) continue;
            if (tr == r + 2 && Abs(tf - (f + side)) == 1 && Allowed(s, x)) return true;
        }
        return r == 1 && tr == 4 && Abs(tf - f) == 1 && !a[s + 8] && !a[s + 16] && Allowed(s, s + 16);
    }

    bool KnightGuards(int s) const {
        const int8_t* jumps = KnightJumps(s);
        for (int i = 0, n = KnightJumpCount(s); i < n; ++i) {
            int x = s + jumps[i];
            if (IsKnightStep(x, t) && Allowed(s, x)) return true;
        }
        return false;
    }

    // Along the rays of the given kinds, over empty squares up to the first
    // black man, a square from which the piece attacks t.
    bool RaysReach(int s, bool orthogonal, bool diagonal) {
        const uint8_t* a = b.m_aBoard;
        const int f = s & 7, r = s >> 3;
        const uint8_t code = a[s];
        b.m_aBoard[s] = 0; // the piece has left its square when it guards from the new one
        bool found = false;
        for (int df = -1; df <= 1 && !found; ++df)
            for (int dr = -1; dr <= 1 && !found; ++dr) {
                if ((df == 0 && dr == 0) || ((df && dr) ? !diagonal : !orthogonal)) continue;
                for (int x = f + df, y = r + dr; OnBoard(x, y); x += df, y += dr) {
                    const int sq = y * 8 + x;
                    if (IsWhitePiece(a[sq])) break;
                    if (LineAttacks(a, sq, t, orthogonal, diagonal) && Allowed(s, sq)) {
                        found = true;
                        break;
                    }
                    if (a[sq]) break;
                }
            }
        b.m_aBoard[s] = code;
        return found;
    }

    bool RookGuards(int s) {
        const uint8_t* a = b.m_aBoard;
        if (board_geometry::OnSameRankOrFile(s, t)) {
            const int between = board_geometry::OnlyPieceBetween(a, s, t);
            return between >= 0 && IsBlackPiece(a[between]) && Allowed(s, between);
        }
        for (int x : {(s & 0x38) | tf, tr * 8 + (s & 7)})
            if (LineIsClear(a, s, x) && LineIsClear(a, x, t) && Allowed(s, x)) return true;
        return false;
    }

    // The man on s screens t from a white line piece of the matching kind
    // behind it, and one of its moves leaves that line.
    bool Uncovers(int s) const {
        const uint8_t* a = b.m_aBoard;
        const bool straight = board_geometry::OnSameRankOrFile(s, t);
        if (!straight && !board_geometry::OnSameDiagonal(s, t)) return false;
        if (!LineIsClear(a, s, t)) return false;
        const int df = Sign((s & 7) - tf), dr = Sign((s >> 3) - tr);
        const int behind = board_geometry::FirstPieceOnRay(a, s, df, dr);
        if (behind < 0 || !(straight ? IsWhiteRookOrQueen(a[behind]) : IsWhiteBishopOrQueen(a[behind])))
            return false;
        TMove moves[32];
        const int n = GenerateWhitePieceMoves(b, s, moves);
        for (int i = 0; i < n; ++i) {
            const int to = moves[i].to;
            const int mf = (to & 7) - tf, mr = (to >> 3) - tr;
            const bool onLine = mf * dr == mr * df && Sign(mf) == df && Sign(mr) == dr;
            if (!onLine && Allowed(s, to)) return true;
        }
        return false;
    }

    bool ManGuards(int s) {
        switch (b.m_aBoard[s]) {
        case WP:
            return PawnGuards(s);
        case WN:
            return KnightGuards(s);
        case WB:
            return RaysReach(s, false, true);
        case WR:
            return RookGuards(s);
        case WQ:
            return RaysReach(s, true, true);
        default:
            return false;
        }
    }
};

} // namespace

uint8_t PromotionAttacksSquare(const TChessboard& b, int pawnFile, int pawnRank, int promotionFile,
                               int promotionRank, int targetFile, int targetRank) {
    const int x = promotionRank * 8 + promotionFile, t = targetRank * 8 + targetFile;
    if (IsKnightStep(x, t)) return 1;
    if (x == t) return 0;
    if (!board_geometry::OnSameRankOrFile(x, t) && !board_geometry::OnSameDiagonal(x, t)) return 0;
    const int pawn = pawnRank * 8 + pawnFile;
    const int step = Sign(targetRank - promotionRank) * 8 + Sign(targetFile - promotionFile);
    for (int s = x + step; s != t; s += step)
        if (s != pawn && b.m_aBoard[s]) return 0;
    return 1;
}

uint8_t CanWhiteGuardSquareInOneMove(TChessboard& node, int file, int rank) {
    TGuardSearch search{node, rank * 8 + file, file, rank};
    for (int s = 0; s < 64; ++s) {
        const uint8_t code = node.m_aBoard[s];
        if (!IsWhitePiece(code) || code == WK || s == search.t) continue;
        if (!(code == WP && search.PawnMovesAlongPin(s)) && IsPinnedAgainstWhiteKing(node, s & 7, s >> 3))
            continue;
        if (search.ManGuards(s) || search.Uncovers(s)) return 1;
    }
    return 0;
}

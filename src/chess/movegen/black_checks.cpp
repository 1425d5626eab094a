#include "chess/movegen/black_checks.h"

#include "chess/board/attacks.h"
#include "chess/board/castling.h"
#include "chess/board/knight_checks.h"
#include "chess/movegen/movegen_black.h"
#include "chess/predicates/move_lists/special_generators.h"

using board_geometry::Abs;
using board_geometry::LineIsClear;
using board_geometry::Sign;

namespace {

struct Writer {
    TMove* out;
    uint8_t count = 0;
    void Add(int from, int to, int promo = 0) {
        TMove& m = out[count++];
        m.from = uint8_t(from);
        m.to = uint8_t(to);
        m.promo = uint8_t(promo);
    }
};

// The geometry of the white king that every test below measures against.
struct KingView {
    const TChessboard& b;
    const uint8_t* a;
    int king, kf, kr;
    explicit KingView(const TChessboard& node)
        : b(node), a(node.m_aBoard), king(node.WhiteKingSquare()), kf(node.m_chWhiteKingFile),
          kr(node.m_chWhiteKingRank) {}
    bool OnDiagonal(int s) const { return s != king && Abs((s & 7) - kf) == Abs((s >> 3) - kr); }
    bool OnRankOrFile(int s) const { return s != king && ((s & 7) == kf || (s >> 3) == kr); }
    bool OnLine(int s) const { return OnDiagonal(s) || OnRankOrFile(s); }
    // Every square strictly between s and the king is empty (s on a line of the king).
    bool FreeToKing(int s) const { return LineIsClear(a, s, king); }
    // The same with `vacated` counted empty.
    bool FreeToKingWithout(int s, int vacated) const {
        int step = Sign(kr - (s >> 3)) * 8 + Sign(kf - (s & 7));
        for (int x = s + step; x != king; x += step)
            if (a[x] && x != vacated) return false;
        return true;
    }
};

// No node of the chain from the node up (each node that has a parent) was
// reached by a move starting on `square`.
bool ChainMoveStartedOn(const TChessboard& node, int square) {
    for (const TChessboard* n = &node; n->m_pPrev; n = n->m_pPrev)
        if (n->m_LastMove.from == square) return true;
    return false;
}

// Castling of the king on e8 whose rook, arriving on `rookTo`, checks down its file.
void CastlingChecks(const KingView& v, Writer& out) {
    const TChessboard& b = v.b;
    const uint8_t* a = v.a;
    if (b.m_chBlackCheck != -1) return;
    const TChessboard* root = RootNodeOf(b);
    struct Side {
        int corner, to, rookTo, between[3], nBetween, passed[2];
    };
    constexpr Side kSides[2] = {{63, 62, 61, {61, 62, 0}, 2, {61, 62}},
                                {56, 58, 59, {57, 58, 59}, 3, {59, 58}}};
    for (const Side& side : kSides) {
        if (a[side.corner] != BR) continue;
        bool empty = true;
        for (int i = 0; i < side.nBetween; ++i)
            empty = empty && !a[side.between[i]];
        if (!empty || root->m_aBoard[60] != BK || root->m_aBoard[side.corner] != BR) continue;
        if (ChainMoveStartedOn(b, 60) || ChainMoveStartedOn(b, side.corner)) continue;
        if (v.kf != (side.rookTo & 7) || !v.FreeToKing(side.rookTo)) continue;
        if (IsAttackedByWhite(b, side.passed[0] & 7, side.passed[0] >> 3) ||
            IsAttackedByWhite(b, side.passed[1] & 7, side.passed[1] >> 3))
            continue;
        out.Add(60, side.to);
    }
}

// The node's last move was a white pawn's double step onto `t`, a square
// beside the black pawn on `s` (rank 3).
bool WhiteDoubleStepBeside(const TChessboard& b, int s, int t) {
    const TMove& last = b.m_LastMove;
    return b.m_pPrev && (s >> 3) == 3 && last.to == t && last.from == t - 16 && b.m_aBoard[t] == WP &&
           (t >> 3) == 3 && Abs((t & 7) - (s & 7)) == 1;
}

// The line from the white king through the captured pawn on t, with t and the
// capturing pawn on s counted empty, ends on a black line piece of its kind.
bool EnPassantUncovers(const KingView& v, int s, int t) {
    bool diagonal = v.OnDiagonal(t), rank = (t >> 3) == v.kr;
    if (!diagonal && !rank) return false;
    int df = Sign((t & 7) - v.kf), dr = Sign((t >> 3) - v.kr);
    for (int f = v.kf + df, r = v.kr + dr; OnBoard(f, r); f += df, r += dr) {
        int x = r * 8 + f;
        if (!v.a[x] || x == t || x == s) continue;
        return diagonal ? IsBlackBishopOrQueen(v.a[x]) : IsBlackRookOrQueen(v.a[x]);
    }
    return false;
}

// The promotions of the pawn on s onto t that check the white king.
void PromotionChecks(const KingView& v, int s, int t, Writer& out) {
    const int tf = t & 7;
    bool orthogonal = (v.kr == 0 || v.kf == tf) && v.FreeToKingWithout(t, s);
    if (orthogonal) {
        out.Add(s, t, PROMO_QUEEN);
        out.Add(s, t, PROMO_ROOK);
    } else if (v.OnDiagonal(t) && v.FreeToKingWithout(t, s)) {
        out.Add(s, t, PROMO_QUEEN);
        out.Add(s, t, PROMO_BISHOP);
    }
    if (Abs(tf - v.kf) * v.kr == 2) out.Add(s, t, PROMO_KNIGHT);
}

void PawnChecks(const KingView& v, int s, Writer& out) {
    const uint8_t* a = v.a;
    const int f = s & 7, r = s >> 3, df = v.kf - f;
    for (int side = -1; side <= 1; side += 2)
        if (unsigned(f + side) < 8 && WhiteDoubleStepBeside(v.b, s, s + side) &&
            EnPassantUncovers(v, s, s + side))
            out.Add(s, s + side - 8);
    if (r - v.kr == 2) {
        if (Abs(df) == 1 && !a[s - 8]) {
            out.Add(s, s - 8);
            return;
        }
        if (df == 0) {
            if (f > 0 && IsWhitePiece(a[s - 9])) out.Add(s, s - 9);
            if (f < 7 && IsWhitePiece(a[s - 7])) out.Add(s, s - 7);
        }
        if (Abs(df) == 2 && IsWhitePiece(a[s - 8 + df / 2])) out.Add(s, s - 8 + df / 2);
        if (f < 7 && (df == 0 || df == 2) && WhiteDoubleStepBeside(v.b, s, s + 1)) out.Add(s, s - 7);
        if (f > 0 && (df == 0 || df == -2) && WhiteDoubleStepBeside(v.b, s, s - 1)) out.Add(s, s - 9);
    } else if (r == 6 && v.kr == 3 && Abs(df) == 1) {
        if (!a[s - 8] && !a[s - 16]) out.Add(s, s - 16);
    } else if (r == 1) {
        if (!a[f]) PromotionChecks(v, s, f, out);
        if (f < 7 && IsWhitePiece(a[f + 1])) PromotionChecks(v, s, f + 1, out);
        if (f > 0 && IsWhitePiece(a[f - 1])) PromotionChecks(v, s, f - 1, out);
    }
}

void BishopChecks(const KingView& v, int s, Writer& out) {
    const uint8_t* a = v.a;
    const int f = s & 7, r = s >> 3, df = v.kf - f, dr = v.kr - r;
    if (SquareColour(s) != SquareColour(v.king)) return;
    if (Abs(df) == Abs(dr)) {
        int x = board_geometry::FirstPieceOnRay(a, s, Sign(df), Sign(dr));
        if (x >= 0 && x != v.king && IsWhitePiece(a[x]) && v.FreeToKing(x)) out.Add(s, x);
        return;
    }
    int rays[2][2];
    if (Abs(df) > Abs(dr))
        rays[0][0] = rays[1][0] = Sign(df), rays[0][1] = -1, rays[1][1] = 1;
    else
        rays[0][1] = rays[1][1] = Sign(dr), rays[0][0] = -1, rays[1][0] = 1;
    for (const auto& d : rays) {
        for (int x = f + d[0], y = r + d[1]; OnBoard(x, y); x += d[0], y += d[1]) {
            int t = y * 8 + x;
            if (IsBlackPiece(a[t])) break;
            if (v.OnDiagonal(t)) {
                if (v.FreeToKing(t)) out.Add(s, t);
                break;
            }
            if (a[t]) break;
        }
    }
}

void RookChecks(const KingView& v, int s, Writer& out) {
    const uint8_t* a = v.a;
    const int f = s & 7, r = s >> 3;
    if (f == v.kf || r == v.kr) {
        int x = board_geometry::FirstPieceOnRay(a, s, Sign(v.kf - f), Sign(v.kr - r));
        if (x >= 0 && x != v.king && IsWhitePiece(a[x]) && v.FreeToKing(x)) out.Add(s, x);
        return;
    }
    for (int t : {v.kr * 8 + f, r * 8 + v.kf})
        if (!IsBlackPiece(a[t]) && LineIsClear(a, s, t) && v.FreeToKing(t)) out.Add(s, t);
}

void QueenChecks(const KingView& v, int s, Writer& out) {
    const uint8_t* a = v.a;
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr) {
            if (!df && !dr) continue;
            for (int x = (s & 7) + df, y = (s >> 3) + dr; OnBoard(x, y); x += df, y += dr) {
                int t = y * 8 + x;
                if (IsBlackPiece(a[t])) break;
                if (v.OnLine(t) && v.FreeToKing(t)) out.Add(s, t);
                if (a[t]) break;
            }
        }
}

void KnightChecks(const KingView& v, int s, Writer& out) {
    int c[2][2];
    for (int i = 0, n = KnightCheckSquares(s & 7, s >> 3, v.kf, v.kr, c); i < n; ++i)
        if (OnBoard(c[i][0], c[i][1]) && !IsBlackPiece(v.a[c[i][1] * 8 + c[i][0]]))
            out.Add(s, c[i][1] * 8 + c[i][0]);
}

// The moves of a piece standing between the white king and a black line piece
// of the matching kind, which give check by leaving the line.
void UncoveringMoves(const KingView& v, int s, uint8_t code, Writer& out) {
    const bool diagonal = v.OnDiagonal(s);
    if (!diagonal && !v.OnRankOrFile(s)) return;
    if (code == (diagonal ? BB : BR) || !v.FreeToKing(s)) return;
    const int f = s & 7, r = s >> 3;
    int behind = board_geometry::FirstPieceOnRay(v.a, s, Sign(f - v.kf), Sign(r - v.kr));
    if (behind < 0 || !(diagonal ? IsBlackBishopOrQueen(v.a[behind]) : IsBlackRookOrQueen(v.a[behind])))
        return;
    TMove* list = out.out + out.count;
    uint8_t n = 0;
    switch (code) {
    case BK:
        n = GenerateBlackKingDiscoveringMoves(v.b, f, r, list);
        break;
    case BP:
        n = GenerateBlackPawnDiscoveringMoves(v.b, f, r, list);
        break;
    case BR:
        n = GenerateBlackRookLineMoves(v.b, s, list);
        break;
    case BB:
        n = GenerateBlackBishopLineMoves(v.b, s, list);
        break;
    case BN:
        n = GenerateBlackKnightMoves(v.b, f, r, list);
        break;
    default:
        break;
    }
    out.count = uint8_t(out.count + n);
}

} // namespace

uint8_t GenerateBlackCheckingMoves(const TChessboard& node, TMove* out) {
    KingView v(node);
    Writer w{out};
    for (int s = 0; s < 64; ++s) {
        const uint8_t code = v.a[s];
        switch (code) {
        case BK:
            if (s == 60) CastlingChecks(v, w);
            break;
        case BP:
            PawnChecks(v, s, w);
            break;
        case BB:
            BishopChecks(v, s, w);
            break;
        case BR:
            RookChecks(v, s, w);
            break;
        case BQ:
            QueenChecks(v, s, w);
            continue;
        case BN:
            KnightChecks(v, s, w);
            break;
        default:
            continue;
        }
        UncoveringMoves(v, s, code, w);
    }
    return w.count;
}

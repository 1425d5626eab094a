#include "chess/predicates/checks/white_checks.h"

#include "chess/board/attacks.h"
#include "chess/board/castling.h"
#include "chess/board/knight_checks.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/kings/king_moves_off_line.h"

namespace {

using board_geometry::Abs;
using board_geometry::Sign;

struct TCheckScan {
    const TChessboard& node;
    const uint8_t* a;
    TMove* moves;
    uint8_t n;
    int bk, bf, br;

    void Add(int from, int to, int promo = 0) {
        moves[n].from = uint8_t(from);
        moves[n].to = uint8_t(to);
        moves[n].promo = uint8_t(promo);
        ++n;
    }

    // Squares strictly between s and t (on one line) are empty; `vacated` counts as empty.
    bool Clear(int s, int t, int vacated = -1) const {
        int step = Sign(RankOf(t) - RankOf(s)) * 8 + Sign(FileOf(t) - FileOf(s));
        for (int q = s + step; q != t; q += step)
            if (a[q] && q != vacated) return false;
        return true;
    }
    bool OnDiagonalWithKing(int s) const {
        int df = FileOf(s) - bf, dr = RankOf(s) - br;
        return df != 0 && Abs(df) == Abs(dr);
    }

    void King(int s);
    void Pawn(int s);
    void Knight(int s);
    void Bishop(int s);
    void Rook(int s);
    void Queen(int s);
    void Discovered(int s, uint8_t code, uint8_t firstDirect);
};

void TCheckScan::King(int s) {
    // Castling only, when the rook then checks along the file it lands on.
    if (s != 4 || a[4] != WK || node.m_chWhiteCheck != -1) return;
    if (bf == 5 && a[7] == WR && !a[5] && !a[6] && CastlingRightKept(node, 4, 7) && Clear(5, bk) &&
        !IsSquareAttackedByBlack(node, 6, 0) && !IsSquareAttackedByBlack(node, 5, 0))
        Add(4, 6);
    if (bf == 3 && a[0] == WR && !a[1] && !a[2] && !a[3] && CastlingRightKept(node, 4, 0) && Clear(3, bk) &&
        !IsSquareAttackedByBlack(node, 3, 0) && !IsSquareAttackedByBlack(node, 2, 0))
        Add(4, 2);
}

void TCheckScan::Pawn(int s) {
    const int d = FileOf(s), r = RankOf(s), df = Abs(bf - d);
    // The black pawn that has just made a double step beside this pawn, or -1.
    int doubleStepper = -1;
    if (r == 4 && node.m_pPrev) {
        const TMove& m = node.m_LastMove;
        if (RankOf(m.to) == 4 && m.from == m.to + 16 && Abs(FileOf(m.to) - d) == 1 && (a[m.to] & BP) == BP &&
            (a[m.to] & COLOUR_MASK) == BLACK)
            doubleStepper = m.to;
    }
    // En passant that opens a line to the black king through the taken pawn's square.
    if (doubleStepper >= 0) {
        int x = doubleStepper;
        bool diagonal = OnDiagonalWithKing(x), rankLine = RankOf(x) == br && x != bk;
        if (diagonal || rankLine) {
            int stepF = Sign(FileOf(x) - bf), stepR = Sign(RankOf(x) - br);
            int f = bf, q = br;
            for (;;) {
                f += stepF;
                q += stepR;
                if (!OnBoard(f, q)) break;
                int sq = SquareOf(f, q);
                if (sq == x || sq == s || !a[sq]) continue;
                uint8_t c = a[sq];
                if ((diagonal && IsWhiteBishopOrQueen(c)) || (rankLine && IsWhiteRookOrQueen(c)))
                    Add(s, x + 8);
                break;
            }
        }
    }
    if (br == r + 2) {
        if (df == 1 && !a[s + 8]) {
            Add(s, s + 8);
            return;
        }
        auto blackAt = [&](int f) { return OnBoard(f, r + 1) && IsBlackPiece(a[SquareOf(f, r + 1)]); };
        if (bf == d) {
            if (blackAt(d - 1)) Add(s, SquareOf(d - 1, r + 1));
            if (blackAt(d + 1)) Add(s, SquareOf(d + 1, r + 1));
        } else if (df == 2) {
            int mid = (d + bf) / 2;
            if (blackAt(mid)) Add(s, SquareOf(mid, r + 1));
        }
        if (doubleStepper >= 0) {
            int ef = FileOf(doubleStepper);
            if (ef == d + 1 && (bf == d || bf == d + 2)) Add(s, doubleStepper + 8);
            if (ef == d - 1 && (bf == d || bf == d - 2)) Add(s, doubleStepper + 8);
        }
    }
    if (r == 1 && br == 4 && df == 1 && !a[s + 8] && !a[s + 16]) Add(s, s + 16);
    if (r == 6) {
        int targets[3], count = 0;
        if (!a[s + 8]) targets[count++] = s + 8;
        if (d < 7 && IsBlackPiece(a[s + 9]) && s + 9 != bk) targets[count++] = s + 9;
        if (d > 0 && IsBlackPiece(a[s + 7]) && s + 7 != bk) targets[count++] = s + 7;
        for (int k = 0; k < count; ++k) {
            int t = targets[k], tf = FileOf(t);
            if (br == 7 && Clear(t, bk, s)) {
                Add(s, t, PROMO_QUEEN);
                Add(s, t, PROMO_ROOK);
            } else if (bf == tf && Clear(t, bk, s)) {
                Add(s, t, PROMO_QUEEN);
                Add(s, t, PROMO_ROOK);
            } else if (OnDiagonalWithKing(t) && Clear(t, bk, s)) {
                Add(s, t, PROMO_QUEEN);
                Add(s, t, PROMO_BISHOP);
            }
            int kdf = Abs(tf - bf), kdr = Abs(7 - br);
            if ((kdf == 1 && kdr == 2) || (kdf == 2 && kdr == 1)) Add(s, t, PROMO_KNIGHT);
        }
    }
}

void TCheckScan::Knight(int s) {
    int c[2][2];
    for (int k = 0, count = KnightCheckSquares(FileOf(s), RankOf(s), bf, br, c); k < count; ++k) {
        int f = c[k][0], r = c[k][1];
        if (!OnBoard(f, r) || IsWhitePiece(a[SquareOf(f, r)])) continue;
        Add(s, SquareOf(f, r));
    }
}

void TCheckScan::Bishop(int s) {
    if (SquareColour(s) != SquareColour(bk)) return;
    const int f0 = FileOf(s), r0 = RankOf(s), df = Abs(bf - f0), dr = Abs(br - r0);
    if (df == dr) {
        int step = Sign(br - r0) * 8 + Sign(bf - f0);
        int q = s + step;
        while (q != bk && !a[q])
            q += step;
        if (q != bk && IsBlackPiece(a[q]) && Clear(q, bk)) Add(s, q);
        return;
    }
    int dirs[2][2];
    if (df > dr) {
        int sx = Sign(bf - f0);
        dirs[0][0] = sx, dirs[0][1] = -1, dirs[1][0] = sx, dirs[1][1] = 1;
    } else {
        int sy = Sign(br - r0);
        dirs[0][0] = -1, dirs[0][1] = sy, dirs[1][0] = 1, dirs[1][1] = sy;
    }
    for (const auto& dir : dirs) {
        int f = f0, r = r0;
        for (;;) {
            f += dir[0];
            r += dir[1];
            if (!OnBoard(f, r)) break;
            int q = SquareOf(f, r);
            if (IsWhitePiece(a[q])) break;
            if (OnDiagonalWithKing(q)) {
                if (Clear(q, bk)) Add(s, q);
                break;
            }
            if (a[q]) break;
        }
    }
}

void TCheckScan::Rook(int s) {
    const int f0 = FileOf(s), r0 = RankOf(s);
    if (f0 == bf || r0 == br) {
        int step = Sign(br - r0) * 8 + Sign(bf - f0);
        int q = s + step;
        while (q != bk && !a[q])
            q += step;
        if (q != bk && IsBlackPiece(a[q]) && Clear(q, bk)) Add(s, q);
        return;
    }
    const int candidates[2] = {SquareOf(f0, br), SquareOf(bf, r0)};
    for (int c : candidates)
        if (Clear(s, c) && !IsWhitePiece(a[c]) && Clear(c, bk)) Add(s, c);
}

void TCheckScan::Queen(int s) {
    static constexpr int8_t kRays[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1},
                                           {0, 1},   {1, -1}, {1, 0},  {1, 1}};
    for (const auto& ray : kRays) {
        int f = FileOf(s), r = RankOf(s);
        for (;;) {
            f += ray[0];
            r += ray[1];
            if (!OnBoard(f, r)) break;
            int q = SquareOf(f, r);
            if (IsWhitePiece(a[q]) || q == bk) break;
            if ((f == bf || r == br || OnDiagonalWithKing(q)) && Clear(q, bk)) Add(s, q);
            if (a[q]) break;
        }
    }
}

void TCheckScan::Discovered(int s, uint8_t code, uint8_t firstDirect) {
    const int f0 = FileOf(s), r0 = RankOf(s);
    const bool straight = f0 == bf || r0 == br;
    const bool diagonal = !straight && Abs(f0 - bf) == Abs(r0 - br);
    if (!straight && !diagonal) return;
    const uint8_t kind = code & KIND_MASK;
    if ((diagonal && kind == BISHOP) || (straight && kind == ROOK)) return;
    if (!Clear(s, bk)) return;
    int behind = board_geometry::FirstPieceOnRay(a, s, Sign(f0 - bf), Sign(r0 - br));
    if (behind < 0) return;
    uint8_t c = a[behind];
    if (!(diagonal ? IsWhiteBishopOrQueen(c) : IsWhiteRookOrQueen(c))) return;
    TMove* start = moves + n;
    uint8_t added = 0;
    switch (kind) {
    case KING:
        added = GenerateWhiteKingMovesOffLine(node, f0, r0, start);
        break;
    case PAWN:
        added = GenerateWhitePawnMovesNearKing(node, f0, r0, start);
        break;
    case ROOK:
        added = GenerateRookLineMoves(node, s, start);
        break;
    case BISHOP:
        added = GenerateBishopLineMoves(node, s, start);
        break;
    case KNIGHT:
        added = GenerateKnightMoves(node, f0, r0, start);
        break;
    default:
        return;
    }
    // A move that checks directly as well keeps its direct-check place.
    uint8_t kept = 0;
    for (uint8_t i = 0; i < added; ++i) {
        bool twin = false;
        for (uint8_t j = firstDirect; j < n && !twin; ++j)
            twin = IsSameMove(moves[j], start[i]);
        if (twin) continue;
        if (kept != i) {
            start[kept].from = start[i].from;
            start[kept].to = start[i].to;
            start[kept].promo = start[i].promo;
        }
        ++kept;
    }
    n = uint8_t(n + kept);
}

// The direct checks of the white man on `s`, then its discovered ones.
void ScanPiece(TCheckScan& scan, int s) {
    const uint8_t code = scan.node.m_aBoard[s];
    if (!IsWhitePiece(code)) return;
    const uint8_t first = scan.n;
    switch (code & KIND_MASK) {
    case KING:
        scan.King(s);
        break;
    case PAWN:
        scan.Pawn(s);
        break;
    case KNIGHT:
        scan.Knight(s);
        break;
    case BISHOP:
        scan.Bishop(s);
        break;
    case ROOK:
        scan.Rook(s);
        break;
    case QUEEN:
        scan.Queen(s);
        break;
    default:
        break;
    }
    if ((code & KIND_MASK) != QUEEN) scan.Discovered(s, code, first);
}

} // namespace

uint8_t GenerateWhiteChecks(const TChessboard& node, TMove* moves) {
    const int bk = node.BlackKingSquare();
    TCheckScan scan{node, node.m_aBoard, moves, 0, bk, node.m_chBlackKingFile, node.m_chBlackKingRank};
    for (int s = 0; s < 64; ++s)
        ScanPiece(scan, s);
    return scan.n;
}

uint8_t GenerateWhitePieceChecks(const TChessboard& node, int square, TMove* moves) {
    const int bk = node.BlackKingSquare();
    TCheckScan scan{node, node.m_aBoard, moves, 0, bk, node.m_chBlackKingFile, node.m_chBlackKingRank};
    ScanPiece(scan, square);
    return scan.n;
}

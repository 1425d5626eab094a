#include "chess/predicates/checks/black_checking_moves.h"

#include "chess/board/attacks.h"
#include "chess/board/castling.h"
#include "chess/board/lines.h"
#include "chess/predicates/checks/line_pin_tests.h"
#include "chess/predicates/checks/move_direction.h"
#include "chess/predicates/mobility/piece_mobility.h"
#include "chess/queries/square_finders.h"

using board_geometry::Abs;
using board_geometry::LineIsClear;
using board_geometry::Sign;

namespace {

constexpr int E8 = 60, A8 = 56, H8 = 63;

// s and t share a rank, file or diagonal (and differ).
bool OnLine(int s, int t) {
    if (s == t) return false;
    const int df = FileOf(t) - FileOf(s), dr = RankOf(t) - RankOf(s);
    return df == 0 || dr == 0 || Abs(df) == Abs(dr);
}

// s shares a line with t and every square strictly between them is empty.
bool Sees(const uint8_t* a, int s, int t) {
    return OnLine(s, t) && LineIsClear(a, s, t);
}
bool SeesOrthogonally(const uint8_t* a, int s, int t) {
    return s != t && (FileOf(s) == FileOf(t) || RankOf(s) == RankOf(t)) && LineIsClear(a, s, t);
}
bool SeesDiagonally(const uint8_t* a, int s, int t) {
    return s != t && Abs(FileOf(s) - FileOf(t)) == Abs(RankOf(s) - RankOf(t)) && LineIsClear(a, s, t);
}

// The black move from -> to keeps the black king covered (the pin test).
bool Legal(const TChessboard& b, int from, int to) {
    return !MoveExposesBlackKing(b, FileOf(from), RankOf(from), FileOf(to), RankOf(to));
}

// A black man of kind `code` standing on `square` checks the white king on `king`.
bool ChecksFrom(const uint8_t* a, uint8_t code, int square, int king) {
    switch (code & KIND_MASK) {
    case PAWN:
        return RankOf(king) == RankOf(square) - 1 && Abs(FileOf(king) - FileOf(square)) == 1;
    case BISHOP:
        return SeesDiagonally(a, square, king);
    case ROOK:
        return SeesOrthogonally(a, square, king);
    case QUEEN:
        return Sees(a, square, king);
    case KNIGHT:
        return Abs(FileOf(king) - FileOf(square)) * Abs(RankOf(king) - RankOf(square)) == 2;
    default:
        return false;
    }
}

// A black pawn reaching the first rank on `square` checks as a queen or a knight.
bool PromotionChecksFrom(const uint8_t* a, int square, int king) {
    return Sees(a, square, king) ||
           Abs(FileOf(king) - FileOf(square)) * Abs(RankOf(king) - RankOf(square)) == 2;
}

// The man on `square` moving to `target` checks the white king from there.
bool MoveChecksDirectly(uint8_t* a, int square, int target, int king) {
    const uint8_t code = a[square];
    if (IsBlackPawnCode(code) && RankOf(target) == 0) {
        // The new piece may check over the square the pawn has just left.
        a[square] = EMPTY;
        const bool checks = PromotionChecksFrom(a, target, king);
        a[square] = code;
        return checks;
    }
    return ChecksFrom(a, code, target, king);
}

// The man on `square` sees the white king, and the first man beyond it, away
// from the king, is a black line piece that moves along that line.
bool ScreensBlackLinePiece(const TChessboard& b, int square, int king) {
    if (!Sees(b.m_aBoard, square, king)) return false;
    const int sf = Sign(FileOf(square) - FileOf(king)), sr = Sign(RankOf(square) - RankOf(king));
    if (sf == 0 || sr == 0) return IsRookLineFromSquare(b, FileOf(square), RankOf(square), sf, sr) != 0;
    return IsBishopLineFromSquare(b, FileOf(square), RankOf(square), sf, sr) != 0;
}

bool BishopCanCheck(const TChessboard& b, int s, int king) {
    const uint8_t* a = b.m_aBoard;
    const int bf = FileOf(s), br = RankOf(s), kf = FileOf(king), kr = RankOf(king);
    if (Abs(bf - kf) == Abs(br - kr)) {
        // Only by taking the one white man that stands between.
        const int between = board_geometry::OnlyPieceBetween(a, s, king);
        return between >= 0 && IsWhitePiece(a[between]) && Legal(b, s, between);
    }
    if ((Abs(bf - kf) - Abs(br - kr)) & 1) return false;
    // The squares on a diagonal of both: bishop's rising with king's falling and the reverse.
    const int riseB = bf - br, fallB = bf + br, riseK = kf - kr, fallK = kf + kr;
    const int cand[2][2] = {{(riseB + fallK) / 2, (fallK - riseB) / 2},
                            {(riseK + fallB) / 2, (fallB - riseK) / 2}};
    for (const auto& c : cand) {
        if (!OnBoard(c[0], c[1])) continue;
        const int t = SquareOf(c[0], c[1]);
        if (t == s || IsBlackPiece(a[t])) continue;
        if (LineIsClear(a, s, t) && SeesDiagonally(a, t, king) && Legal(b, s, t)) return true;
    }
    return false;
}

bool RookCanCheck(const TChessboard& b, int s, int king) {
    const uint8_t* a = b.m_aBoard;
    const int rf = FileOf(s), rr = RankOf(s), kf = FileOf(king), kr = RankOf(king);
    if (rf == kf || rr == kr) {
        const int between = board_geometry::OnlyPieceBetween(a, s, king);
        return between >= 0 && IsWhitePiece(a[between]) && Legal(b, s, between);
    }
    for (int t : {SquareOf(rf, kr), SquareOf(kf, rr)})
        if (!IsBlackPiece(a[t]) && LineIsClear(a, t, king) && LineIsClear(a, s, t) && Legal(b, s, t))
            return true;
    return false;
}

bool KnightCanCheck(const TChessboard& b, int s, int king) {
    const uint8_t* a = b.m_aBoard;
    const int8_t* jumps = KnightJumps(s);
    for (int k = 0, m = KnightJumpCount(s); k < m; ++k) {
        const int t = s + jumps[k];
        if (IsBlackPiece(a[t])) continue;
        if (Abs(FileOf(t) - FileOf(king)) * Abs(RankOf(t) - RankOf(king)) == 2 && Legal(b, s, t)) return true;
    }
    return false;
}

bool PieceCanCheckDirectly(const TChessboard& b, int s, int king) {
    switch (b.m_aBoard[s]) {
    case BB:
        return BishopCanCheck(b, s, king);
    case BR:
        return RookCanCheck(b, s, king);
    case BQ:
        return CanBlackQueenGiveCheck(b, s);
    case BN:
        return KnightCanCheck(b, s, king);
    default:
        return false;
    }
}

// The white pawn of the node's last move has just made its double step onto `square`.
bool WhitePawnJustDoubleStepped(const TChessboard& b, int square) {
    return b.m_pPrev && b.m_LastMove.to == square && b.m_aBoard[square] == WP &&
           b.m_LastMove.to - b.m_LastMove.from == 16;
}

// The en-passant capture from `from` of the white pawn on `captured`, played
// for a moment, leaves the black king safe.
bool EnPassantLegal(TChessboard& b, int from, int captured) {
    return !IsOnLineToBlackKing(b, FileOf(from), RankOf(from), FileOf(captured), 2, captured);
}

// Pawn moves onto the squares diagonally in front of the white king.
bool PawnChecksNextToKing(const TChessboard& b, int king) {
    const uint8_t* a = b.m_aBoard;
    const int kf = FileOf(king), kr = RankOf(king);
    if (kr > 4 || !b.m_aPieceCounts[CNT_BP]) return false;
    for (int side = -1; side <= 1; side += 2) {
        const int sf = kf + side;
        if (sf < 0 || sf > 7) continue;
        const int s = SquareOf(sf, kr + 1);
        if (IsWhitePiece(a[s])) {
            for (int from : {sf > 0 ? SquareOf(sf - 1, kr + 2) : -1, sf < 7 ? SquareOf(sf + 1, kr + 2) : -1})
                if (from >= 0 && IsBlackPawnCode(a[from]) && Legal(b, from, s)) return true;
        } else if (!a[s]) {
            const int above = SquareOf(sf, kr + 2);
            if (a[above] == BP && Legal(b, above, s)) return true;
            if (kr == 3 && !a[above] && a[SquareOf(sf, 6)] == BP && Legal(b, SquareOf(sf, 6), s)) return true;
        }
    }
    return false;
}

// En passant onto a square diagonally in front of a white king on rank 1.
bool EnPassantChecksNextToKing(TChessboard& b, int king) {
    const int t = b.m_LastMove.to;
    if (RankOf(king) != 1 || !WhitePawnJustDoubleStepped(b, t) || Abs(FileOf(t) - FileOf(king)) != 1)
        return false;
    for (int side = -1; side <= 1; side += 2) {
        const int f = FileOf(t) + side;
        if (f < 0 || f > 7) continue;
        const int from = SquareOf(f, 3);
        if (IsBlackPawnCode(b.m_aBoard[from]) && EnPassantLegal(b, from, t)) return true;
    }
    return false;
}

// A black pawn on the second rank promotes with check.
bool PromotionGivesCheck(const TChessboard& cb, int s, int king) {
    TChessboard& b = const_cast<TChessboard&>(cb); // the pawn is lifted for the look and put back
    uint8_t* a = b.m_aBoard;
    const int f = FileOf(s), kf = FileOf(king), kr = RankOf(king);
    const uint8_t pawn = a[s];
    a[s] = EMPTY;
    bool found = false;
    for (int side = 0; side <= 2 && !found; ++side) {
        const int tf = side == 0 ? f : side == 1 ? f - 1 : f + 1;
        if (tf < 0 || tf > 7) continue;
        const int t = tf;
        if (side == 0 ? (a[t] != EMPTY || pawn != BP) : !IsWhitePiece(a[t])) continue;
        const bool checks = Sees(a, t, king) || ((kr == 1 || kr == 2) && Abs(tf - kf) * kr == 2);
        if (!checks) continue;
        a[s] = pawn;
        found = Legal(b, s, t);
        a[s] = EMPTY;
    }
    a[s] = pawn;
    return found;
}

// Castling gives check through the rook.
bool CastlingGivesCheck(const TChessboard& b, int king) {
    const uint8_t* a = b.m_aBoard;
    if (a[E8] != BK || b.m_chBlackCheck != -1) return false;
    auto usable = [&](int corner, int first, int last, int passed1, int passed2) {
        if (a[corner] != BR || !CastlingRightKept(b, E8, corner)) return false;
        for (int q = first; q <= last; ++q)
            if (a[q]) return false;
        return !IsAttackedByWhite(b, FileOf(passed1), 7) && !IsAttackedByWhite(b, FileOf(passed2), 7);
    };
    const bool queenside = usable(A8, A8 + 1, E8 - 1, 58, 59);
    const bool kingside = usable(H8, E8 + 1, H8 - 1, 61, 62);
    if (!queenside && !kingside) return false;
    const int kf = FileOf(king), kr = RankOf(king);
    if (kr == 7) return Sees(a, E8, king);
    if (queenside && kf == 3 && LineIsClear(a, 59, king)) return true;
    if (kingside && kf == 5 && LineIsClear(a, 61, king)) return true;
    return false;
}

// The test for the black man on s.
bool ManGivesCheck(TChessboard& b, int s, int king) {
    const uint8_t* a = b.m_aBoard;
    const uint8_t code = a[s];
    const int f = FileOf(s), r = RankOf(s);
    if (IsBlackPawnCode(code) && r == 1 && PromotionGivesCheck(b, s, king)) return true;
    if (PieceCanCheckDirectly(b, s, king)) return true;
    if (code != BQ && ScreensBlackLinePiece(b, s, king)) {
        const int sf = Sign(FileOf(king) - f), sr = Sign(RankOf(king) - r);
        if (BlackPieceHasMoveExceptDirection(b, f, r, sf, sr)) return true;
    }
    if (IsBlackPawnCode(code) && r == 3 && b.m_pPrev) {
        const int t = b.m_LastMove.to;
        if (RankOf(t) == 3 && Abs(FileOf(t) - f) == 1 && WhitePawnJustDoubleStepped(b, t) &&
            IsEnPassantDiscoveredCheck(b, f, r) && EnPassantLegal(b, s, t))
            return true;
    }
    if (code == BK && s == E8 && CastlingGivesCheck(b, king)) return true;
    return false;
}

// The black man moving from `from` to `to` checks: directly from `to`, or by
// leaving the line on which it screened a black line piece from the king.
bool EvasionChecks(TChessboard& b, int from, int to, int king) {
    uint8_t* a = b.m_aBoard;
    if (a[from] != BK && MoveChecksDirectly(a, from, to, king)) return true;
    if (!ScreensBlackLinePiece(b, from, king)) return false;
    const TMove move{uint8_t(from), uint8_t(to), 0, 0};
    return !IsMoveOnLine(move, Sign(FileOf(king) - FileOf(from)), Sign(RankOf(king) - RankOf(from)));
}

} // namespace

bool CanBlackQueenGiveCheck(const TChessboard& b, int s) {
    const uint8_t* a = b.m_aBoard;
    const int king = b.WhiteKingSquare();
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr) {
            if (df == 0 && dr == 0) continue;
            for (int f = FileOf(s) + df, r = RankOf(s) + dr; OnBoard(f, r); f += df, r += dr) {
                const int t = SquareOf(f, r);
                if (!a[t]) {
                    if (Sees(a, t, king) && Legal(b, s, t)) return true;
                    continue;
                }
                if (IsWhitePiece(a[t]) && Sees(a, t, king) && Legal(b, s, t)) return true;
                break;
            }
        }
    return false;
}

bool BlackPieceCanGiveCheck(const TChessboard& b) {
    const uint8_t* n = b.m_aPieceCounts;
    if (n[CNT_BQ] + n[CNT_BR] + n[CNT_BB] + n[CNT_BN] == 0) return false;
    const int king = b.WhiteKingSquare();
    for (int s = 0; s < 64; ++s)
        if (PieceCanCheckDirectly(b, s, king)) return true;
    return false;
}

bool IsEnPassantDiscoveredCheck(TChessboard& b, int file, int rank) {
    uint8_t* a = b.m_aBoard;
    const int king = b.WhiteKingSquare(), s = SquareOf(file, rank), t = b.m_LastMove.to;
    const int landing = SquareOf(FileOf(t), 2);
    const int kf = FileOf(king), kr = RankOf(king);
    auto blackLinePieceBeyond = [&](int from, int df, int dr) {
        const int q = board_geometry::FirstPieceOnRay(a, from, df, dr);
        if (q < 0) return false;
        return (df == 0 || dr == 0) ? IsBlackRookOrQueen(a[q]) : IsBlackBishopOrQueen(a[q]);
    };
    if (kr == RankOf(s)) {
        const uint8_t captured = a[t];
        a[t] = EMPTY;
        bool found = false;
        if (Sees(a, king, s)) {
            const int far = Abs(FileOf(t) - kf) > Abs(file - kf) ? t : s;
            found = blackLinePieceBeyond(far, Sign(FileOf(far) - kf), 0);
        }
        a[t] = captured;
        if (found) return true;
    }
    if (kf == file && Sees(a, king, s) && blackLinePieceBeyond(s, 0, Sign(rank - kr))) return true;
    if (Abs(file - kf) == Abs(rank - kr) && king != s) {
        // The capturing pawn lands on `landing` and stays there for the whole look:
        // on the diagonal, before or beyond its old square, it closes the line again.
        const uint8_t before = a[landing];
        a[landing] = BP;
        const bool found = Sees(a, king, s) && blackLinePieceBeyond(s, Sign(file - kf), Sign(rank - kr));
        a[landing] = before;
        if (found) return true;
    }
    if (Abs(FileOf(t) - kf) == Abs(RankOf(t) - kr) && king != t && Sees(a, king, t) &&
        blackLinePieceBeyond(t, Sign(FileOf(t) - kf), Sign(RankOf(t) - kr)))
        return true;
    return false;
}

bool BlackHasCheckingMove(TChessboard& b) {
    if (b.m_chBlackCheck != -1) return BlackEvasionGivesCheck(b);
    const int king = b.WhiteKingSquare();
    if (PawnChecksNextToKing(b, king)) return true;
    if (EnPassantChecksNextToKing(b, king)) return true;
    for (int s = 0; s < 64; ++s)
        if (IsBlackPiece(b.m_aBoard[s]) && ManGivesCheck(b, s, king)) return true;
    return false;
}

bool BlackEvasionGivesCheck(TChessboard& b) {
    const uint8_t* a = b.m_aBoard;
    const int king = b.WhiteKingSquare(), own = b.BlackKingSquare();
    const int check = b.m_chBlackCheck;
    if (check >= 0 && check < 64) {
        const int cf = FileOf(check), cr = RankOf(check);
        uint8_t found[32];
        const uint8_t n = FindBlackAttackersOfSquare(b, cf, cr, found);
        for (uint8_t i = 0; i < n; ++i) {
            if (found[i] >= 64) continue;
            const int from = found[i];
            // The king may take only a checker that White does not guard.
            if (from == own && IsAttackedByWhiteWithout(b, cf, cr, own)) continue;
            if (EvasionChecks(b, from, check, king)) return true;
        }
        if (cr == 3 && WhitePawnJustDoubleStepped(b, check)) {
            for (int side = -1; side <= 1; side += 2) {
                const int f = cf + side;
                if (f < 0 || f > 7) continue;
                const int from = SquareOf(f, 3);
                if (!IsBlackPawnCode(a[from]) || !EnPassantLegal(b, from, check)) continue;
                if ((RankOf(king) == 1 && Abs(FileOf(king) - cf) == 1) || IsEnPassantDiscoveredCheck(b, f, 3))
                    return true;
            }
        }
        if (IsLinePiece(a[check])) {
            const int step = Sign(cr - RankOf(own)) * 8 + Sign(cf - FileOf(own));
            for (int q = own + step; q != check; q += step) {
                uint8_t pairs[32];
                const uint8_t m = FindBlackBlockersOfSquare(b, FileOf(q), RankOf(q), pairs);
                for (uint8_t i = 0; i < m; ++i)
                    if (EvasionChecks(b, SquareOf(pairs[2 * i], pairs[2 * i + 1]), q, king)) return true;
            }
        }
    }
    // Single or double check: a king step off the line between the kings
    // uncovers a black line piece behind the black king.
    if (!ScreensBlackLinePiece(b, own, king)) return false;
    return BlackPieceHasMoveExceptDirection(b, FileOf(own), RankOf(own), Sign(FileOf(king) - FileOf(own)),
                               Sign(RankOf(king) - RankOf(own))) != 0;
}

#include "chess/queries/reach_lines.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/lines.h"
#include "chess/movegen/legality.h"
#include "chess/queries/square_geometry.h"

using board_geometry::Abs;
using board_geometry::LineIsClear;
using board_geometry::OnSameDiagonal;
using board_geometry::OnSameRankOrFile;

namespace {

// The white king stands next to the square and, lifted, leaves it unattacked by Black.
bool KingMayStepTo(TChessboard& b, int square) {
    const int king = b.WhiteKingSquare();
    if (king > 63 || KingDistance(king, square) != 1) return false;
    const uint8_t code = b.m_aBoard[king];
    b.m_aBoard[king] = 0;
    const bool attacked = IsSquareAttackedByBlack(b, square & 7, square >> 3) != 0;
    b.m_aBoard[king] = code;
    return !attacked;
}

void AddPawnMove(TMove* moves, int& n, int from, int to) {
    if ((to >> 3) == 7) {
        for (const uint8_t kind : {PROMO_QUEEN, PROMO_ROOK, PROMO_BISHOP, PROMO_KNIGHT})
            moves[n++] = TMove{uint8_t(from), uint8_t(to), kind, 0};
    } else {
        moves[n++] = TMove{uint8_t(from), uint8_t(to), PROMO_NONE, 0};
    }
}

bool WriteSquare(int square, uint8_t* out) {
    out[0] = uint8_t(square & 7);
    out[1] = uint8_t(square >> 3);
    return true;
}

bool KnightJumpApart(int a, int b) {
    if (a > 63 || b > 63) return false;
    return Abs(FileOf(a) - FileOf(b)) * Abs(RankOf(a) - RankOf(b)) == 2;
}

bool OnLineClear(const uint8_t* a, int from, int to, bool straight, bool diagonal) {
    if (from > 63 || from == to) return false;
    const bool line = (straight && OnSameRankOrFile(from, to)) || (diagonal && OnSameDiagonal(from, to));
    return line && LineIsClear(a, from, to);
}

// A white pawn on `square` can step off a line that runs (df, dr) through it.
bool WhitePawnLeavesLine(const TChessboard& b, int square, int df, int dr) {
    const int f = FileOf(square), r = RankOf(square);
    if (r >= 7) return false;
    auto blackAt = [&](int ff) { return ff >= 0 && ff < 8 && IsBlackPiece(b.m_aBoard[SquareOf(ff, r + 1)]); };
    const bool push = !b.m_aBoard[square + 8];
    if (df == 0) return blackAt(f - 1) || blackAt(f + 1);     // a file: only a capture
    if (dr == 0) return push || blackAt(f - 1) || blackAt(f + 1); // a rank
    // A diagonal: the push, or the capture on the other diagonal.
    int away = (dr > 0) == (df > 0) ? f - 1 : f + 1;
    return push || blackAt(away);
}

} // namespace

bool FindWhitePieceAttackingSquare(const TChessboard& b, int file, int rank, uint8_t* out) {
    const int t = SquareOf(file, rank);
    const uint8_t* a = b.m_aBoard;
    const uint8_t* n = b.m_aPieceCounts;
    if (b.m_bSlotsComplete) {
        const uint8_t* slot = b.m_aWhitePieceSquares;
        for (int i = 0; i < n[CNT_WN] && i < 2; ++i)
            if (KnightJumpApart(slot[SLOT_N0 + i], t)) return WriteSquare(slot[SLOT_N0 + i], out);
        if (n[CNT_WQ] && OnLineClear(a, slot[SLOT_Q], t, true, true)) return WriteSquare(slot[SLOT_Q], out);
        for (int i = 0; i < n[CNT_WR] && i < 2; ++i)
            if (OnLineClear(a, slot[SLOT_R0 + i], t, true, false)) return WriteSquare(slot[SLOT_R0 + i], out);
        for (int i = 0; i < n[CNT_WB] && i < 2; ++i)
            if (OnLineClear(a, slot[SLOT_B0 + i], t, false, true)) return WriteSquare(slot[SLOT_B0 + i], out);
        return false;
    }
    if (n[CNT_WN]) {
        const int8_t* jumps = KnightJumps(t);
        for (int k = 0; k < KnightJumpCount(t); ++k)
            if (a[t + jumps[k]] == WN) return WriteSquare(t + jumps[k], out);
    }
    static constexpr int kDiagonal[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    static constexpr int kStraight[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
    for (const auto& d : kDiagonal) {
        int s = board_geometry::FirstPieceOnRay(a, t, d[0], d[1]);
        if (s >= 0 && IsWhiteBishopOrQueen(a[s])) return WriteSquare(s, out);
    }
    for (const auto& d : kStraight) {
        int s = board_geometry::FirstPieceOnRay(a, t, d[0], d[1]);
        if (s >= 0 && IsWhiteRookOrQueen(a[s])) return WriteSquare(s, out);
    }
    return false;
}

bool CanWhiteLineBeOpened(const TChessboard& b, int fromFile, int fromRank, int toFile, int toRank) {
    const int df = board_geometry::Sign(toFile - fromFile), dr = board_geometry::Sign(toRank - fromRank);
    if (df == 0 && dr == 0) return true;
    const uint8_t* a = b.m_aBoard;
    bool obstacle = false;
    int f = fromFile + df, r = fromRank + dr;
    for (; OnBoard(f, r) && (f != toFile || r != toRank); f += df, r += dr) {
        const int s = SquareOf(f, r);
        const uint8_t code = a[s];
        if (!code) continue;
        if (obstacle) return false;
        obstacle = true;
        if (IsBlackPiece(code)) {
            if (IsSquareAttackedByBlack2(b, f, r)) return false;
            if (KingDistance(s, b.BlackKingSquare()) == 1) {
                uint8_t list[35];
                if (ListWhiteAttackersOfSquare2(b, f, r, list) == 0) return false;
            }
        } else if (code != WK) {
            if (IsPinnedAgainstWhiteKing(b, f, r)) return false;
            if (code == WP && !WhitePawnLeavesLine(b, s, df, dr)) return false;
        }
    }
    return OnBoard(f, r);
}


int ListWhiteMovesToSquare(TChessboard* node, int square, TMove* moves) {
    if (!node || square < 0 || square > 63) return 0;
    TChessboard& b = *node;
    const uint8_t* a = b.m_aBoard;
    const uint8_t* cnt = b.m_aPieceCounts;
    if (IsWhitePiece(a[square])) return 0;
    const int king = b.WhiteKingSquare();
    int n = 0;

    // In check, anything but the king must take the checker or step between.
    const int check = b.m_chWhiteCheck;
    if (check >= 0 && check != square) {
        const bool interposes = check < 64 && king <= 63 && IsSquareBetween(square, check, king);
        if (!interposes) {
            if (KingMayStepTo(b, square)) moves[n++] = TMove{uint8_t(king), uint8_t(square), PROMO_NONE, 0};
            return n;
        }
    }

    if (cnt[CNT_WN]) {
        const int8_t* jumps = KnightJumps(square);
        for (int k = 0; k < KnightJumpCount(square); ++k) {
            const int from = square + jumps[k];
            if (a[from] == WN) moves[n++] = TMove{uint8_t(from), uint8_t(square), PROMO_NONE, 0};
        }
    }

    if (b.m_bSlotsComplete) {
        const uint8_t* slot = b.m_aWhitePieceSquares;
        if (cnt[CNT_WQ] && OnLineClear(a, slot[SLOT_Q], square, true, true))
            moves[n++] = TMove{slot[SLOT_Q], uint8_t(square), PROMO_NONE, 0};
        for (int i = 0; i < cnt[CNT_WB] && i < 2; ++i)
            if (OnLineClear(a, slot[SLOT_B0 + i], square, false, true))
                moves[n++] = TMove{slot[SLOT_B0 + i], uint8_t(square), PROMO_NONE, 0};
        for (int i = 0; i < cnt[CNT_WR] && i < 2; ++i)
            if (OnLineClear(a, slot[SLOT_R0 + i], square, true, false))
                moves[n++] = TMove{slot[SLOT_R0 + i], uint8_t(square), PROMO_NONE, 0};
    } else {
        static constexpr int kDiagonal[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
        static constexpr int kStraight[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
        for (const auto& d : kDiagonal) {
            const int s = board_geometry::FirstPieceOnRay(a, square, d[0], d[1]);
            if (s >= 0 && IsWhiteBishopOrQueen(a[s])) moves[n++] = TMove{uint8_t(s), uint8_t(square), PROMO_NONE, 0};
        }
        for (const auto& d : kStraight) {
            const int s = board_geometry::FirstPieceOnRay(a, square, d[0], d[1]);
            if (s >= 0 && IsWhiteRookOrQueen(a[s])) moves[n++] = TMove{uint8_t(s), uint8_t(square), PROMO_NONE, 0};
        }
    }

    const int file = square & 7, rank = square >> 3;
    if (rank >= 2 && cnt[CNT_WP]) {
        if (a[square] == 0) {
            if (a[square - 8] == WP) AddPawnMove(moves, n, square - 8, square);
            else if (rank == 3 && a[square - 8] == 0 && a[square - 16] == WP)
                AddPawnMove(moves, n, square - 16, square);
            // En passant: the black pawn has just passed the square with its double step.
            if (rank == 5 && a[square - 8] == BP && b.m_LastMove.from == square + 8 &&
                b.m_LastMove.to == square - 8) {
                if (file > 0 && a[square - 9] == WP) AddPawnMove(moves, n, square - 9, square);
                if (file < 7 && a[square - 7] == WP) AddPawnMove(moves, n, square - 7, square);
            }
        } else if (IsBlackPiece(a[square]) && a[square] != BK) {
            if (file > 0 && a[square - 9] == WP) AddPawnMove(moves, n, square - 9, square);
            if (file < 7 && a[square - 7] == WP) AddPawnMove(moves, n, square - 7, square);
        }
    }

    if (a[square] != BK && KingMayStepTo(b, square))
        moves[n++] = TMove{uint8_t(king), uint8_t(square), PROMO_NONE, 0};

    return FilterLegalWhiteMoves(b, moves, uint8_t(n));
}

namespace {

bool KnightAttacks(int knight, int square) {
    return KnightJumpApart(knight, square);
}

} // namespace

bool CanWhitePieceReachPawnPath(TChessboard& b, int square) {
    if (square < 0 || square > 63) return false;
    const uint8_t* n = b.m_aPieceCounts;
    if (n[CNT_WQ] + n[CNT_WR] + n[CNT_WB] + n[CNT_WN] == 0) return false;
    uint8_t* a = b.m_aBoard;
    const int d = square & 7, top = square >> 3;
    for (int p = 0; p < 64; ++p) {
        const uint8_t code = a[p];
        if (code == WB || code == WR) {
            for (int j = 0; j <= top; ++j) {
                const bool reach = code == WB ? CanBishopReachSquare(b, p, d, top - j, j == 0)
                                              : CanRookReachSquare(b, p, d, top - j, j == 0);
                if (reach) return true;
            }
        } else if (code == WQ) {
            if (!IsSquareAttackedByBlack(b, d, top) &&
                (p == square || ((OnSameRankOrFile(p, square) || OnSameDiagonal(p, square)) &&
                                 CanWhiteLineBeOpened(b, p & 7, p >> 3, d, top))))
                return true;
            for (int j = 1; j <= top; ++j)
                if (!IsSquareAttackedByBlack(b, d, top - j)) return true;
        } else if (code == WN) {
            for (int j = 0; j <= top; ++j) {
                const int s = SquareOf(d, top - j);
                if (p == s || KnightAttacks(p, s)) return true;
                if (j == 0) continue;
                const int8_t* jumps = KnightJumps(p);
                for (int k = 0; k < KnightJumpCount(p); ++k) {
                    const int t = p + jumps[k];
                    if (IsWhitePiece(a[t]) || IsSquareAttackedByBlack(b, t & 7, t >> 3)) continue;
                    if (KnightAttacks(t, s)) return true;
                }
            }
        }
    }
    return false;
}

namespace {

// The rook's two-move route over a corner square: both legs clear, no white
// man on the corner (a black one is taken on the way) and Black does not
// attack the corner.
bool RookRouteOverCorner(const TChessboard& b, int from, int corner, int target) {
    const uint8_t* a = b.m_aBoard;
    return !IsWhitePiece(a[corner]) && (from == corner || LineIsClear(a, from, corner)) &&
           (corner == target || LineIsClear(a, corner, target)) &&
           !IsSquareAttackedByBlack(b, FileOf(corner), RankOf(corner));
}

} // namespace

bool CanRookReachSquare(const TChessboard& b, int from, int targetFile, int targetRank, bool oneMove) {
    const int target = SquareOf(targetFile, targetRank);
    if (from == target) return true;
    if (OnSameRankOrFile(from, target) &&
        CanWhiteLineBeOpened(b, FileOf(from), RankOf(from), targetFile, targetRank))
        return true;
    if (oneMove) return false;
    if (targetRank != RankOf(from) && RookRouteOverCorner(b, from, SquareOf(FileOf(from), targetRank), target))
        return true;
    if (targetFile == FileOf(from)) return false;
    return RookRouteOverCorner(b, from, SquareOf(targetFile, RankOf(from)), target);
}

bool CanBishopReachSquare(const TChessboard& b, int from, int targetFile, int targetRank, bool oneMove) {
    const int target = SquareOf(targetFile, targetRank);
    if (from == target) return true;
    if (OnSameDiagonal(from, target) &&
        CanWhiteLineBeOpened(b, FileOf(from), RankOf(from), targetFile, targetRank))
        return true;
    if (oneMove) return false;
    const uint8_t* a = b.m_aBoard;
    for (int df = -1; df <= 1; df += 2) {
        for (int dr = -1; dr <= 1; dr += 2) {
            for (int f = FileOf(from) + df, r = RankOf(from) + dr; OnBoard(f, r); f += df, r += dr) {
                const int m = SquareOf(f, r);
                if (IsWhitePiece(a[m])) break;
                if (m != target && OnSameDiagonal(m, target) && LineIsClear(a, m, target) &&
                    !IsSquareAttackedByBlack(b, f, r))
                    return true;
                if (a[m]) break;
            }
        }
    }
    return false;
}

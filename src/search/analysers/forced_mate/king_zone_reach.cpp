#include "search/analysers/forced_mate/king_zone_reach.h"

#include "chess/board/attacks.h"
#include "chess/board/castling.h"
#include "chess/board/lines.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/mobility/cover_mobility.h"
#include "chess/queries/square_geometry.h"

namespace {

using board_geometry::LineIsClear;
using board_geometry::OnSameDiagonal;
using board_geometry::OnSameRankOrFile;
using board_geometry::Sign;

bool IsPinnedOnLine(const TChessboard& b, int from, int to) {
    return MoveExposesWhiteKing(b, FileOf(from), RankOf(from), FileOf(to), RankOf(to));
}

// `from` attacks `to` along a file or rank (straight) or a diagonal with only
// empty squares between.
bool AttacksStraight(const TChessboard& b, int from, int to) {
    return from != to && OnSameRankOrFile(from, to) && LineIsClear(b.m_aBoard, from, to);
}
bool AttacksDiagonally(const TChessboard& b, int from, int to) {
    return from != to && OnSameDiagonal(from, to) && LineIsClear(b.m_aBoard, from, to);
}

bool KingReaches(TChessboard& b, int s, int z) {
    if (KingDistance(s, z) == 2) {
        SquareList23 common{};
        ListCommonNeighbourSquares(s, z, common);
        for (int i = 0; i < common.Count(); ++i) {
            const int c = common[i];
            if (!IsWhitePiece(b.m_aBoard[c]) && !IsSquareAttackedByBlack(b, FileOf(c), RankOf(c))) return true;
        }
    }
    if (s != 4 || b.m_chWhiteCheck >= 0) return false;
    const int zf = FileOf(z), zr = RankOf(z);
    if (zr != 0 && zf != 3 && zf != 5) return false;
    const uint8_t* a = b.m_aBoard;
    auto rookAttacks = [&](int rookFrom, int rookTo) {
        TRawSquareLift king(b, 4), rook(b, rookFrom);
        return (RankOf(z) == 0 || FileOf(z) == FileOf(rookTo)) && AttacksStraight(b, rookTo, z);
    };
    if (a[7] == WR && !a[5] && !a[6] && (zr == 0 || zf == 5) && CastlingRightKept(b, 4, 7) &&
        !IsSquareAttackedByBlack(b, 5, 0) && !IsSquareAttackedByBlack(b, 6, 0) && rookAttacks(7, 5))
        return true;
    if (a[0] == WR && !a[1] && !a[2] && !a[3] && (zr == 0 || zf == 3) && CastlingRightKept(b, 4, 0) &&
        !IsSquareAttackedByBlack(b, 3, 0) && !IsSquareAttackedByBlack(b, 2, 0) && rookAttacks(0, 3))
        return true;
    return false;
}

bool PawnReaches(TChessboard& b, int s, int z) {
    const int sf = FileOf(s), sr = RankOf(s), zf = FileOf(z), zr = RankOf(z);
    const uint8_t* a = b.m_aBoard;
    auto blackAt = [&](int f, int r) { return OnBoard(f, r) && IsBlackPiece(a[SquareOf(f, r)]) && a[SquareOf(f, r)] != BK; };
    if (zr >= 3) {
        const int df = zf - sf;
        if ((df == 2 || df == -2) && zr == sr + 2) {
            const int t = SquareOf(sf + df / 2, sr + 1);
            if (blackAt(sf + df / 2, sr + 1) && !IsPinnedOnLine(b, s, t)) return true;
        }
        if (df == 1 || df == -1) {
            if (zr == sr + 2 && !a[s + 8] && !IsPinnedOnLine(b, s, s + 8)) return true;
            if (sr == 1 && zr == sr + 3 && !a[s + 8] && !a[s + 16] && !IsPinnedOnLine(b, s, s + 16)) return true;
        }
        if (df == 0 && zr == sr + 2) {
            for (int side = -1; side <= 1; side += 2)
                if (blackAt(sf + side, sr + 1) && !IsPinnedOnLine(b, s, SquareOf(sf + side, sr + 1))) return true;
        }
    }
    if (sr == 6) {
        for (int df = -1; df <= 1; ++df) {
            const int f = sf + df;
            if (!OnBoard(f, 7)) continue;
            const int t = SquareOf(f, 7);
            if (df == 0 ? a[t] != EMPTY : !blackAt(f, 7)) continue;
            if (IsPinnedOnLine(b, s, t)) continue;
            if (PromotedPieceAttacksSquare(b, sf, sr, f, 7, zf, zr)) return true;
        }
    }
    return false;
}

bool KnightReaches(TChessboard& b, int s, int z) {
    const int8_t* jumps = KnightJumps(s);
    for (int i = 0; i < KnightJumpCount(s); ++i) {
        const int t = s + jumps[i];
        if (IsWhitePiece(b.m_aBoard[t])) continue;
        const int df = FileOf(t) - FileOf(z), dr = RankOf(t) - RankOf(z);
        if (df * df * dr * dr == 4 && !IsPinnedOnLine(b, s, t)) return true;
    }
    return false;
}

// A bishop, rook or queen walking from `s` in the given directions.
bool LinePieceReaches(TChessboard& b, int s, int z, bool diagonals, bool straights) {
    static constexpr int kDirs[8][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    TRawSquareLift self(b, s);
    for (int d = 0; d < 8; ++d) {
        const bool diagonal = d < 4;
        if ((diagonal && !diagonals) || (!diagonal && !straights)) continue;
        const int df = kDirs[d][0], dr = kDirs[d][1];
        int f = FileOf(s) + df, r = RankOf(s) + dr;
        if (!OnBoard(f, r)) continue;
        self.Restore();
        const bool pinned = IsPinnedOnLine(b, s, SquareOf(f, r));
        self.Lift();
        if (pinned) continue;
        for (; OnBoard(f, r); f += df, r += dr) {
            const int t = SquareOf(f, r);
            const uint8_t code = b.m_aBoard[t];
            if (IsWhitePiece(code)) break;
            if (t == z && diagonals && straights) return true;
            if ((diagonals && AttacksDiagonally(b, t, z)) || (straights && AttacksStraight(b, t, z))) return true;
            if (code) break;
        }
    }
    return false;
}

bool RookReaches(TChessboard& b, int s, int z) {
    const int sf = FileOf(s), sr = RankOf(s), zf = FileOf(z), zr = RankOf(z);
    const uint8_t* a = b.m_aBoard;
    if (sf != zf && sr != zr) {
        const int corners[2] = {SquareOf(zf, sr), SquareOf(sf, zr)};
        for (int c : corners) {
            if (IsWhitePiece(a[c]) || !LineIsClear(a, s, c) || IsPinnedOnLine(b, s, c)) continue;
            TRawSquareLift self(b, s);
            if (AttacksStraight(b, c, z)) return true;
        }
    } else {
        const int between = board_geometry::OnlyPieceBetween(a, s, z);
        if (between >= 0 && IsBlackPiece(a[between]) && a[between] != BK && !IsPinnedOnLine(b, s, between)) return true;
    }
    const uint8_t* n = b.m_aPieceCounts;
    if (n[CNT_WB] + n[CNT_WQ] && OnSameDiagonal(s, z) && s != z && LineIsClear(a, s, z)) {
        const int df = Sign(sf - zf), dr = Sign(sr - zr);
        const int behind = board_geometry::FirstPieceOnRay(a, s, df, dr);
        if (behind >= 0 && IsWhiteBishopOrQueen(a[behind])) {
            static constexpr int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            for (const auto& st : kSteps) {
                const int f = sf + st[0], r = sr + st[1];
                if (!OnBoard(f, r) || IsWhitePiece(a[SquareOf(f, r)])) continue;
                if (!IsPinnedOnLine(b, s, SquareOf(f, r))) return true;
            }
        }
    }
    return false;
}

// The king, a pawn or a knight on `s` stands in front of a white line piece
// aimed at `z` and can step off the line.
bool UncoversLine(TChessboard& b, int s, int z) {
    if (s == z) return false;
    const uint8_t* a = b.m_aBoard;
    const uint8_t* n = b.m_aPieceCounts;
    const bool straight = OnSameRankOrFile(s, z), diagonal = OnSameDiagonal(s, z);
    if (!straight && !diagonal) return false;
    if (!LineIsClear(a, s, z)) return false;
    const int df = Sign(FileOf(s) - FileOf(z)), dr = Sign(RankOf(s) - RankOf(z));
    if (straight ? !(n[CNT_WR] + n[CNT_WQ]) : !(n[CNT_WB] + n[CNT_WQ])) return false;
    const bool behind = straight ? IsWhiteRookLineFromSquare(b, FileOf(s), RankOf(s), df, dr)
                                 : IsWhiteBishopLineFromSquare(b, FileOf(s), RankOf(s), df, dr);
    if (!behind) return false;
    const bool king = a[s] == WK;
    TMove moves[32];
    const uint8_t count = GenerateWhitePieceMoves(b, s, moves);
    for (uint8_t i = 0; i < count; ++i) {
        const int t = moves[i].to;
        if (straight) {
            const bool onLine = df == 0 ? FileOf(t) == FileOf(s) : RankOf(t) == RankOf(s);
            if (onLine) continue;
        } else if (IsSquareBetween(t, s, z)) {
            continue;
        }
        if (king ? IsSquareAttackedByBlackWithout(b, FileOf(t), RankOf(t), s) != 0 : IsPinnedOnLine(b, s, t)) continue;
        return true;
    }
    return false;
}

bool ReachesZoneSquare(TChessboard& b, int s, int z) {
    switch (b.m_aBoard[s]) {
    case WK: return KingReaches(b, s, z) || UncoversLine(b, s, z);
    case WP: return PawnReaches(b, s, z) || UncoversLine(b, s, z);
    case WN: return KnightReaches(b, s, z) || UncoversLine(b, s, z);
    case WB: return LinePieceReaches(b, s, z, true, false);
    case WQ: return LinePieceReaches(b, s, z, true, true);
    case WR: return RookReaches(b, s, z);
    default: return false;
    }
}

} // namespace

bool CanPieceReachKingZone(TChessboard& node, int square) {
    if (unsigned(square) > 63 || !IsWhitePiece(node.m_aBoard[square])) return false;
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr) {
            if ((!df && !dr) || !OnBoard(kf + df, kr + dr)) continue;
            if (ReachesZoneSquare(node, square, SquareOf(kf + df, kr + dr))) return true;
        }
    return false;
}

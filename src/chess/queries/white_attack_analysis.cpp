#include "chess/queries/white_attack_analysis.h"

#include "chess/board/attacks.h"
#include "chess/board/castling.h"
#include "chess/board/lines.h"
#include "chess/board/square_lists.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/move_direction.h"
#include "chess/queries/reach_tests.h"
#include "search/probes/square_geometry.h"

using board_geometry::Abs;
using board_geometry::LineIsClear;
using board_geometry::Sign;

namespace {

constexpr int kDiagonalSteps[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
constexpr int kOrthogonalSteps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
constexpr int kAllSteps[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}};

struct TAnalysis {
    TChessboard& b;
    const uint8_t* a;
    int t, tf, tr;

    // The white piece on s may move to q without exposing its king.
    bool Allowed(int s, int q) const {
        return !MoveExposesWhiteKing(b, FileOf(s), RankOf(s), FileOf(q), RankOf(q));
    }
    bool AllowedStep(int s, int df, int dr) const {
        return !MoveExposesWhiteKing(b, FileOf(s), RankOf(s), FileOf(s) + df, RankOf(s) + dr);
    }

    bool SharesLine(int q, bool orthogonal, bool diagonal) const {
        if (q == t) return false;
        const int df = FileOf(q) - tf, dr = RankOf(q) - tr;
        return (orthogonal && (df == 0 || dr == 0)) || (diagonal && Abs(df) == Abs(dr));
    }

    // Walks from s by the step: a white piece ends the walk unentered, a black
    // piece after it; 1 at the first square entered that sees T.
    bool Walk(int s, int df, int dr, bool orthogonal, bool diagonal) const {
        for (int f = FileOf(s) + df, r = RankOf(s) + dr; OnBoard(f, r); f += df, r += dr) {
            const int q = SquareOf(f, r);
            if (IsWhitePiece(a[q])) return false;
            if (SharesLine(q, orthogonal, diagonal) && LineIsClear(a, q, t)) return true;
            if (a[q]) return false;
        }
        return false;
    }

    bool PinnedPawnMayGoOn(int s) const {
        const int kf = b.m_chWhiteKingFile, kr = b.m_chWhiteKingRank;
        const int pf = FileOf(s), pr = RankOf(s);
        if (pf == kf && s + 8 < 64 && !a[s + 8]) return true;
        if (kf > 0 && pf == kf - 1 && pr == kr + 1 && (kf == 1 || (pf > 0 && IsBlackPiece(a[s + 7]))))
            return true;
        if (kf < 7 && pf == kf + 1 && pr == kr + 1 && (kf == 6 || (pf < 7 && IsBlackPiece(a[s + 9]))))
            return true;
        return false;
    }

    bool King(int s) const;
    bool Castling(int rookSquare, int corner, int passed) const;
    bool Pawn(int s) const;
    bool Rook(int s) const;
    bool Knight(int s) const;
    bool Uncovered(int s) const;
};

bool TAnalysis::King(int s) const {
    if (KingDistance(s, t) == 2) {
        SquareList23 common;
        ListCommonNeighbourSquares(s, t, common);
        for (int i = 0; i < common.Count(); ++i) {
            const int q = common[i];
            if (!IsWhitePiece(a[q]) && !IsSquareAttackedByBlack(b, FileOf(q), RankOf(q))) return true;
        }
    }
    if (s != 4 || b.m_chWhiteCheck != -1 || (tr != 0 && tf != 3 && tf != 5)) return false;
    if ((tr == 0 || tf == 5) && a[7] == WR && !a[5] && !a[6] && Castling(5, 7, 6)) return true;
    if ((tr == 0 || tf == 3) && a[0] == WR && !a[1] && !a[2] && !a[3] && Castling(3, 0, 2)) return true;
    return false;
}

// The castled rook on `rookSquare` attacks T: the right still held, the king's
// squares not attacked, and the rook's line to T clear with e1 empty.
bool TAnalysis::Castling(int rookSquare, int corner, int passed) const {
    if (!CastlingRightKept(b, 4, corner)) return false;
    if (IsSquareAttackedByBlack(b, FileOf(rookSquare), 0) || IsSquareAttackedByBlack(b, FileOf(passed), 0))
        return false;
    const int df = Sign(tf - FileOf(rookSquare)), dr = tr > 0 ? 1 : 0;
    if (df == 0 && dr == 0) return false; // T is the rook's square itself
    uint8_t* board = b.m_aBoard;
    board[4] = EMPTY;
    bool found = false;
    for (int f = FileOf(rookSquare) + df, r = dr; OnBoard(f, r); f += df, r += dr) {
        const int q = SquareOf(f, r);
        if (q == t) {
            found = true;
            break;
        }
        if (board[q]) break;
    }
    board[4] = WK;
    return found;
}

bool TAnalysis::Pawn(int s) const {
    const int pf = FileOf(s), pr = RankOf(s), d = tr - pr;
    if (tr >= 3 && Abs(pf - tf) <= 2) {
        if (Abs(pf - tf) == 2 && d == 2) {
            const int q = SquareOf((pf + tf) / 2, pr + 1);
            if (IsBlackPiece(a[q]) && Allowed(s, q)) return true;
        }
        if (Abs(pf - tf) == 1 && d == 2 && !a[s + 8] && Allowed(s, s + 8)) return true;
        if (Abs(pf - tf) == 1 && pr == 1 && d == 3 && !a[s + 8] && !a[s + 16] && Allowed(s, s + 16))
            return true;
        if (pf == tf && d == 2) {
            if (pf > 0 && IsBlackPiece(a[s + 7]) && Allowed(s, s + 7)) return true;
            if (pf < 7 && IsBlackPiece(a[s + 9]) && Allowed(s, s + 9)) return true;
        }
    }
    if (pr != 6) return false;
    // A piece promoted on the last rank attacks T along a line or by a knight's jump.
    for (int side : {0, -1, 1}) {
        const int qf = pf + side;
        if (qf < 0 || qf > 7) continue;
        const int q = SquareOf(qf, 7);
        if (q == t || (side == 0 ? a[q] != EMPTY : !IsBlackPiece(a[q])) || !Allowed(s, q)) continue;
        if (IsPathClearWithSquareLifted(b, pf, pr, qf, 7, tf, tr)) return true;
    }
    return false;
}

bool TAnalysis::Rook(int s) const {
    const int pf = FileOf(s), pr = RankOf(s);
    if (pf != tf && pr != tr) {
        const int l1 = SquareOf(tf, pr), l2 = SquareOf(pf, tr);
        if (AllowedStep(s, Sign(tf - pf), 0) && LineIsClear(a, s, l1) && LineIsClear(a, l1, t) &&
            !IsWhitePiece(a[l1]))
            return true;
        return AllowedStep(s, 0, Sign(tr - pr)) && LineIsClear(a, s, l2) && LineIsClear(a, l2, t) &&
               !IsWhitePiece(a[l2]);
    }
    const int between = board_geometry::OnlyPieceBetween(a, s, t);
    return between >= 0 && IsBlackPiece(a[between]) && Allowed(s, between);
}

bool TAnalysis::Knight(int s) const {
    const int8_t* jumps = KnightJumps(s);
    for (int k = 0, m = KnightJumpCount(s); k < m; ++k) {
        const int q = s + jumps[k];
        if (IsWhitePiece(a[q])) continue;
        if (Abs(FileOf(q) - tf) * Abs(RankOf(q) - tr) == 2 && Allowed(s, q)) return true;
    }
    return false;
}

// Step 3: the piece on s screens a white line piece from T and steps off the line.
bool TAnalysis::Uncovered(int s) const {
    const uint8_t code = a[s];
    if (code == WQ) return false;
    const int df = FileOf(s) - tf, dr = RankOf(s) - tr;
    const bool orthogonal = df == 0 || dr == 0, diagonal = !orthogonal && Abs(df) == Abs(dr);
    if ((!orthogonal && !diagonal) || !LineIsClear(a, s, t)) return false;
    const uint8_t* n = b.m_aPieceCounts;
    const int sf = Sign(df), sr = Sign(dr); // away from T
    const int f = FileOf(s), r = RankOf(s);
    if (orthogonal) {
        if (n[CNT_WR] + n[CNT_WQ] == 0 || !IsWhiteRookLineFromSquare(b, f, r, sf, sr)) return false;
    } else {
        if (n[CNT_WB] + n[CNT_WQ] == 0 || !IsWhiteBishopLineFromSquare(b, f, r, sf, sr)) return false;
    }
    if (code == WB || code == WR) {
        if ((code == WB) != orthogonal) return false; // a bishop on a file or rank, a rook on a diagonal
        const auto& steps = code == WB ? kDiagonalSteps : kOrthogonalSteps;
        for (const auto& d : steps) {
            const int qf = f + d[0], qr = r + d[1];
            if (OnBoard(qf, qr) && !IsWhitePiece(a[SquareOf(qf, qr)]) && AllowedStep(s, d[0], d[1]))
                return true;
        }
        return false;
    }
    if (code != WK && code != WP && code != WN) return false;
    TMove moves[32];
    const uint8_t m = GenerateWhitePieceMoves(b, s, moves);
    for (uint8_t i = 0; i < m; ++i) {
        const int q = moves[i].to;
        // Only moves that leave the line count (a step along it, towards T or
        // away from it, keeps the line closed).
        if (IsMoveOnLine(moves[i], sf, sr)) continue;
        if (code == WK) {
            if (!IsSquareAttackedByBlackWithout(b, FileOf(q), RankOf(q), s)) return true;
        } else if (Allowed(s, q)) {
            return true;
        }
    }
    return false;
}

} // namespace

uint8_t AnalyseWhiteAttackOnSquare(TChessboard& node, int file, int rank) {
    TAnalysis x{node, node.m_aBoard, SquareOf(file, rank), file, rank};
    const uint8_t* a = node.m_aBoard;
    for (int s = 0; s < 64; ++s) {
        const uint8_t code = a[s];
        if (!IsWhitePiece(code) || s == x.t) continue;
        if (code != WK && IsPinnedAgainstWhiteKing(node, FileOf(s), RankOf(s)) &&
            !(code == WP && x.PinnedPawnMayGoOn(s)))
            continue;
        bool found = false;
        switch (code) {
        case WK:
            found = x.King(s);
            break;
        case WP:
            found = x.Pawn(s);
            break;
        case WB:
            for (const auto& d : kDiagonalSteps)
                if (!found && x.AllowedStep(s, d[0], d[1])) found = x.Walk(s, d[0], d[1], false, true);
            break;
        case WQ:
            for (const auto& d : kAllSteps)
                if (!found && x.AllowedStep(s, d[0], d[1])) found = x.Walk(s, d[0], d[1], true, true);
            break;
        case WR:
            found = x.Rook(s);
            break;
        case WN:
            found = x.Knight(s);
            break;
        default:
            break;
        }
        if (found || x.Uncovered(s)) return 1;
    }
    return 0;
}

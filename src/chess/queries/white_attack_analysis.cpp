#include "chess/queries/white_attack_analysis.h"

#include "chess/board/attacks.h"
#include "chess/board/castling.h"
#include "chess/board/lines.h"
#include "chess/board/square_lists.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/checks/move_direction.h"
#include "chess/predicates/checks/white_checking_play.h"
#include "chess/predicates/pawns/board_tests_en_passant.h"
#include "chess/queries/reach_tests.h"
#include "chess/queries/square_geometry.h"
#include "chess/board/step_tables.h"

using board_geometry::Abs;
using board_geometry::LineIsClear;
using board_geometry::Sign;

namespace {


// The walk over White's pieces, for both forms: `Sink::Add` takes each move
// found and answers whether the walk stops there. With `TargetCounts` a
// bishop or queen move onto the square itself counts as bearing on it.
template <class Sink, bool TargetCounts> struct TAttackWalk {
    TChessboard& b;
    const uint8_t* a;
    int t, tf, tr;
    Sink& sink;

    // The white piece on s may move to q without exposing its king.
    bool Allowed(int s, int q) const {
        return !MoveExposesWhiteKing(b, FileOf(s), RankOf(s), FileOf(q), RankOf(q));
    }
    bool AllowedStep(int s, int df, int dr) const {
        return !MoveExposesWhiteKing(b, FileOf(s), RankOf(s), FileOf(s) + df, RankOf(s) + dr);
    }

    bool SharesLine(int q, bool orthogonal, bool diagonal) const {
        if (q == t) return TargetCounts;
        const int df = FileOf(q) - tf, dr = RankOf(q) - tr;
        return (orthogonal && (df == 0 || dr == 0)) || (diagonal && Abs(df) == Abs(dr));
    }

    // Walks from s by the step: a white piece ends the walk unentered, a black
    // piece after it; each square entered that sees T is a move.
    bool Walk(int s, int df, int dr, bool orthogonal, bool diagonal) {
        for (int f = FileOf(s) + df, r = RankOf(s) + dr; OnBoard(f, r); f += df, r += dr) {
            const int q = SquareOf(f, r);
            if (IsWhitePiece(a[q])) return false;
            if (SharesLine(q, orthogonal, diagonal) && (q == t || LineIsClear(a, q, t)) && sink.Add(s, q, 0))
                return true;
            if (a[q]) return false;
        }
        return false;
    }

    // Every move of the piece along the steps, each ray ending at a white
    // piece (unentered) or after a black one.
    bool WalkAll(int s, const int (&steps)[4][2], uint8_t first) {
        for (const auto& d : steps) {
            if (!AllowedStep(s, d[0], d[1])) continue;
            for (int f = FileOf(s) + d[0], r = RankOf(s) + d[1]; OnBoard(f, r); f += d[0], r += d[1]) {
                const int q = SquareOf(f, r);
                if (IsWhitePiece(a[q])) break;
                if (!sink.Listed(s, q, 0, first) && sink.Add(s, q, 0)) return true;
                if (a[q]) break;
            }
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

    bool King(int s);
    bool Castling(int rookSquare, int corner, int passed);
    bool Pawn(int s);
    bool Rook(int s);
    bool Knight(int s);
    bool Uncovered(int s, uint8_t first);
    bool Run();
};

template <class Sink, bool TargetCounts> bool TAttackWalk<Sink, TargetCounts>::King(int s) {
    if (KingDistance(s, t) == 2) {
        SquareList23 common;
        ListCommonNeighbourSquares(s, t, common);
        for (int i = 0; i < common.Count(); ++i) {
            const int q = common[i];
            if (!IsWhitePiece(a[q]) && !IsSquareAttackedByBlack(b, FileOf(q), RankOf(q)) && sink.Add(s, q, 0))
                return true;
        }
    }
    if (s != 4 || b.m_chWhiteCheck != -1) return false;
    // The castled rook reaches T along the first rank or up its new file; the
    // castled king guards the squares around its new square.
    const bool shortReach = tr == 0 || tf == 5 || KingDistance(6, t) == 1;
    const bool longReach = tr == 0 || tf == 3 || KingDistance(2, t) == 1;
    if (shortReach && a[7] == WR && !a[5] && !a[6] && Castling(5, 7, 6) && sink.Add(4, 6, 0)) return true;
    if (longReach && a[0] == WR && !a[1] && !a[2] && !a[3] && Castling(3, 0, 2) && sink.Add(4, 2, 0))
        return true;
    return false;
}

// After castling T is attacked: the right still held, the king's squares not
// attacked, and either the king on `passed`, its square after castling, stands
// next to T, or the rook on `rookSquare` has a clear line to T with e1 empty.
template <class Sink, bool TargetCounts>
bool TAttackWalk<Sink, TargetCounts>::Castling(int rookSquare, int corner, int passed) {
    if (!CastlingRightKept(b, 4, corner)) return false;
    if (IsSquareAttackedByBlack(b, FileOf(rookSquare), 0) || IsSquareAttackedByBlack(b, FileOf(passed), 0))
        return false;
    if (KingDistance(passed, t) == 1) return true;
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
        // The castled king stands on `passed` and closes the rank beyond it.
        if (board[q] || q == passed) break;
    }
    board[4] = WK;
    return found;
}

template <class Sink, bool TargetCounts> bool TAttackWalk<Sink, TargetCounts>::Pawn(int s) {
    const int pf = FileOf(s), pr = RankOf(s), d = tr - pr;
    if (tr >= 3 && Abs(pf - tf) <= 2) {
        if (Abs(pf - tf) == 2 && d == 2) {
            const int q = SquareOf((pf + tf) / 2, pr + 1);
            if (IsBlackPiece(a[q]) && Allowed(s, q) && sink.Add(s, q, 0)) return true;
        }
        if (Abs(pf - tf) == 1 && d == 2 && !a[s + 8] && Allowed(s, s + 8) && sink.Add(s, s + 8, 0))
            return true;
        if (Abs(pf - tf) == 1 && pr == 1 && d == 3 && !a[s + 8] && !a[s + 16] && Allowed(s, s + 16) &&
            sink.Add(s, s + 16, 0))
            return true;
        if (pf == tf && d == 2) {
            if (pf > 0 && IsBlackPiece(a[s + 7]) && Allowed(s, s + 7) && sink.Add(s, s + 7, 0)) return true;
            if (pf < 7 && IsBlackPiece(a[s + 9]) && Allowed(s, s + 9) && sink.Add(s, s + 9, 0)) return true;
        }
    }
    if (pr != 6) return false;
    // A piece promoted on the last rank attacks T along a line or by a knight's jump.
    for (int side : {0, -1, 1}) {
        const int qf = pf + side;
        if (qf < 0 || qf > 7) continue;
        const int q = SquareOf(qf, 7);
        if (q == t || (side == 0 ? a[q] != EMPTY : !IsBlackPiece(a[q])) || !Allowed(s, q)) continue;
        if constexpr (!Sink::kWritesMoves) {
            // Only whether some promoted piece would attack T.
            if (IsPathClearWithSquareLifted(b, pf, pr, qf, 7, tf, tr) && sink.Add(s, q, PROMO_QUEEN)) return true;
            continue;
        }
        TMove promotions[2];
        const uint8_t n = MakePromotionsAttackingSquare(b, pf, pr, qf, 7, tf, tr, promotions);
        for (uint8_t i = 0; i < n; ++i)
            if (sink.Add(s, q, promotions[i].promo)) return true;
    }
    return false;
}

template <class Sink, bool TargetCounts> bool TAttackWalk<Sink, TargetCounts>::Rook(int s) {
    const int pf = FileOf(s), pr = RankOf(s);
    if (pf != tf && pr != tr) {
        const int l1 = SquareOf(tf, pr), l2 = SquareOf(pf, tr);
        if (AllowedStep(s, Sign(tf - pf), 0) && LineIsClear(a, s, l1) && LineIsClear(a, l1, t) &&
            !IsWhitePiece(a[l1]) && sink.Add(s, l1, 0))
            return true;
        return AllowedStep(s, 0, Sign(tr - pr)) && LineIsClear(a, s, l2) && LineIsClear(a, l2, t) &&
               !IsWhitePiece(a[l2]) && sink.Add(s, l2, 0);
    }
    const int between = board_geometry::OnlyPieceBetween(a, s, t);
    return between >= 0 && IsBlackPiece(a[between]) && Allowed(s, between) && sink.Add(s, between, 0);
}

template <class Sink, bool TargetCounts> bool TAttackWalk<Sink, TargetCounts>::Knight(int s) {
    const int8_t* jumps = KnightJumps(s);
    for (int k = 0, m = KnightJumpCount(s); k < m; ++k) {
        const int q = s + jumps[k];
        if (IsWhitePiece(a[q])) continue;
        if (Abs(FileOf(q) - tf) * Abs(RankOf(q) - tr) == 2 && Allowed(s, q) && sink.Add(s, q, 0)) return true;
    }
    return false;
}

// The piece on s screens a white line piece from T and leaves the line.
template <class Sink, bool TargetCounts>
bool TAttackWalk<Sink, TargetCounts>::Uncovered(int s, uint8_t first) {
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
        return WalkAll(s, code == WB ? kDiagonalSteps : kOrthogonalSteps, first);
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
            if (IsSquareAttackedByBlackWithout(b, FileOf(q), RankOf(q), s)) continue;
        } else if (TestWhiteMovePin(b, moves[i])) {
            continue; // pinned, or an en-passant capture that opens a line on the king
        }
        if (!sink.Listed(s, q, moves[i].promo, first) && sink.Add(s, q, moves[i].promo)) return true;
    }
    return false;
}

template <class Sink, bool TargetCounts> bool TAttackWalk<Sink, TargetCounts>::Run() {
    for (int s = 0; s < 64; ++s) {
        const uint8_t code = a[s];
        if (!IsWhitePiece(code) || s == t) continue;
        if (code != WK && IsPinnedAgainstWhiteKing(b, FileOf(s), RankOf(s)) &&
            !(code == WP && PinnedPawnMayGoOn(s)))
            continue;
        const uint8_t first = sink.Mark();
        bool stop = false;
        switch (code) {
        case WK:
            stop = King(s);
            break;
        case WP:
            stop = Pawn(s);
            break;
        case WB:
            for (const auto& d : kDiagonalSteps)
                if (!stop && AllowedStep(s, d[0], d[1])) stop = Walk(s, d[0], d[1], false, true);
            break;
        case WQ:
            for (const auto& d : kAllSteps)
                if (!stop && AllowedStep(s, d[0], d[1])) stop = Walk(s, d[0], d[1], true, true);
            break;
        case WR:
            stop = Rook(s);
            break;
        case WN:
            stop = Knight(s);
            break;
        default:
            break;
        }
        if (stop || Uncovered(s, first)) return true;
    }
    return false;
}

// Stops at the first move found.
struct TFirstMove {
    static constexpr bool kWritesMoves = false;
    bool Add(int, int, int) { return true; }
    bool Listed(int, int, int, uint8_t) const { return false; }
    uint8_t Mark() const { return 0; }
};

// Writes every move found; a move of the piece already written (a direct move
// that also uncovers the line) is not written twice.
struct TMoveWriter {
    static constexpr bool kWritesMoves = true;
    TMove* out;
    uint8_t n = 0;
    bool Add(int from, int to, int promo) {
        out[n].from = uint8_t(from);
        out[n].to = uint8_t(to);
        out[n].promo = uint8_t(promo);
        ++n;
        return false;
    }
    bool Listed(int from, int to, int promo, uint8_t first) const {
        const TMove m = MakeMove4(from, to, promo);
        for (uint8_t i = first; i < n; ++i)
            if (IsSameMove(out[i], m)) return true;
        return false;
    }
    uint8_t Mark() const { return n; }
};

} // namespace

uint8_t AnalyseWhiteAttackOnSquare(TChessboard& node, int file, int rank) {
    TFirstMove sink;
    TAttackWalk<TFirstMove, false> walk{node, node.m_aBoard, SquareOf(file, rank), file, rank, sink};
    return walk.Run() ? 1 : 0;
}

uint8_t FindWhiteMovesAttackingSquare(TChessboard& node, int file, int rank, TMove* out) {
    TMoveWriter sink{out};
    TAttackWalk<TMoveWriter, true> walk{node, node.m_aBoard, SquareOf(file, rank), file, rank, sink};
    walk.Run();
    // The walk knows pins but not checks: in check only the legal moves stay.
    return node.m_chWhiteCheck == -1 ? sink.n : FilterLegalWhiteMoves(node, out, sink.n);
}

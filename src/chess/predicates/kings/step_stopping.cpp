#include "chess/predicates/kings/step_stopping.h"

#include <algorithm>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/lines.h"
#include "chess/board/search_data.h"
#include "chess/board/square_lists.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/movegen_black.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/checks/battery_lines.h"
#include "chess/predicates/checks/checking_white_moves.h"
#include "chess/predicates/checks/move_attack.h"
#include "chess/predicates/checks/move_direction.h"
#include "chess/predicates/kings/king_zone_patterns.h"
#include "chess/predicates/mates/next_record_probes.h"
#include "chess/predicates/pawns/board_tests_en_passant.h"
#include "chess/queries/square_finders.h"
#include "chess/queries/square_geometry.h"

using board_geometry::Abs;
using board_geometry::Sign;

namespace {

// The piece on `from` stands on a line with the king on `king` with nothing
// between, and the first piece behind it is a line piece of that line's kind
// (rook or queen on a rank or file, bishop or queen on a diagonal) with the
// colour bits of `colour`; the move does not run along that line.
bool MoveUncoversLineOnto(const TChessboard& b, const TMove& move, int king, uint8_t colour) {
    const int from = move.from;
    const int df = FileOf(from) - FileOf(king), dr = RankOf(from) - RankOf(king);
    const bool straight = df == 0 || dr == 0, diagonal = !straight && Abs(df) == Abs(dr);
    if ((!straight && !diagonal) || from == king) return false;
    if (!board_geometry::LineIsClear(b.m_aBoard, from, king) || IsMoveOnLine(move, Sign(df), Sign(dr)))
        return false;
    const int behind = board_geometry::FirstPieceOnRay(b.m_aBoard, from, Sign(df), Sign(dr));
    if (behind < 0) return false;
    const uint8_t mask = uint8_t(colour | (straight ? ROOK : BISHOP));
    return (b.m_aBoard[behind] & mask) == mask;
}

bool IsEnPassantMove(const TChessboard& b, const TMove& m) {
    return b.m_aBoard[m.from] == WP && FileOf(m.from) != FileOf(m.to) && !b.m_aBoard[m.to];
}

void Write(TMove* out, uint8_t& n, int from, int to) {
    out[n++] = MakeMove4(from, to);
}

} // namespace

bool IsWhiteMaterialWeak(const TChessboard& b) {
    const uint8_t* n = b.m_aPieceCounts;
    const int pieces = n[CNT_WQ] + n[CNT_WR] + n[CNT_WB] + n[CNT_WN];
    if (pieces == 1 || (pieces == 2 && n[CNT_WQ] + n[CNT_WR] == 0)) return true;
    if (!(b.m_nHeuristics & SH_KEEPKINGONTHEEDGE) || n[CNT_BQ] + n[CNT_BR] + n[CNT_BB] + n[CNT_BN] == 0)
        return false;
    int pawns = 0;
    for (int s = 0; s < 24; ++s)
        if ((b.m_aBoard[s] & ~BLOCKED_PAWN_MARK) == BP) ++pawns;
    return pawns >= 3;
}

uint8_t TestWhiteMovePinLegality(const TChessboard& b, const TMove& m) {
    const uint8_t code = b.m_aBoard[m.from];
    if (code == WK) {
        if (KingDistance(m.from, m.to) > 1) return 255;
        return IsSquareAttackedByBlack(b, FileOf(m.to), RankOf(m.to)) ? 0 : 1;
    }
    if (IsEnPassantMove(b, m)) return 255;
    return MoveExposesWhiteKing(b, FileOf(m.from), RankOf(m.from), FileOf(m.to), RankOf(m.to)) ? 0 : 1;
}

bool CanBlackTakeMovedWhitePiece(TChessboard& b, const TMove& m) {
    const int tf = FileOf(m.to), tr = RankOf(m.to);
    const bool king = b.m_aBoard[m.from] == WK;
    bool attacked, defended;
    {
        TLiftedPiece piece(b, m.from);
        attacked = IsSquareAttackedByBlack2(b, tf, tr) != 0;
        defended = IsSquareAttackedByWhite(b, tf, tr) != 0;
    }
    const bool nextToKing = KingDistance(m.to, b.BlackKingSquare()) <= 1;
    if (!attacked && !nextToKing) return false;
    if (!attacked && !king && defended) return false;
    if (nextToKing) return true;
    if (IsEnPassantMove(b, m)) return !WhiteEnPassantUncoversCheck(b, m);
    return !MoveUncoversLineOnto(b, m, b.BlackKingSquare(), WHITE);
}

uint8_t ListWhiteEvasionsStoppingStep(TChessboard& b, int a, int bRank, int c, int d, TMove* out) {
    const int s1 = SquareOf(a, bRank), s2 = SquareOf(c, d), wk = b.WhiteKingSquare();
    uint8_t n = 0;
    if (KingDistance(wk, s1) == 1) {
        TLiftedPiece king(b, wk);
        if (!IsSquareAttackedByBlack(b, a, bRank)) Write(out, n, wk, s1);
    }
    const int distance = KingDistance(wk, s2);
    if (distance == 1 && !IsWhitePiece(b.m_aBoard[s2])) {
        bool attacked;
        {
            TLiftedPiece king(b, wk);
            attacked = IsSquareAttackedByBlack(b, c, d) != 0;
        }
        if (!attacked) {
            TChessboard& child = ChildOnNextRecord(b);
            TMove move = MakeMove4(wk, s2);
            if (MakeWhiteMove(child, move) && !CanBlackMoveWhileWhitePasses(child)) Write(out, n, wk, s2);
        }
    } else if (distance == 2) {
        SquareList23 common;
        ListCommonNeighbourSquares(wk, s2, common);
        for (int i = 0; i < common.Count(); ++i) {
            const int k = common[i];
            if (IsWhitePiece(b.m_aBoard[k])) continue;
            bool free;
            {
                TLiftedPiece king(b, wk);
                free = !IsSquareAttackedByBlack(b, FileOf(k), RankOf(k));
                if (free) {
                    TLiftedPiece stepper(b, s1);
                    free = !IsSquareAttackedByBlack2(b, c, d) && KingDistance(s2, b.BlackKingSquare()) > 1;
                }
            }
            if (free) Write(out, n, wk, k);
        }
    }
    const int check = b.m_chWhiteCheck;
    if (check >= 0 && check < 64) {
        const int df = Abs(FileOf(check) - c), dr = Abs(RankOf(check) - d);
        const bool jump = df * dr == 2;
        const bool straight =
            (df == 0 || dr == 0) && check != s2 && board_geometry::LineIsClear(b.m_aBoard, check, s2);
        const bool diagonal = df == dr && df != 0 && board_geometry::LineIsClear(b.m_aBoard, check, s2);
        uint8_t takers[kMaxMenPerSide + 1];
        const uint8_t t = FindPiecesReachingSquare(b, FileOf(check), RankOf(check), takers);
        for (uint8_t i = 0; i < t; ++i) {
            const uint8_t code = b.m_aBoard[takers[i]];
            if ((jump && code == WN) || (straight && IsWhiteRookOrQueen(code)) ||
                (diagonal && IsWhiteBishopOrQueen(code)))
                Write(out, n, takers[i], check);
        }
    }
    return uint8_t(n + ListWhiteKingUnmaskingMoves(b, c, d, out + n));
}

uint8_t ListWhiteMovesStoppingStep(TChessboard& b, int a, int bRank, int c, int d, TMove* out) {
    if (b.m_chWhiteCheck != -1) return ListWhiteEvasionsStoppingStep(b, a, bRank, c, d, out);
    TMove moves[256];
    const uint8_t count = GenerateAllWhiteMoves(b, moves);
    const int s1 = SquareOf(a, bRank), s2 = SquareOf(c, d), bk = b.BlackKingSquare();
    const bool weak = IsWhiteMaterialWeak(b);
    uint8_t n = 0;
    auto list = [&](const TMove& m, uint8_t mark) {
        out[n] = m;
        out[n].score = mark;
        ++n;
    };
    auto whiteGuardsWithout = [&](int lifted, int square) {
        TLiftedPiece piece(b, lifted);
        return IsSquareAttackedByWhite(b, FileOf(square), RankOf(square)) != 0;
    };
    auto blackGuardsWithout = [&](int lifted, int square) {
        TLiftedPiece piece(b, lifted);
        return IsSquareAttackedByBlack2(b, FileOf(square), RankOf(square)) != 0;
    };
    for (uint8_t i = 0; i < count; ++i) {
        TMove m = moves[i];
        m.score = 0;
        const uint8_t legality = TestWhiteMovePinLegality(b, m);
        if (legality == 0) continue;
        if (legality == 1) {
            if (m.to == s1 || (m.to == s2 && s2 == s1 - 8)) {
                list(m, weak && CanBlackTakeMovedWhitePiece(b, m) ? STOP_DOUBTFUL : STOP_CLEAN);
                continue;
            }
            bool guards;
            {
                TLiftedPiece stepper(b, s1);
                guards = DoesWhiteMoveAttackSquare(b, m, s2);
            }
            if (guards) {
                const bool doubtful =
                    weak && (CanBlackTakeMovedWhitePiece(b, m) || blackGuardsWithout(s1, s2) ||
                             (KingDistance(bk, s2) == 1 && !whiteGuardsWithout(m.from, s2)));
                list(m, doubtful ? STOP_DOUBTFUL : STOP_CLEAN);
                continue;
            }
            // The pin holds unless the black king then escapes with the step
            // still open (the two tests recurse into each other, two plies a round).
            if (IsLineThroughSquareOpenAfterMove(b, m, s1, s2) && !TestWhiteMoveAgainstKingEscape(b, m, s1, s2)) {
                const bool doubtful =
                    weak &&
                    (CanBlackTakeMovedWhitePiece(b, m) || blackGuardsWithout(s1, m.to) ||
                     (KingDistance(bk, m.to) == 1 && !IsAttackedByWhite(b, FileOf(m.to), RankOf(m.to))));
                list(m, doubtful ? STOP_DOUBTFUL : STOP_CLEAN);
                continue;
            }
            if (IsCheckingWhiteMove(b, m)) {
                const bool doubtful =
                    weak && (blackGuardsWithout(m.from, m.to) ||
                             (KingDistance(bk, m.to) == 1 && !whiteGuardsWithout(m.from, m.to)));
                list(m, doubtful ? STOP_DOUBTFUL : STOP_BY_CHECK);
            }
            continue;
        }
        // Castling and en passant are played out on the child slot.
        TChessboard& child = ChildOnNextRecord(b);
        TMove played = m;
        if (!MakeWhiteMove(child, played)) continue;
        bool guarded;
        {
            TLiftedPiece stepper(child, s1);
            guarded = IsSquareAttackedByWhite(child, c, d) != 0;
        }
        if (!guarded) {
            if (child.m_chBlackCheck != -1) list(m, STOP_BY_CHECK);
            continue;
        }
        bool doubtful = false;
        if (weak) {
            const int p = m.to, pf = FileOf(p), pr = RankOf(p), cbk = child.BlackKingSquare();
            const int check = child.m_chBlackCheck;
            uint8_t found;
            if (check == -1 || check == p)
                doubtful = (KingDistance(cbk, p) == 1 && !IsAttackedByWhite(child, pf, pr)) ||
                           FindBlackCapturer(child, pf, pr, found);
            else if (KingDistance(cbk, p) == 1) {
                TLiftedPiece king(child, cbk);
                doubtful = !IsSquareAttackedByWhite(child, pf, pr);
            }
            if (!doubtful) {
                TLiftedPiece piece(child, p);
                doubtful = IsSquareAttackedByBlack2(child, c, d) ||
                           (KingDistance(cbk, s2) == 1 && !IsSquareAttackedByWhite(child, c, d));
            }
        }
        list(m, doubtful ? STOP_DOUBTFUL : STOP_CLEAN);
    }
    std::stable_sort(out, out + n, [](const TMove& x, const TMove& y) { return x.score < y.score; });
    return n;
}

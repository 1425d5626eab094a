#include "search/analysers/forced_mate/material_grade.h"
#include "chess/board/officer_counts.h"

#include "chess/board/attacks.h"
#include "chess/board/lines.h"
#include "chess/board/square_lists.h"
#include "chess/predicates/captures/captures.h"
#include "chess/predicates/checks/safe_checks.h"
#include "chess/predicates/kings/king_area.h"
#include "chess/predicates/kings/king_zone_counts.h"
#include "chess/predicates/pawns/white_promotion_lines.h"
#include "chess/queries/reach_tests.h"
#include "chess/queries/square_finders.h"
#include "search/heuristics/relaxation_predicates.h"

namespace {

using board_geometry::Abs;
using board_geometry::LineIsClear;
using board_geometry::Sign;


bool IsCornerOfBoard(int square) {
    const int f = FileOf(square), r = RankOf(square);
    return (f == 0 || f == 7) && (r == 0 || r == 7);
}

uint8_t SquareOrNone(int file, int rank) {
    return OnBoard(file, rank) ? uint8_t(SquareOf(file, rank)) : NO_SQUARE;
}

uint8_t BishopApproach(const TChessboard& node, int pf, int pr, int qf, int qr) {
    const int df = qf - pf, dr = qr - pr, sf = Sign(df), sr = Sign(dr);
    if (Abs(df) - Abs(dr) >= 3) return NO_SQUARE;
    if (sf == 0) return SquareOrNone(pf == 0 ? pf + 1 : pf - 1, pr + sr);
    if (sr == 0) return SquareOrNone(pf + sf, pr == 0 ? pr + 1 : pr - 1);
    for (int f = pf + sf, r = pr + sr; OnBoard(f, r); f += sf, r += sr) {
        const int s = SquareOf(f, r);
        if (Abs(f - qf) <= 1 && Abs(r - qr) <= 1) return uint8_t(s);
        if (node.m_aBoard[s]) return NO_SQUARE;
    }
    return NO_SQUARE;
}

// Along p's rank (alongRank) or file towards the target's file or rank: the
// square level with the target when the way is clear, a blocker next to it,
// else none.
uint8_t RookWalk(const TChessboard& node, int pf, int pr, int qf, int qr, bool alongRank) {
    const int end = alongRank ? qf : qr;
    const int start = alongRank ? pf : pr;
    const int step = Sign(end - start);
    for (int x = start + step; x != end; x += step) {
        const int s = alongRank ? SquareOf(x, pr) : SquareOf(pf, x);
        if (node.m_aBoard[s]) return Abs(x - end) == 1 ? uint8_t(s) : NO_SQUARE;
    }
    return alongRank ? uint8_t(SquareOf(qf, pr)) : uint8_t(SquareOf(pf, qr));
}

uint8_t RookApproach(const TChessboard& node, int pf, int pr, int qf, int qr) {
    const int df = qf - pf, dr = qr - pr;
    if (Abs(df) > 1 && Abs(dr) > 1) return NO_SQUARE;
    if (pf != qf && (pr == qr || Abs(df) != 1)) return RookWalk(node, pf, pr, qf, qr, true);
    return RookWalk(node, pf, pr, qf, qr, false);
}

uint8_t KnightApproach(int pf, int pr, int qf, int qr) {
    const int df = qf - pf, dr = qr - pr;
    int sf = Sign(df), sr = Sign(dr);
    if (Abs(df) >= 4 || Abs(dr) >= 4 || Abs(df) + Abs(dr) == 6) return NO_SQUARE;
    if (Abs(df) == 2 || Abs(df) == 3) {
        if (sr == 0) sr = pr == 0 ? 1 : -1;
        return SquareOrNone(pf + 2 * sf, pr + sr);
    }
    if (Abs(dr) == 2 || Abs(dr) == 3) {
        if (sf == 0) sf = pf == 0 ? 1 : -1;
        return SquareOrNone(pf + sf, pr + 2 * sr);
    }
    if (df != 0 || dr != 0) {
        if (OnBoard(pf + sf, pr + 2 * sr)) return uint8_t(SquareOf(pf + sf, pr + 2 * sr));
        return SquareOrNone(pf + 2 * sf, pr + sr);
    }
    return uint8_t(SquareOf(pf, pr == 0 ? pr + 1 : pr - 1));
}

// The black defender of the king's zone, when there is exactly one, can be
// stopped by White on its way to the king.
bool LoneDefenderStoppable(TChessboard& node, int king) {
    SquareList23 defenders{};
    const uint8_t n = CollectBlackDefendersOfKingZone(node, false, defenders);
    if (n == 0) return true;
    if (n != 1) return false;
    const int p = defenders[0] & 63;
    return CanWhiteStopDefender(node, p, GetDefenderApproachSquare(node, p, king));
}

} // namespace

uint8_t CountWhiteForcesNearBlackKing(const TChessboard& node) {
    const int k = node.BlackKingSquare();
    const uint8_t* n = node.m_aPieceCounts;
    int count = KingDistance(node.WhiteKingSquare(), k) <= 4 ? 1 : 0;
    count += n[CNT_WB] + n[CNT_WR] + n[CNT_WQ];
    for (int s = 0; s < 64; ++s)
        if (node.m_aBoard[s] == WN && KingDistance(s, k) <= 5) ++count;
    return uint8_t(count);
}

bool CanBlackRookJoinKing(const TChessboard& node, int square) {
    if (square < 0 || square > 63) return false;
    const int k = node.BlackKingSquare();
    if (KingDistance(square, k) <= 1) return true;
    if (FileOf(square) == FileOf(k) || RankOf(square) == RankOf(k)) return false;
    if (LineIsClear(node.m_aBoard, square, SquareOf(FileOf(square), RankOf(k)))) return true;
    return LineIsClear(node.m_aBoard, square, SquareOf(FileOf(k), RankOf(square)));
}

bool IsBlackKingHeldInCorner(TChessboard& node) {
    const int k = node.BlackKingSquare();
    const uint8_t* n = node.m_aPieceCounts;
    if (!IsCornerOfBoard(k)) return false;
    if (KingDistance(node.WhiteKingSquare(), k) <= 3 || WhiteOfficers(n) > 3) return false;
    if (BlackOfficers(n) < 2 || n[CNT_BR] == 0) return false;
    for (int s = 0; s < 64; ++s) {
        if (node.m_aBoard[s] != BR || !CanBlackRookJoinKing(node, s)) continue;
        return DoBlackPawnsHoldCentre(node) && CountWhiteAttackersOfKingZone(node, true) <= 1;
    }
    return false;
}

uint8_t GetDefenderApproachSquare(const TChessboard& node, int from, int target) {
    if (from < 0 || from > 63 || target < 0 || target > 63) return NO_SQUARE;
    const int pf = FileOf(from), pr = RankOf(from), qf = FileOf(target), qr = RankOf(target);
    const int sf = Sign(qf - pf), sr = Sign(qr - pr);
    const uint8_t code = node.m_aBoard[from];
    switch (code & KIND_MASK) {
    case KING:
        return uint8_t(SquareOf(pf + sf, pr + sr));
    case PAWN:
        if (IsBlackPiece(code)) {
            if (qr < pr - 2 || qr > pr || Abs(qf - pf) > 1 || pr == 0) return NO_SQUARE;
            if (qf != pf) return uint8_t(SquareOf(pf + sf, pr - 1));
            return uint8_t(pf == 0 ? from - 7 : from - 9);
        }
        if (qr < pr || qr > pr + 2 || Abs(qf - pf) > 1 || pr == 7) return NO_SQUARE;
        if (qf != pf) return uint8_t(SquareOf(pf + sf, pr + 1));
        return uint8_t(pf == 0 ? from + 9 : from + 7);
    case BISHOP:
        return BishopApproach(node, pf, pr, qf, qr);
    case ROOK:
        return RookApproach(node, pf, pr, qf, qr);
    case QUEEN: {
        const uint8_t rook = RookApproach(node, pf, pr, qf, qr);
        return rook != NO_SQUARE ? rook : BishopApproach(node, pf, pr, qf, qr);
    }
    case KNIGHT:
        return KnightApproach(pf, pr, qf, qr);
    default:
        return NO_SQUARE;
    }
}

bool CanWhiteStopDefender(TChessboard& node, int from, int to) {
    if (from < 0 || from > 63) return false;
    if (CanWhitePawnCaptureOnSquare(node, FileOf(from), RankOf(from)) ||
        CanWhiteCaptureOn(node, FileOf(from), RankOf(from)))
        return true;
    if ((node.m_aBoard[from] & 0x0C) == 0) return false;
    if (to < 0 || to > 63) return false;
    int f = FileOf(from), r = RankOf(from);
    const int tf = FileOf(to), tr = RankOf(to);
    for (;;) {
        f += Sign(tf - f);
        r += Sign(tr - r);
        if (!OnBoard(f, r) || (f == tf && r == tr)) return false;
        const int v = SquareOf(f, r);
        if (r == 0 || !CanWhitePawnCaptureOnSquare(node, f, r) || node.m_aBoard[v - 8] != WP) continue;
        // The pawn below can step in front of the defender unless that
        // uncovers a black line piece onto the white king.
        if (!MoveExposesWhiteKing(node, f, r - 1, f, r)) return true;
    }
}

uint8_t GradeForcedMateByMaterial(TChessboard& node, int16_t u, int16_t t, uint8_t rookFlag) {
    const uint8_t* n = node.m_aPieceCounts;
    const int k = node.BlackKingSquare(), kr = RankOf(k);
    const int wk = node.WhiteKingSquare();
    const bool kingOnEdge = (node.m_nFlags114 & F114_EDGE_MASK) == 0;
    const bool corner = IsCornerOfBoard(k);
    const int minor = n[CNT_WB] + n[CNT_WN];

    if (!n[CNT_WQ] && !n[CNT_WR] && !TestWhitePromotionLines(node)) return 2;

    if (!n[CNT_WP] || (kingOnEdge && kr == 0 && n[CNT_BQ] && n[CNT_BQ] + n[CNT_BR] > 2 && (3 * u) / 2 < t)) {
        if ((!n[CNT_WQ] || IsBlackKingHeldInCorner(node)) && n[CNT_WR] == 1 && minor < 3) {
            if (minor + n[CNT_WQ] + 1 > 2) return 2;
            if (t < (5 * u) / 2) return 2;
            return 4;
        }
    }

    if (2 * u < t && WhiteOfficers(n) < 4) return n[CNT_WQ] ? 2 : 3;

    const int x = ValueOfBlockedPiecesNextToSquare(node, k);
    if ((x == 0 || u < t - x) && !n[CNT_WQ]) {
        const int helpers = minor + (KingDistance(wk, k) == 2 ? 1 : 0);
        if (n[CNT_WR] <= 2 && helpers > 2) {
            const uint8_t grade = n[CNT_WR] == 2 ? 2 : 3;
            if (!corner) return grade;
            if (CountBlackPiecesNearBlackKing(node) == 0 && LoneDefenderStoppable(node, k)) return grade;
        }
        if (rookFlag == 1) return 2;
    }

    if (t < 2 * u - 2) {
        if ((KingDistance(wk, k) == 2 && CountWhiteKingFlightSquares(node) <= 2) || t > 36) return 1;
        if (t == 35 || t == 36) {
            int attacks = 0;
            for (int df = -1; df <= 1; ++df)
                for (int dr = -1; dr <= 1; ++dr) {
                    const int f = FileOf(k) + df, r = kr + dr;
                    if ((df == 0 && dr == 0) || !OnBoard(f, r)) continue;
                    uint8_t found[32];
                    attacks += FindWhiteAttackersOfSquare(node, f, r, found);
                }
            if (attacks < 4) return 1;
        }
        if (n[CNT_WQ] || n[CNT_WR]) {
            const int men = 1 + n[CNT_WR] + minor + n[CNT_WP];
            const bool lateRook =
                n[CNT_WR] == 1 && !n[CNT_WQ] && (3 * u) / 2 <= t &&
                (men < 5 || (n[CNT_WR] + minor == 3 && CountWhiteForcesNearBlackKing(node) < 3));
            return lateRook ? 1 : 0;
        }
    }
    return 1;
}
